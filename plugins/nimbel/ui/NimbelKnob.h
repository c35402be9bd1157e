#pragma once

#include <HVImageKnob.h>

#include <array>

namespace nimbel
{
/** Nimbel's knob: the kit's image knob (the face turned to its value) over a back plate in the
    pre-rendered background. The plate is chosen by the knob's width: "m" from 64 px, "s" from
    48 px, "xs" below; it is drawn at its own pixel size in the double-resolution canvas, centred
    on the knob and moved by that plate's offset.

    A wheel step is a change gesture of its own. Message thread only. */
class NimbelKnob : public harvelin::parameter_widgets::HVImageKnob
{
public:
    enum BackSize
    {
        large = 0,  // "m", knobs of 64 px and wider
        small = 1,  // "s", 48 to 63 px
        extraSmall  // "xs", below 48 px
    };

    /** The back plate a knob of this width uses. */
    static BackSize backSizeFor (int width) noexcept;

    void setBackImage (BackSize size, juce::Image image, juce::Point<float> offset);
    const juce::Image& getBackImage (BackSize size) const noexcept { return backImages[(size_t) size]; }
    juce::Point<float> getBackOffset (BackSize size) const noexcept { return backOffsets[(size_t) size]; }

    /** The back plate for the knob's width, in the canvas. */
    void drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset) override;

    /** Begin, change and end: a wheel step outside a press is a gesture of its own. */
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    std::array<juce::Image, 3> backImages;
    std::array<juce::Point<float>, 3> backOffsets {};
};

/** The SC HPF knob: a knob whose caption may carry an icon beside it (from 48 px width), drawn
    at its pixel size 6 px right of the caption box and raised to the caption's middle. */
class NimbelKnobSCHPF : public NimbelKnob
{
public:
    void setCaptionIcon (juce::Image icon) { captionIcon = std::move (icon); }

    void drawLabelText (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset) override;

private:
    juce::Image captionIcon;
};
} // namespace nimbel
