#pragma once

// A two-image on/off button bound to a parameter: on when its value is above 0.5. A release
// inside its bounds (edges included) toggles it and reports the new value (0 or 1).
//
// Include as <widgets-legacy/ESwitchButton.h>. Message thread only.

#include <widgets-legacy/EComponent.h>

namespace harvelin::legacy_widgets
{

class ESwitchButton : public EComponent
{
public:
    ESwitchButton() = default;

    /** Stores both images and sizes the button to the off image (0 x 0 for a null one), keeping
        its position; then repaints. */
    void setImages (juce::Image off, juce::Image on);

    bool isOn() const noexcept { return value > 0.5f; }

    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    void setValue (float newValue, bool repaintNow) override;
    void setValueAndRepaint (float newValue) override { setValue (newValue, true); }
    float getValue() override { return value; }
    void setParameterIndex (int index) override { parameterIndex = index; }
    int getParameterIndex() override { return parameterIndex; }

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    juce::Image offImage, onImage;
    int parameterIndex = -1;
    float value = 0.0f;
    QDUICallback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ESwitchButton)
};

} // namespace harvelin::legacy_widgets
