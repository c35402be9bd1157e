#pragma once

// Sarvo's value read-out: the kit's fading panel (text, isActive, fadeStep) drawn dark with a
// light frame and 10 pixel text. Not opaque; takes no mouse clicks. A fade step that leaves the
// alpha where it is does not touch the component, so an idle read-out costs no repaint.

#include <widgets-callback/HVChangeView.h>

namespace sarvo
{

class HVChangeView : public harvelin::callback_widgets::HVChangeView
{
public:
    HVChangeView();

    /** The kit's step of 0.08 toward 1 while active, toward 0 otherwise; nothing when the
        alpha is already at that end. */
    void fadeStep();

    void paint (juce::Graphics& g) override;

    static juce::Colour background() { return juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.17f, 1.0f); }
    static juce::Colour ink() { return juce::Colours::white.withAlpha (0.75f); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVChangeView)
};

} // namespace sarvo
