#include "ui/EQSlider.h"

#include "ui/SliderDrag.h"

namespace quillon
{
void EQSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto position = e.getPosition();
    const int dy = position.y - lastMouseY;
    lastMouseX = position.x;
    lastMouseY = position.y;
    value = draggedValue (value, dy, e.mods.isAltDown() ? fineDragShare : dragShare, static_cast<float> (getHeight() - 8));
    repaint();
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
}

juce::Rectangle<float> EQSlider::getHandleArea() const
{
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
