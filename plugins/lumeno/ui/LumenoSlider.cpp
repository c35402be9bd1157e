/*
 * Draws a fader in two places: paint puts the shadow and cap into the component, while
 * drawElementImage puts the track into the background. The cap box and the mouse square both
 * follow the current value, so they move together. The dimmed flag is read by both drawing paths.
 */
#include "ui/LumenoSlider.h"

#include "ui/HalfSizeCap.h"

namespace lumeno
{
void LumenoSlider::setup (int index, juce::Image cap, juce::Image track,
                          harvelin::parameter_widgets::HVParameterDelegate* newDelegate)
{
    // The size is taken while cap still holds the image, because the next line moves it away.
    const auto size = halfSizeCap (cap, { 30, 22 });
    HVSlider::setup (index, newDelegate, std::move (cap), size.x, size.y, 0, {}, 0.0f);
    setElementImage (std::move (track));
}

void LumenoSlider::setDimmed (bool shouldBeDimmed)
{
    if (dimmed == shouldBeDimmed)
        return;

    dimmed = shouldBeDimmed;
    // This repaints the cap and shadow only; the track changes its look when drawElementImage next
    // runs.
    repaint();
}

void LumenoSlider::setCapShadow (juce::Image shadow)
{
    capShadow = std::move (shadow);
    repaint();
}

juce::Rectangle<float> LumenoSlider::getLumenoCapBounds() const
{
    return capBoxFromLeft (value, static_cast<float> (getHeight()), capWidth, capHeight);
}

juce::Rectangle<float> LumenoSlider::getHitSquare() const
{
    const auto travel = static_cast<float> (getHeight()) - capHeight;
    // With height 100, a cap of 22 and value 0.5, the top is 39 + 9 - 26 = 22. At value 1 it would
    // be -17, so it is held at 0 and the square keeps its full size inside the control.
    const auto top = juce::jmax (0.0f, travel * (1.0f - value) + gripBelowCapTop - hitSize / 2.0f);
    const auto left = (static_cast<float> (getWidth()) - hitSize) / 2.0f;
    return { left, top, hitSize, hitSize };
}

bool LumenoSlider::hitTest (int x, int y)
{
    return getHitSquare().contains (static_cast<float> (x), static_cast<float> (y));
}

void LumenoSlider::paint (juce::Graphics& g)
{
    // The opacity stays set on g, so it covers both the shadow and the cap.
    if (dimmed)
        g.setOpacity (opacityWhenDimmed);

    if (! capImage.isValid())
    {
        paintWithoutImage (g);
        return;
    }

    const auto box = getLumenoCapBounds();

    if (capShadow.isValid())
        g.drawImage (capShadow, box, juce::RectanglePlacement::stretchToFit);

    g.drawImage (capImage, box, juce::RectanglePlacement::stretchToFit);
}

void LumenoSlider::drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset)
{
    if (! elementImage.isValid())
        return;

    const juce::Rectangle<float> box (offset.x + (bounds.getWidth() - drawnWidth) / 2.0f + imageOffset.x,
                                      offset.y + imageOffset.y, drawnWidth, drawnHeight);
    // Set in both cases, so that an opacity left on g by earlier drawing does not affect the
    // track.
    g.setOpacity (dimmed ? opacityWhenDimmed : 1.0f);
    g.drawImage (elementImage, box, juce::RectanglePlacement::stretchToFit);
}
} // namespace lumeno
