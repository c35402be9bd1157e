/*
 * Shows one value as an arc and changes it by drag, wheel or alt-press. `value` is always kept in
 * the parameter's own direction; reversal is applied only when drawing and when reading the
 * direction of a movement. A drag brackets its reports with beginGesture and endGesture, and letGo
 * closes it from the release, the next press or the destructor.
 */
#include "ui/EKnob.h"

#include <cmath>

namespace ostrel
{
namespace
{
float limited (float v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; }
} // namespace

EKnob::~EKnob() { letGo(); }

void EKnob::setColour (juce::Colour arcColour)
{
    colour = arcColour;
    repaint();
}

void EKnob::setSteps (int numberOfSteps)
{
    // A negative count becomes 0, which getLitFraction treats as continuous.
    steps = juce::jmax (0, numberOfSteps);
    repaint();
}

void EKnob::setReversed (bool shouldBeReversed)
{
    reversed = shouldBeReversed;
    repaint();
}

void EKnob::setValue (float newValue, bool repaintNow)
{
    if (newValue == value)
        return;
    value = newValue;
    if (repaintNow)
        repaint();
}

float EKnob::getLitFraction() const noexcept
{
    const float shown = limited (reversed ? 1.0f - value : value);
    if (steps <= 0)
        return shown;
    // The cap matters at full value: with 4 steps, 0.5 gives step 2 and lights 3/4, while 1.0
    // would give step 4 and is held at 3, lighting the whole ring.
    const int step = juce::jmin ((int) ((float) steps * shown), steps - 1);
    return (float) (step + 1) / (float) steps;
}

void EKnob::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float radius = w * 0.5f - 4.0f;
    if (radius <= 0.0f)
        return;
    const float cx = w * 0.5f, cy = h * 0.5f;

    // Angles clockwise from twelve o'clock, so six o'clock is pi.
    const float start = juce::MathConstants<float>::pi;
    // A lit share of 0.25 ends at 1.5 pi, which is nine o'clock.
    const float end = start + getLitFraction() * juce::MathConstants<float>::twoPi;
    g.setColour (colour);
    // With nothing lit there is no arc to stroke, and the dot alone marks six o'clock.
    if (end > start)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, radius, radius, 0.0f, start, end, true);
        g.strokePath (arc, juce::PathStrokeType (arcThickness));
    }

    const float dotRadius = w * 0.5f - 12.0f;
    const auto dot = juce::Point<float> (cx, cy).getPointOnCircumference (dotRadius, end);
    g.fillEllipse (dot.x - 1.5f, dot.y - 1.5f, 3.0f, 3.0f);
}

void EKnob::report()
{
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
}

void EKnob::letGo()
{
    if (dragging && callback != nullptr)
        callback->endGesture (this, parameterIndex);
    dragging = false;
}

void EKnob::mouseDown (const juce::MouseEvent& event)
{
    letGo();
    if (event.mods.isAltDown())
    {
        if (callback == nullptr)
            return;
        // The default is limited before use, so a non-finite answer from the callback becomes 0.
        const float standard = limited (callback->getDefaultValue (parameterIndex));
        setValue (standard, true);
        report();
        return;
    }

    lastMouseY = event.position.y;
    dragging = true;
    if (callback != nullptr)
    {
        callback->controlTouched (this, parameterIndex);
        callback->beginGesture (this, parameterIndex);
    }
}

void EKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;
    const float dy = event.position.y - lastMouseY;
    lastMouseY = event.position.y;
    // Purely sideways movement ends here and sends no report.
    if (dy == 0.0f || ! std::isfinite (dy))
        return;

    const float step = event.mods.isCtrlDown() ? fineDragStep : dragStep;
    // Moving up makes dy negative: 50 pixels up at the normal step adds 0.1, or takes 0.1 away
    // when reversed.
    value = limited (value - (reversed ? -dy : dy) * step);
    report();
    repaint();
}

void EKnob::mouseUp (const juce::MouseEvent&) { letGo(); }

void EKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! std::isfinite (wheel.deltaY) || wheel.deltaY == 0.0f)
        return;
    const float moved = limited (value + (reversed ? -1.0f : 1.0f) * wheelStep * wheel.deltaY);
    // setValue skips the repaint when the limit leaves the value where it was; the report goes out
    // either way.
    setValue (moved, true);
    report();
}
} // namespace ostrel
