/*
 * Turns vertical mouse movement into a value from 0 to 1 and draws it as a split ring around a
 * number or an image. Drags and wheel steps store the new value first, then repaint and report it
 * through the callback, bracketed by begin and end gesture calls. gestureOpen remembers a press
 * whose end call is still owed. setValue only stores, so a value arriving from outside is not
 * reported back.
 */
#include "ui/EKnob.h"

#include <cmath>

namespace zentor
{
namespace
{
const juce::Colour litRing { 0x5affffffu };
const juce::Colour unlitRing { 0x28000000u };
const juce::Colour textColour { 0xb4ffffffu };

// NaN would pass straight through jlimit, since its comparisons are false, so anything not finite
// becomes 0 first.
float limited (float v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; }
} // namespace

EKnob::~EKnob() { closeGesture(); }

void EKnob::setTypeface (juce::Typeface::Ptr typefaceToUse)
{
    typeface = std::move (typefaceToUse);
    repaint();
}

void EKnob::setCentreImage (juce::Image image)
{
    centreImage = std::move (image);
    repaint();
}

void EKnob::setSteps (int numberOfSteps)
{
    // Zero means continuous and also keeps quantised() from dividing by zero, so negative counts
    // collapse to it.
    steps = juce::jmax (0, numberOfSteps);
    repaint();
}

void EKnob::setTextRange (float minimum, float maximum)
{
    textMinimum = minimum;
    textMaximum = maximum;
    repaint();
}

void EKnob::setReversed (bool shouldBeReversed)
{
    reversed = shouldBeReversed;
    repaint();
}

void EKnob::setValue (float newValue, bool repaintNow)
{
    value = newValue;
    if (repaintNow)
        repaint();
}

float EKnob::quantised (float v) const noexcept
{
    // The cast truncates: with 4 steps, 0.6 gives 2.4, then 2, then 0.5. Only a full 1 reaches the
    // last step.
    return steps > 0 ? (float) (int) ((float) steps * v) / (float) steps : v;
}

float EKnob::getLitFraction() const noexcept
{
    // Quantising the complement makes a stepped ring round up: with 4 steps, value 0.6 leaves 0.4,
    // cut to 0.25, so 0.75 is lit.
    const float q = quantised (reversed ? value : 1.0f - value);
    return juce::jlimit (0.0f, 1.0f, 1.0f - q);
}

juce::String EKnob::getValueText() const
{
    const float shown = textMinimum + (textMaximum - textMinimum) * value;
    // "%i" of the integer part: truncation toward zero, so -0.45 shows "0".
    return juce::String (std::isfinite (shown) ? (int) shown : 0);
}

void EKnob::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float radius = w * 0.5f - 4.0f;
    if (radius <= 0.0f)
        return;
    const float cx = w * 0.5f, cy = h * 0.5f;

    // Angles clockwise from twelve o'clock; six o'clock is pi.
    const float start = juce::MathConstants<float>::pi;
    // A quarter lit ends at 1.5 pi, which is nine o'clock.
    const float split = start + getLitFraction() * juce::MathConstants<float>::twoPi;
    const float end = start + juce::MathConstants<float>::twoPi;
    const juce::PathStrokeType stroke (1.0f);
    if (split > start)
    {
        juce::Path lit;
        lit.addCentredArc (cx, cy, radius, radius, 0.0f, start, split, true);
        g.setColour (litRing);
        g.strokePath (lit, stroke);
    }
    if (end > split)
    {
        juce::Path unlit;
        unlit.addCentredArc (cx, cy, radius, radius, 0.0f, split, end, true);
        g.setColour (unlitRing);
        g.strokePath (unlit, stroke);
    }

    if (centreImage.isValid())
    {
        g.drawImageAt (centreImage, (int) (cx - (float) centreImage.getWidth() * 0.5f),
                       (int) (cy - (float) centreImage.getHeight() * 0.5f));
        return;
    }
    juce::Font font = typeface != nullptr ? juce::Font (typeface) : juce::Font();
    font.setHeight (radius * 1.1f);
    g.setFont (font);
    g.setColour (textColour);
    g.drawText (getValueText(), juce::Rectangle<float> (0.0f, 0.0f, w, h - 8.0f), juce::Justification::centred, false);
}

void EKnob::report (float v)
{
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, v);
}

void EKnob::closeGesture()
{
    // Clearing the flag makes a second call harmless, so press, release and destructor can all
    // call this.
    if (gestureOpen && callback != nullptr)
        callback->endGesture (this, parameterIndex);
    gestureOpen = false;
}

void EKnob::mouseDown (const juce::MouseEvent& event)
{
    lastMouseY = event.position.y;
    closeGesture();
    if (callback != nullptr)
    {
        callback->beginGesture (this, parameterIndex);
        gestureOpen = true;
    }
}

void EKnob::mouseDrag (const juce::MouseEvent& event)
{
    const float dy = event.position.y - lastMouseY;
    // Moved on at every event, so dy is the distance since the last one: 10 pixels at once add
    // 0.0441, two events of 5 only 0.022.
    lastMouseY = event.position.y;
    if (dy == 0.0f)
        return;

    float step = (dy * dragScale) * (dy * dragScale);
    if (event.mods.isAltDown())
        step *= 0.1f;
    // The root undoes the square, so stepped knobs move linearly: 10 pixels give 0.105.
    if (steps > 0)
        step = std::sqrt (step) * 0.5f;
    const bool up = dy < 0.0f;
    value = limited (value + ((up != reversed) ? step : -step));
    repaint();
    // Only the report is quantised; the stored value stays continuous, so small movements can add
    // up to the next step.
    report (quantised (value));
}

void EKnob::mouseUp (const juce::MouseEvent&) { closeGesture(); }

void EKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    if (callback == nullptr)
        return;
    callback->beginGesture (this, parameterIndex);
    report (value);
    callback->endGesture (this, parameterIndex);
}

void EKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! std::isfinite (wheel.deltaY) || wheel.deltaY == 0.0f)
        return;
    value = limited (value + (reversed ? -1.0f : 1.0f) * wheelStep * wheel.deltaY);
    repaint();
    if (callback == nullptr)
        return;
    callback->beginGesture (this, parameterIndex);
    report (value);
    callback->endGesture (this, parameterIndex);
}
} // namespace zentor
