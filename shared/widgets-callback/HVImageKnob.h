#pragma once

// A rotary knob drawn from two embedded images: "knob", the still background (81 x 80 pixels at
// normal density), and "knobhandle", the part that turns; with two tick marks at the ends of its
// travel and the caption of the vector knob. Missing images are left out; the knob still works.
//
// Namespace: harvelin::callback_widgets.

#include "KnobBase.h"

namespace harvelin::callback_widgets
{

class HVImageKnob : public KnobBase
{
public:
    HVImageKnob() = default;

    /** Stores index and callback and loads "knob" and "knobhandle" through loadImage. */
    void setup (int newParameterIndex, HVUICallback* newCallback) override;

    /** For a knob whose caption another label replaces; set after setup. */
    void setCaptionHidden (bool shouldHide);
    bool isCaptionHidden() const noexcept { return hideCaption; }

    void paint (juce::Graphics& g) override;

    /** As paint, with the main display's scale given (it picks the handle's drawn size). */
    void paintWithDisplayScale (juce::Graphics& g, float displayScale);

private:
    juce::Image knobImage;
    juce::Image handleImage;
    bool hideCaption = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVImageKnob)
};

} // namespace harvelin::callback_widgets
