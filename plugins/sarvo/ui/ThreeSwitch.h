#pragma once

// Sarvo's three-position filter selector, drawn from images: three 30 by 30 buttons side by
// side (x 0, 55 and 110) with a label image below. Position p stands for the value p / 2
// (0, 0.5, 1). It keeps the kit selector's press and release handling (a click that starts and
// ends on the same other button reports the new value); a button held down shows its "on" image
// at half opacity. Not opaque.

#include <widgets-callback/ThreeSwitch.h>

namespace sarvo
{

class ThreeSwitch : public harvelin::callback_widgets::ThreeSwitch
{
public:
    using HVUICallback = harvelin::callback_widgets::HVUICallback;

    ThreeSwitch();

    using harvelin::callback_widgets::EComponent::setup;

    /** Stores index and callback, loads the label image and the six button images
        ("filter_btn1_on" .. "filter_btn3_off") and sets the three hit rectangles. */
    void setup (const juce::String& labelImageName, int newParameterIndex, HVUICallback* newCallback);

    void paint (juce::Graphics& g) override;

protected:
    /** position = 0 below 0.33, 2 above 0.66, else 1. */
    int positionForValue (float newValue) const override;

    /** 0, 0.5 or 1 for positions 0, 1, 2. */
    float valueForPosition (int newPosition) const override;

private:
    juce::Image labelImage;
    juce::Image onImages[3], offImages[3];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeSwitch)
};

} // namespace sarvo
