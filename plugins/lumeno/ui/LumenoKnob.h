#pragma once

#include <HVImageKnob.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumeno
{
/** Lumeno's rotary knob: the kit's image knob, whose top image (square, with the pointer)
    turns over a side image that is drawn once into the pre-rendered background.

    The side is the knob's body seen from the front: it sits at the knob's corner plus
    (-8, 18) canvas pixels at its own pixel size, not centred, so that a 100-pixel-wide side
    reaches 8 canvas pixels past the 84-pixel top on both sides and 18 below it.
    Message thread only.
*/
class LumenoKnob : public harvelin::parameter_widgets::HVImageKnob
{
public:
    static constexpr float sideOffsetX = -8.0f, sideOffsetY = 18.0f; // canvas pixels

    LumenoKnob() = default;
    ~LumenoKnob() override = default;

    /** Binds the knob to index and delegate; topImage turns, sideImage goes into the background. */
    void setup (int index, juce::Image topImage, juce::Image sideImage,
                harvelin::parameter_widgets::HVParameterDelegate* delegate);

    /** The side image at offset plus the image offset, at its stored size. */
    void drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenoKnob)
};
} // namespace lumeno
