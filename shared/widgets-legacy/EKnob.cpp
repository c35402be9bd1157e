/*
 * Turns mouse movement into a value from 0 to 1 and draws it as an arc and pointer. The mouse
 * handlers change one unrounded value, repaint and report through the callback when one is set,
 * while paint does its own rounding from that same value. A drag needs mouseDown first, since it
 * sets the point from which the first difference is measured. setValue stores its argument without
 * clamping or reporting it.
 */
#include "EKnob.h"

#include <cmath>

namespace harvelin::legacy_widgets
{

float EKnob::getReportedValue() const noexcept
{
    if (steps <= 0)
        return value;

    // Rounds up by flooring the distance from 1: with 4 steps and 0.3, (1 - 0.3) x 4 = 2.8 floors
    // to 2, and (4 - 2) / 4 gives 0.5.
    const auto n = static_cast<float> (steps);
    return (n - std::floor ((1.0f - value) * n)) / n;
}

void EKnob::setValue (float newValue, bool repaintNow)
{
    value = newValue;
    if (repaintNow)
        repaint();
}

void EKnob::mouseDown (const juce::MouseEvent& event)
{
    lastDragY = static_cast<float> (juce::roundToInt (event.mouseDownPosition.y));
    if (callback != nullptr)
        callback->beginGesture (this, parameterIndex);
}

void EKnob::mouseDrag (const juce::MouseEvent& event)
{
    const auto y = static_cast<float> (event.y);
    const float dy = y - lastDragY;

    // Continuous: square law, (dy x 0.021)^2, fine near the pointer and fast for long throws.
    // Stepped: linear, |dy| x 0.0105, so every step is reached at the same hand speed.
    float step = (dy * 0.021f) * (dy * 0.021f);
    if (steps > 0)
        step = std::sqrt (step) * 0.5f;

    // The square has lost the sign of dy, so the direction is taken from dy itself.
    const bool downwards = dy > 0.0f;
    value += (downwards != reversed) ? -step : step;
    value = juce::jlimit (0.0f, 1.0f, value);
    // Differences run from event to event, so the square law follows speed: one move of 10 pixels
    // gives 0.0441, two of 5 give only 0.02205 together.
    lastDragY = y;

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, getReportedValue());
    repaint();
}

void EKnob::mouseUp (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->endGesture (this, parameterIndex);
}

void EKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    value = 0.0f;
    repaint();
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, 0.0f);
}

void EKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const float delta = wheel.deltaY * 0.2f;
    value = juce::jlimit (0.0f, 1.0f, reversed ? value - delta : value + delta);
    repaint();
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
}

void EKnob::paint (juce::Graphics& g)
{
    const float cx = static_cast<float> (getWidth()) * 0.5f;
    const float cy = static_cast<float> (getHeight()) * 0.5f;
    const float radius = cx - thickness * 0.5f;

    float shown = reversed ? value : 1.0f - value;
    if (steps > 0)
        shown = std::floor (static_cast<float> (steps) * shown) / static_cast<float> (steps);
    // Value 0 on a plain knob gives -arcSweep, an empty arc; value 1 gives 0, the full track.
    const float endAngle = -shown * arcSweep;

    // An arc of zero or negative radius has no meaningful shape: a knob smaller than its
    // stroke draws only the centre dot.
    if (radius > 0.0f)
    {
        const juce::PathStrokeType stroke (thickness);

        juce::Path track;
        track.addCentredArc (cx, cy, radius, radius, arcRotation, -arcSweep, 0.0f, true);
        g.setColour (juce::Colours::black.withAlpha (0.32f));
        g.strokePath (track, stroke);

        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, arcRotation, -arcSweep, endAngle, true);
        g.setColour (juce::Colour::fromFloatRGBA (0.3647059f, 0.70980394f, 0.4627451f, 1.0f));
        g.strokePath (arc, stroke);
    }

    const auto white = juce::Colours::white.withAlpha (0.3f);
    g.setColour (white);
    g.fillEllipse (cx - 5.0f, cy - 5.0f, 10.0f, 10.0f);

    const float pointerLength = radius - thickness * 0.5f;
    if (pointerLength > 0.0f)
    {
        // Converts the arc's end angle for a y axis that points down: at value 0.5 m is -pi, so
        // the pointer stands straight up.
        const float m = -endAngle - arcRotation - juce::MathConstants<float>::pi;
        g.drawLine (cx, cy, cx + std::sin (m) * pointerLength, cy + std::cos (m) * pointerLength, 1.0f);
    }
}

} // namespace harvelin::legacy_widgets
