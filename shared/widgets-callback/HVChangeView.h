#pragma once

// A small read-out panel that fades in while a control is held and shows the value text the
// editor gives it. The editor positions it over the pressed control, sets isActive in its
// mousePressed callback and clears it in mouseReleased, and calls fadeStep on every 16 ms timer
// tick: a fade takes 13 ticks (about 0.2 s). Opaque; takes no mouse clicks; invisible (alpha 0)
// at construction.
//
// Namespace: harvelin::callback_widgets.

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::callback_widgets
{

class HVChangeView : public juce::Component
{
public:
    HVChangeView();

    /** Stores the three and repaints; only the text is drawn. */
    void setValueText (float newValue, const juce::String& newText, const juce::String& newSuffix);

    /** One fade step of 0.08 toward 1 while active, toward 0 otherwise. */
    void fadeStep();

    float getFadeAlpha() const noexcept { return alpha; }
    const juce::String& getText() const noexcept { return text; }
    const juce::String& getSuffix() const noexcept { return suffix; }
    float getShownValue() const noexcept { return value; }

    void paint (juce::Graphics& g) override;
    void resized() override {}

    bool isActive = false;

private:
    float value = 0.0f;
    juce::String text;
    juce::String suffix; // kept, never drawn
    float alpha = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVChangeView)
};

} // namespace harvelin::callback_widgets
