#pragma once

// A vector-drawn rotary knob: a 248-degree arc track with a value arc, a centre dot and a
// pointer. Vertical drags change the value with a square-law speed (continuous) or linearly
// (stepped); a double-click resets it to 0; the wheel moves it in steps of 0.2 per wheel unit.
// With steps the knob shows and reports its value rounded up to a step, (steps - floor
// ((1 - value) x steps)) / steps, while it keeps the unrounded value for the next drag.
//
// Include as <widgets-legacy/EKnob.h>. Message thread only.

#include <widgets-legacy/EComponent.h>

namespace harvelin::legacy_widgets
{

class EKnob : public EComponent
{
public:
    EKnob() = default;

    /** Number of steps of the shown and reported value; 0 is continuous. */
    void setSteps (int numberOfSteps) { steps = numberOfSteps; repaint(); }
    int getSteps() const noexcept { return steps; }

    /** Reversed: the arc grows the other way and drag and wheel directions are inverted. */
    void setReversed (bool shouldBeReversed) { reversed = shouldBeReversed; repaint(); }
    bool isReversed() const noexcept { return reversed; }

    /** Stroke width of both arcs, in pixels (3 at construction). */
    void setArcThickness (float thicknessInPixels) { thickness = thicknessInPixels; repaint(); }
    float getArcThickness() const noexcept { return thickness; }

    /** The value a stepped knob reports and shows: the value itself without steps. */
    float getReportedValue() const noexcept;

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

    /** The arc's sweep and its rotation from twelve o'clock, radians (clockwise on screen). */
    static constexpr float arcSweep = 1.38f * juce::MathConstants<float>::pi;
    static constexpr float arcRotation = 0.69f * juce::MathConstants<float>::pi;

private:
    int steps = 0;
    float lastDragY = 0.0f;
    int parameterIndex = -1;
    float value = 0.0f;
    bool reversed = false;
    QDUICallback* callback = nullptr;
    float thickness = 3.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EKnob)
};

} // namespace harvelin::legacy_widgets
