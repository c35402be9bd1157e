#pragma once

// A two-image on/off switch (Sarvo's power and link buttons): the "on" image above 0.5, the
// "off" image otherwise, stretched over the control. A click released inside toggles it between
// 0 and 1; press and release bracket the host gesture.

#include <widgets-callback/EComponent.h>

namespace sarvo
{

class HVSwitchImage : public harvelin::callback_widgets::EComponent
{
public:
    using HVUICallback = harvelin::callback_widgets::HVUICallback;

    HVSwitchImage() = default;

    using harvelin::callback_widgets::EComponent::setup;

    /** Stores index and callback and loads the two images. */
    void setup (const juce::String& onImageName, const juce::String& offImageName, int newParameterIndex,
                HVUICallback* newCallback);

    const juce::Image& getOnImage() const noexcept { return onImage; }
    const juce::Image& getOffImage() const noexcept { return offImage; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    juce::Image onImage, offImage;
    bool gestureOpen = false; // a mouse-down began a gesture that the mouse-up has to end

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVSwitchImage)
};

} // namespace sarvo
