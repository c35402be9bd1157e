#pragma once

// Sarvo's three-position filter selector, drawn from images: three 30 by 30 buttons side by
// side (x 0, 55 and 110) with a label image below. Position p stands for the value p / 2
// (0, 0.5, 1). A click that starts and ends on the same other button reports the new value; a
// button held down shows its "on" image at half opacity.

#include <widgets-callback/EComponent.h>

namespace sarvo
{

class ThreeSwitch : public harvelin::callback_widgets::EComponent
{
public:
    using HVUICallback = harvelin::callback_widgets::HVUICallback;

    ThreeSwitch() = default;

    using harvelin::callback_widgets::EComponent::setup;

    /** Stores index and callback, loads the label image and the six button images
        ("filter_btn1_on" .. "filter_btn3_off") and sets the three hit rectangles. */
    void setup (const juce::String& labelImageName, int newParameterIndex, HVUICallback* newCallback);

    /** position = 0 below 0.33, 2 above 0.66, else 1. */
    void setValue (float newValue, bool shouldRepaint) override;

    /** The button whose hit rectangle holds the point; the later one where they overlap; -1 for
        none. */
    int positionAt (float x, float y) const;

    int getPosition() const noexcept { return position; }
    int getPressedSegment() const noexcept { return pressed; }
    juce::Rectangle<float> getHitRectangle (int segment) const noexcept { return hitRectangles[juce::jlimit (0, 2, segment)]; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Rectangle<float> hitRectangles[3];
    juce::Image labelImage;
    juce::Image onImages[3], offImages[3];
    int position = 0;  // 0..2
    int pressed = -1;  // button under the mouse-down, -1 = none

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeSwitch)
};

} // namespace sarvo
