#pragma once

// Tobrak's value read-out: the kit's fading panel (text, isActive, fadeStep) drawn dark, with a
// light frame and the text at 12 pixels. Not opaque; takes no mouse clicks.

#include <widgets-callback/HVChangeView.h>

namespace tobrak
{

class HVChangeView : public harvelin::callback_widgets::HVChangeView
{
public:
    HVChangeView();

    void paint (juce::Graphics& g) override;

    static juce::Colour background() { return juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.17f, 1.0f); }
    static juce::Colour ink() { return juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.75f); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVChangeView)
};

} // namespace tobrak
