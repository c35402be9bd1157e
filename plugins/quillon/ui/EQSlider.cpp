/*
 * Draws the slot and its handle and scales the mouse drag. Handle position and drag travel both
 * use the height less the handle's 8 pixels, so they must change together.
 */
#include "ui/EQSlider.h"

namespace quillon
{
float EQSlider::dragShare (bool fine) const { return fine ? fineDragShare : fullDragShare; }

float EQSlider::dragTravel() const { return static_cast<float> (getHeight() - 8); }

juce::Rectangle<float> EQSlider::getHandleArea() const
{
    // Value 1 puts the handle at the top, 0 at the bottom.
    return { static_cast<float> (getWidth() - 13) / 2.0f, (1.0f - value) * static_cast<float> (getHeight() - 8), 13.0f, 8.0f };
}

void EQSlider::paint (juce::Graphics& g)
{
    const juce::Colour ink (0xff40403du);
    const juce::Rectangle<float> slot (static_cast<float> (getWidth() - 7) / 2.0f, 0.0f, 7.0f, 79.0f);
    g.setColour (juce::Colour (0xffd8d8c5u));
    g.fillRect (slot);
    g.setColour (ink);
    g.drawRect (slot, 1.0f);
    g.fillRect (getHandleArea());
}
} // namespace quillon
