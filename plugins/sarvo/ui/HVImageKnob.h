#pragma once

// Sarvo's image knob: a knob image that turns over an optional still background image, both at
// their natural sizes (pixels divided by the display density), with the kit knob's layout for
// hit testing and its mouse handling. No caption. A knob can be linked to a value the processor
// derives from another control: it is then drawn dimmed at that value and ignores press and
// drag, while double-click and wheel still change its own parameter.

#include <widgets-callback/KnobBase.h>

namespace sarvo
{

class HVImageKnob : public harvelin::callback_widgets::KnobBase
{
public:
    using HVUICallback = harvelin::callback_widgets::HVUICallback;

    /** Not opaque: the knob's images leave the panel behind them showing. */
    HVImageKnob();

    using harvelin::callback_widgets::EComponent::setup;

    /** Stores index and callback, clears the smallKnob and linked flags and loads the knob image
        and, when a name is given (non-null, non-empty), the background image. */
    void setup (int newParameterIndex, const char* knobImageName, const char* backgroundImageName,
                HVUICallback* newCallback);

    /** A small knob's image turns 6 pixels higher. */
    void setSmallKnob (bool isSmall) noexcept { smallKnob = isSmall; }
    bool isSmallKnob() const noexcept { return smallKnob; }

    /** When the flag changes: stores it and the value and repaints; otherwise nothing. */
    void setLinked (bool shouldBeLinked, float linkedValue);
    bool isLinked() const noexcept { return linked; }
    bool hasBackgroundImage() const noexcept { return hasBackground; }

    /** The stored centre and radius of the last paint, for hit testing. */
    juce::Point<float> getHitCentre() const noexcept { return { centreX, centreY }; }
    float getHitRadius() const noexcept { return radius; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    void paint (juce::Graphics& g) override;

    /** As paint, with the main display's scale given (it picks the images' natural sizes). */
    void paintWithDisplayScale (juce::Graphics& g, float displayScale);

private:
    bool smallKnob = false;
    bool linked = false;
    juce::Image backgroundImage;
    bool hasBackground = false;
    juce::Image knobImage;
    bool pressedUnlinked = false; // a press began while unlinked: its release still ends the gesture

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVImageKnob)
};

} // namespace sarvo
