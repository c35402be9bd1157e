#pragma once

// A momentary two-image button: shows its down image while pressed and reports a click to its
// callback when released inside its bounds (edges included). Its value is stored and returned
// but never drawn.
//
// Include as <widgets-legacy/EPushButton.h>. Message thread only.

#include <widgets-legacy/EComponent.h>

namespace harvelin::legacy_widgets
{

class EPushButton : public EComponent
{
public:
    EPushButton() = default;

    /** Stores both images and sizes the button to the normal image (0 x 0 for a null one),
        keeping its position; then repaints. */
    void setImages (juce::Image normal, juce::Image down);

    bool isPressed() const noexcept { return pressed; }

    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    void setValue (float newValue, bool repaintNow) override;
    void setValueAndRepaint (float newValue) override { setValue (newValue, true); }
    float getValue() override { return value; }
    void setParameterIndex (int index) override { parameterIndex = index; }
    int getParameterIndex() override { return parameterIndex; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    juce::Image normalImage, downImage;
    int parameterIndex = -1;
    float value = 0.0f;
    bool pressed = false;
    QDUICallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EPushButton)
};

} // namespace harvelin::legacy_widgets
