/*
 * Draws the lit lamp over a caption handed to the base class, so the off state needs no image and
 * paints nothing.
 */
#include "ui/TrigLockButton.h"

namespace lumeno
{
void TrigLockButton::setImages (juce::Image on, juce::Image labelImage, bool newState)
{
    onImage = std::move (on);
    offImage = {};
    state = newState;
    pressed = false;
    setElementImage (std::move (labelImage));
    repaint();
}

juce::Rectangle<float> TrigLockButton::getLampBox() const
{
    // Centred vertically: a height of 30 puts the top at 6.
    return { 0.0f, (static_cast<float> (getHeight()) - lampSize) / 2.0f, lampSize, lampSize };
}

void TrigLockButton::paint (juce::Graphics& g)
{
    if (! onImage.isValid())
    {
        paintWithoutImages (g);
        return;
    }

    if (state)
        g.drawImage (onImage, getLampBox(), juce::RectanglePlacement::stretchToFit);
}
} // namespace lumeno
