#pragma once

#include <HVSlider.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumeno
{
/** Lumeno's narrow level slider: a triangular pointer (double density, drawn at half its pixel
    size from x 0) that slides up and down beside a level display, its point facing left towards
    it. Its track is part of the panel artwork. Message thread only.
*/
class LumenoTriangleSlider : public harvelin::parameter_widgets::HVSlider
{
public:
    LumenoTriangleSlider() = default;
    ~LumenoTriangleSlider() override = default;

    /** Binds the slider to index and delegate with the cap drawn at half its pixel size; without
        a cap image the kit's placeholder is drawn with a cap of 30 x 20 pixels. */
    void setup (int index, juce::Image cap, harvelin::parameter_widgets::HVParameterDelegate* delegate);

    /** The cap's box at the current value: x 0, y = (1 - value) x (height - cap height). */
    juce::Rectangle<float> getPointerBounds() const;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenoTriangleSlider)
};
} // namespace lumeno
