#pragma once

// A rotary knob drawn with vector shapes: a face circle, a value arc and a pointer dot, with the
// parameter's caption under it. Opaque on the panel colour.
//
// Namespace: harvelin::callback_widgets.

#include "KnobBase.h"

namespace harvelin::callback_widgets
{

class HVKnob : public KnobBase
{
public:
    HVKnob() = default;

    void setup (int newParameterIndex, HVUICallback* newCallback) override;
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVKnob)
};

} // namespace harvelin::callback_widgets
