#pragma once

#include <HVBackgroundElement.h>
#include <HVParameterComponent.h>

namespace nimbel
{
/** An on/off switch bound to one parameter: on from 0.5. A click released inside the switch
    toggles it, reported as one change inside a gesture of its own; a release outside changes
    nothing. The on or off image is stretched over the switch, at opacity 0.8 while pressed.
    Message thread only. */
class ParamSwitchButton : public harvelin::parameter_widgets::HVParameterComponent,
                          public harvelin::parameter_widgets::HVBackgroundElement
{
public:
    ParamSwitchButton();

    void setImages (juce::Image off, juce::Image on);

    bool isOn() const noexcept { return value >= 0.5f; }
    bool isPressed() const noexcept { return pressed; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    bool pressed = false;
    juce::Image offImage, onImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamSwitchButton)
};
} // namespace nimbel
