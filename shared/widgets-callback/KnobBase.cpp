/*
 * Computes the layout of a knob and turns mouse input into a value between 0 and 1. Painting
 * drives the rest: layOutAndDrawCaption stores the centre and radius, and mouseDown and hitTest
 * use those stored numbers, so they follow a new size only after the next paint.
 */
#include "KnobBase.h"

#include "KitColours.h"
#include "SharedFonts.h"

#include <cmath>

namespace harvelin::callback_widgets
{

KnobGeometry KnobGeometry::forSize (int width, int height)
{
    const auto W = static_cast<float> (width);
    const auto H = static_cast<float> (height);

    KnobGeometry k;
    // The smaller limit wins: 100 x 120 allows 45 by height and 33 by width, so the radius is 33.
    k.radius = std::min ((H - 20.0f - 10.0f) / 2.0f, W / 2.0f - 17.0f);
    // Tiny sizes, even 0 x 0 where the limits are negative, end up here with a fixed radius and no
    // caption.
    if (! (k.radius >= 8.0f))
    {
        k.radius = 8.0f;
        k.tooSmallForCaption = true;
    }

    const float s = 2.0f * k.radius + 10.0f;
    // Caption space is kept between 10 and 17. For 100 x 120, s is 76 and t is 17, so the block is
    // 105 high and the offset 7.5.
    const float t = std::max (std::min (H - s - 12.0f, 17.0f), 10.0f);
    const float total = s + 12.0f + t;
    k.verticalOffset = H > total ? (H - total) / 2.0f : 0.0f;

    const int captionTop = static_cast<int> (k.verticalOffset + 12.0f);
    // The area is inset equally at top and bottom. The caption is drawn at its lower edge, so it
    // moves up as the offset grows.
    k.captionArea = { 0, captionTop, std::max (0, width), std::max (0, height - 2 * captionTop) };
    k.centre = { W / 2.0f, k.radius + 10.0f + k.verticalOffset - 4.0f };
    return k;
}

KnobBase::KnobBase() { setOpaque (true); }

float KnobBase::angleForValue (float normalisedValue)
{
    const auto pi = juce::MathConstants<float>::pi;
    return normalisedValue * pi * 1.5f - 3.0f * pi / 4.0f;
}

KnobGeometry KnobBase::layOutAndDrawCaption (juce::Graphics& g, bool drawCaption)
{
    const auto k = KnobGeometry::forSize (getWidth(), getHeight());
    centreX = k.centre.x;
    centreY = k.centre.y;
    radius = k.radius;

    if (drawCaption && ! k.tooSmallForCaption && callback != nullptr)
    {
        g.setColour (colours::caption());
        g.setFont (SharedFonts::controlFont (9.0f));
        g.drawText (callback->getParameterLabel (parameterIndex), k.captionArea, juce::Justification::centredBottom, true);
    }
    return k;
}

void KnobBase::mouseDown (const juce::MouseEvent& e)
{
    beginPress (e, { centreX, centreY });
}

void KnobBase::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto position = e.getPosition();
    const float dy = static_cast<float> (position.y - lastMouseY) * 0.45f;
    // Each drag event counts only from the one before, so pressing Alt halfway changes the speed
    // without making the value jump.
    lastMouseX = position.x;
    lastMouseY = position.y;

    // A control without travel keeps its value.
    const float travel = dragTravel();
    if (travel > 0.0f)
    {
        const float step = e.mods.isAltDown() ? dy * 0.1f : dy;
        // Screen y grows downward, so the step is subtracted: 20 pixels up on a control 90 high
        // gives dy -9 and raises the value by 0.1.
        value = juce::jlimit (0.0f, 1.0f, value - step / travel);
    }

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
    repaint();
}

float KnobBase::dragTravel() const { return static_cast<float> (getHeight()); }

void KnobBase::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || callback == nullptr)
        return;

    const float d = callback->getDefaultValue (parameterIndex);
    value = d;
    callback->valueChanged (this, parameterIndex, d);
    repaint();
}

void KnobBase::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    const double step = static_cast<double> (wheel.deltaY) * (e.mods.isAltDown() ? 0.02 : 0.2);
    const auto sum = static_cast<float> (static_cast<double> (value) + step);
    // Checked before clamping, so that a non-finite wheel step cannot replace the stored value.
    if (std::isfinite (sum))
        value = juce::jlimit (0.0f, 1.0f, sum);

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
    repaint();
}

bool KnobBase::hitTest (int x, int y)
{
    const float dx = static_cast<float> (x) - centreX;
    const float dy = static_cast<float> (y) - centreY;
    return std::sqrt (dx * dx + dy * dy) < radius + 10.0f;
}

} // namespace harvelin::callback_widgets
