/*
 * Maps the current value to a cap position and maps mouse drags back to value changes. The binding
 * and artwork come in through setup; both the image look and the placeholder take the cap box from
 * getCapBounds, so they agree on where a value sits. Dragging works from the inherited
 * lastMousePosition and passes its result to moveValueTo instead of writing value here.
 */
#include "HVSlider.h"

#include <cmath>

namespace harvelin::parameter_widgets
{
HVSlider::HVSlider()
{
    value = 0.5f;
}

void HVSlider::setup (int index, HVParameterDelegate* newDelegate, juce::Image cap, int newCapWidth,
                      int newCapHeight, int ignored, juce::Image track, float newTrackThickness)
{
    juce::ignoreUnused (ignored);
    setParameterIndex (index);
    setDelegate (newDelegate);
    horizontal = false;
    capImage = std::move (cap);
    capWidth = static_cast<float> (newCapWidth);
    capHeight = static_cast<float> (newCapHeight);

    if (track.isValid())
    {
        trackFlag = true;
        trackImage = std::move (track);
        trackThickness = std::trunc (newTrackThickness);
    }

    repaint();
}

// The cap travels over the length minus its own size, so values from 0 to 1 keep it fully inside.
// With a height of 200, a cap height of 40 and a value of 0.75, the top edge is at 0.25 * 160 =
// 40.
juce::Rectangle<float> HVSlider::getCapBounds() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (horizontal)
        return { (w - capWidth) * value, h / 2.0f - capHeight / 2.0f, capWidth, capHeight };

    return { w / 2.0f - capWidth / 2.0f, (1.0f - value) * (h - capHeight), capWidth, capHeight };
}

void HVSlider::paintWithoutImage (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (juce::Colour (0xff333333));

    if (horizontal)
        g.fillRect (capWidth / 2.0f, h / 2.0f - 1.0f, w - capWidth, 2.0f);
    else
        g.fillRect (w / 2.0f - 1.0f, capHeight / 2.0f, 2.0f, h - capHeight);

    g.fillRoundedRectangle (getCapBounds(), 3.0f);
}

void HVSlider::paint (juce::Graphics& g)
{
    if (! capImage.isValid())
    {
        paintWithoutImage (g);
        return;
    }

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (trackFlag)
    {
        // Inset by half a cap at both ends, so the track runs from the cap's centre at value 0 to
        // its centre at value 1.
        const auto trackBox = horizontal
                                  ? juce::Rectangle<float> (capWidth / 2.0f, h / 2.0f - trackThickness / 2.0f, w - capWidth, trackThickness)
                                  : juce::Rectangle<float> (w / 2.0f - trackThickness / 2.0f, capHeight / 2.0f, trackThickness, h - capHeight);
        g.drawImage (trackImage, trackBox, juce::RectanglePlacement::stretchToFit);
    }

    g.drawImage (capImage, getCapBounds(), juce::RectanglePlacement::stretchToFit);
}

void HVSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto fine = e.mods.isAltDown() ? 0.1f : 1.0f;
    // On a 200 pixel high slider, dragging up 20 pixels adds 0.1, or 0.01 with Alt. Vertical
    // movement is subtracted because y grows downwards.
    auto newValue = value;

    if (horizontal)
        newValue += static_cast<float> (e.x - lastMousePosition.x) * fine / static_cast<float> (juce::jmax (60, getWidth()));
    else
        newValue -= static_cast<float> (e.y - lastMousePosition.y) * fine / static_cast<float> (juce::jmax (60, getHeight()));

    // Each event counts only the movement since the previous one, so pressing Alt midway changes
    // the speed without making the value jump.
    lastMousePosition = { e.x, e.y };
    moveValueTo (newValue);
}
} // namespace harvelin::parameter_widgets
