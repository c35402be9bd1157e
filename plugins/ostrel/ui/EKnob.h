#pragma once

// Ostrel's knob: a coloured value arc on a background that carries the knob's face and its unlit
// track. It is a different class from the legacy kit's EKnob (namespace ostrel).
//
// The arc, 2.8 pixels wide on the radius width/2 - 4, runs clockwise from six o'clock over the
// value's share of the ring, with a 3 x 3 dot at its end on the radius width/2 - 12. A stepped
// knob shows the step the processor uses for its value: step k = int(steps * min(v, 0.999))
// lights (k + 1) / steps of the ring.
//
// A press takes hold of the knob (controlTouched, then beginGesture) and the release lets go
// (endGesture); dragging moves the value by 0.002 per pixel, upward raising it (0.0002 with the
// ctrl key); the wheel moves it by 0.2 per wheel unit. A press with the alt key sets the
// parameter's default instead of starting a drag. A double-click does nothing of its own.
//
// Message thread only.

#include <widgets-legacy/EComponent.h>

namespace ostrel
{
class EKnob : public harvelin::legacy_widgets::EComponent
{
public:
    using QDUICallback = harvelin::legacy_widgets::QDUICallback;

    static constexpr float dragStep = 0.002f;     // per pixel
    static constexpr float fineDragStep = 0.0002f; // per pixel, with the ctrl key
    static constexpr float wheelStep = 0.2f;       // per wheel unit
    static constexpr float arcThickness = 2.8f;

    EKnob() = default;
    ~EKnob() override;

    void setColour (juce::Colour arcColour);
    juce::Colour getColour() const noexcept { return colour; }
    /** Number of steps the value is shown in; 0 is continuous. */
    void setSteps (int numberOfSteps);
    int getSteps() const noexcept { return steps; }
    /** Reversed: the arc shows 1 - value and drag and wheel directions are inverted. */
    void setReversed (bool shouldBeReversed);

    /** The lit share of the ring, 0..1. */
    float getLitFraction() const noexcept;
    bool isDragging() const noexcept { return dragging; }

    void setCallback (QDUICallback* newCallback) override { callback = newCallback; }
    /** Stores and repaints only a value that differs from the one shown. */
    void setValue (float newValue, bool repaintNow) override;
    void setValueAndRepaint (float newValue) override { setValue (newValue, true); }
    float getValue() override { return value; }
    void setParameterIndex (int index) override { parameterIndex = index; }
    int getParameterIndex() override { return parameterIndex; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    void report();
    void letGo();

    juce::Colour colour { 0xffff0000 };
    int steps = 0;
    float value = 0.0f;
    bool reversed = false;
    int parameterIndex = -1;
    QDUICallback* callback = nullptr;
    bool dragging = false;
    float lastMouseY = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EKnob)
};
} // namespace ostrel
