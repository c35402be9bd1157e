/*
 * Sizes the pointer from its image once in setup, then places it from the current value at each
 * paint.
 */
#include "ui/LumenoTriangleSlider.h"

#include "ui/HalfSizeCap.h"

namespace lumeno
{
void LumenoTriangleSlider::setup (int index, juce::Image cap,
                                  harvelin::parameter_widgets::HVParameterDelegate* newDelegate)
{
    // Read before the move below hands the image over.
    const auto size = halfSizeCap (cap, { 30, 20 });
    HVSlider::setup (index, newDelegate, std::move (cap), size.x, size.y, 0, {}, 0.0f);
}

juce::Rectangle<float> LumenoTriangleSlider::getPointerBounds() const
{
    // With height 100, a cap of 20 and value 0.25, y is 0.75 x 80 = 60.
    return capBoxFromLeft (value, static_cast<float> (getHeight()), capWidth, capHeight);
}

void LumenoTriangleSlider::paint (juce::Graphics& g)
{
    if (! capImage.isValid())
    {
        paintWithoutImage (g);
        return;
    }

    g.drawImage (capImage, getPointerBounds(), juce::RectanglePlacement::stretchToFit);
}
} // namespace lumeno
