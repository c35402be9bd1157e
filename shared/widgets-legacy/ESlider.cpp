/*
 * Keeps an unrounded value that the mouse handlers move and rounds it through stepped() only for
 * reports and drawing. Updates from outside come in through setValueAndRepaint, which the dragging
 * flag and lastReportedValue can hold off, or through setValue, which stores unconditionally. The
 * handlers mouseDown and mouseUp set and clear that flag and bracket the drag for the callback.
 */
#include "ESlider.h"

#include <cmath>

namespace harvelin::legacy_widgets
{

float ESlider::stepped (float v) const noexcept
{
    if (steps <= 0)
        return v;

    // With 4 steps 0.3 becomes floor (1.2) / 4 = 0.25 and 0.99 becomes 0.75; within the range, the
    // top step is reached only at exactly 1.
    const auto n = static_cast<float> (steps);
    return std::floor (n * v) / n;
}

void ESlider::setValue (float newValue, bool repaintNow)
{
    value = newValue;
    if (repaintNow)
        repaint();
}

void ESlider::setValueAndRepaint (float newValue)
{
    if (dragging)
        return;
    // Taking the rounded echo would throw away the part below a step. With 4 steps, a wheel move
    // from 0.30 to 0.42 reports 0.25; dropping that echo keeps 0.42, so the next equal move
    // reaches 0.54 and reports 0.5.
    if (steps > 0 && newValue == lastReportedValue)
        return;

    lastReportedValue = newValue;
    value = newValue;
    repaint();
}

void ESlider::mouseDown (const juce::MouseEvent& event)
{
    // Set before the callback runs, so an update sent back from beginGesture is already ignored.
    dragging = true;
    lastMouseX = juce::roundToInt (event.mouseDownPosition.x);
    lastMouseY = juce::roundToInt (event.mouseDownPosition.y);
    if (callback != nullptr)
        callback->beginGesture (this, parameterIndex);
}

void ESlider::mouseDrag (const juce::MouseEvent& event)
{
    // Screen y grows downwards, so an upward move has a negative difference and must be subtracted
    // to raise the value. 250 pixels cover the whole range.
    if (isVertical())
        value -= static_cast<float> (event.y - lastMouseY) * 0.004f;
    else
        value += static_cast<float> (event.x - lastMouseX) * 0.004f;

    // Clamping at each event drops any overshoot, so turning back at an end takes effect at once.
    value = juce::jlimit (0.0f, 1.0f, value);
    lastMouseX = event.x;
    lastMouseY = event.y;

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, stepped (value));
    repaint();
}

void ESlider::mouseUp (const juce::MouseEvent&)
{
    // Cleared before endGesture, so an update sent from that callback is no longer refused as part
    // of the drag.
    dragging = false;
    if (callback != nullptr)
        callback->endGesture (this, parameterIndex);
}

void ESlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // Without a callback the double-click leaves the value alone.
    if (callback == nullptr)
        return;

    value = 0.0f;
    repaint();
    callback->valueChanged (this, parameterIndex, 0.0f);
}

void ESlider::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const float v = juce::jlimit (0.0f, 1.0f, value + wheel.deltaY * 0.2f);
    const float reported = stepped (v);
    value = v;
    repaint();
    // Recorded before the callback, because the echo may arrive while valueChanged is still
    // running.
    lastReportedValue = reported;
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, reported);
}

void ESlider::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const float v = stepped (value);

    switch (style)
    {
        case barStyle:
        {
            g.setColour (juce::Colours::white);
            if (isVertical())
            {
                const float top = (1.0f - v) * h;
                g.fillRect (juce::Rectangle<float> (0.0f, top, w, h - top));
            }
            else
            {
                g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w * v, h));
            }
            break;
        }

        case dotStyle:
        {
            // The centre runs from h / 2 to w - h / 2, so the dot stays inside: at 100 x 20 it
            // goes from 10 to 90.
            const float centreX = (w - h) * v + h * 0.5f;
            const float centreY = h * 0.5f;
            const float radius = h * 0.25f;
            g.setColour (juce::Colours::white.withAlpha (0.6f));
            g.fillEllipse (centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius);

            g.setColour (juce::Colours::white.withAlpha (0.2f));
            // At 0 the left line would have no length.
            if (v > 0.0f)
                g.drawLine (0.0f, centreY, centreX - h * 0.5f, centreY, 1.0f);
            g.drawLine (centreX + h * 0.5f, centreY, w, centreY, 1.0f);
            break;
        }

        case roundedBarStyle:
        {
            // The bar: square right end, left corners rounded by cubic curves whose control
            // points lie at 0.45 of the radius from the corner.
            const float left = 1.5f;
            const float top = 1.0f;
            const float bottom = h - 1.0f;
            const float length = (w - 3.0f) * v;
            const float right = left + length;
            // Each radius is held to half the bar's size, so a very short or low bar does not get
            // corners that overlap.
            const float rx = juce::jmin (length * 0.5f, 3.0f);
            const float ry = juce::jmin ((h - 2.0f) * 0.5f, 3.0f);
            constexpr float handle = 0.45f;

            if (length > 0.0f && bottom > top)
            {
                juce::Path bar;
                bar.startNewSubPath (left + rx, top);
                bar.lineTo (right, top);
                bar.lineTo (right, bottom);
                bar.lineTo (left + rx, bottom);
                bar.cubicTo (left + rx * handle, bottom, left, bottom - ry * handle, left, bottom - ry);
                bar.lineTo (left, top + ry);
                bar.cubicTo (left, top + ry * handle, left + rx * handle, top, left + rx, top);
                bar.closeSubPath();
                g.setColour (juce::Colours::white.withAlpha (0.3f));
                g.fillPath (bar);
            }

            g.setColour (juce::Colours::white.withAlpha (0.7f));
            g.drawRoundedRectangle (1.0f, 1.0f, w - 2.0f, h - 2.0f, 3.0f, 1.0f);
            break;
        }

        default:
            break;
    }

    // Marks only the inner step borders: 4 steps over a width of 100 give ticks at 25, 50 and 75.
    if (steps > 1)
    {
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        for (int i = 1; i < steps; ++i)
        {
            const float x = static_cast<float> (i) * w / static_cast<float> (steps);
            g.drawLine (x, h * 0.5f - 2.0f, x, h * 0.5f + 2.0f, 1.0f);
        }
    }
}

} // namespace harvelin::legacy_widgets
