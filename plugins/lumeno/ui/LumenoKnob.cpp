/*
 * Hands the kit's image knob its binding and two images, then draws the side image from the offset
 * that setup stored.
 */
#include "ui/LumenoKnob.h"

namespace lumeno
{
void LumenoKnob::setup (int index, juce::Image topImage, juce::Image sideImage,
                        harvelin::parameter_widgets::HVParameterDelegate* newDelegate)
{
    setParameterIndex (index);
    setDelegate (newDelegate);
    setKnobImage (std::move (topImage));
    setElementImage (std::move (sideImage));
    setImageOffset ({ sideOffsetX, sideOffsetY });
}

// The bounds stay unnamed because the position comes from the two offsets alone; without a side
// image nothing is drawn.
void LumenoKnob::drawElementImage (juce::Graphics& g, juce::Rectangle<float>, juce::Point<float> offset)
{
    if (! elementImage.isValid())
        return;

    const auto origin = offset + imageOffset;
    g.drawImage (elementImage, { origin.x, origin.y, drawnWidth, drawnHeight }, juce::RectanglePlacement::stretchToFit);
}
} // namespace lumeno
