#pragma once

// Zentor's knob: the legacy kit's knob behaviour with Zentor's own look. It draws a one-pixel
// ring split at six o'clock, lit clockwise from there as the value rises, and the knob's value
// as a whole number of its text range in the editor's font; the editor's background gives it the
// dark well it sits in. It is a different class from the kit's EKnob (namespace zentor).
//
// Vertical drags change the value with a square-law speed, (dy * 0.021)^2 per event (a tenth of
// that with Alt), upward raising it; the wheel moves it by 0.2 per wheel unit; a double-click
// reports the value unchanged. A press opens a change gesture and the release closes it; a wheel
// step and a double-click are each a gesture of their own.
//
// Message thread only.

#include <widgets-legacy/EComponent.h>

namespace zentor
{
class EKnob : public harvelin::legacy_widgets::EComponent
{
public:
    using QDUICallback = harvelin::legacy_widgets::QDUICallback;

    EKnob() = default;
    ~EKnob() override;

    /** The font of the value text, shared with the editor's other knobs. */
    void setTypeface (juce::Typeface::Ptr typefaceToUse);
    /** An image drawn in place of the value text (none by default). */
    void setCentreImage (juce::Image image);
    /** Number of steps of the shown and reported value; 0 is continuous. */
    void setSteps (int numberOfSteps);
    /** The text shows minimum + (maximum - minimum) * value (0 and 100 at construction). */
    void setTextRange (float minimum, float maximum);
    /** Reversed: the ring grows the other way and drag and wheel directions are inverted. */
    void setReversed (bool shouldBeReversed);

    /** The text the knob shows: the integer part of the value in its text range ("%i"). */
    juce::String getValueText() const;
    /** The lit share of the ring, 0..1 (the value, quantised when stepped; 1 - value reversed). */
    float getLitFraction() const noexcept;

    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    void setValue (float newValue, bool repaintNow) override;
    void setValueAndRepaint (float newValue) override { setValue (newValue, true); }
    float getValue() override { return value; }
    void setParameterIndex (int index) override { parameterIndex = index; }
    int getParameterIndex() override { return parameterIndex; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    /** Drag speed: a drag of dy pixels moves the value by (dy * dragScale)^2. */
    static constexpr float dragScale = 0.021f;
    static constexpr float wheelStep = 0.2f;

private:
    float quantised (float v) const noexcept;
    void report (float v);
    void closeGesture();

    juce::Typeface::Ptr typeface;
    juce::Image centreImage;
    int steps = 0;
    float textMinimum = 0.0f, textMaximum = 100.0f;
    float value = 0.0f;
    float lastMouseY = 0.0f;
    bool reversed = false;
    int parameterIndex = -1;
    QDUICallback* callback = nullptr;
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EKnob)
};
} // namespace zentor
