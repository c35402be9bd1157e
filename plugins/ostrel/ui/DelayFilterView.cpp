/*
 * Draws two filter curves with a handle on each and turns mouse movement into four values that go
 * to a callback. `indices` and `values` run in parallel, and a handle owns two neighbouring slots,
 * x at xSlot and y right after it. Values set from outside through setValue and setValueFor are
 * stored without being reported, while the mouse handlers write the same slots and do report. A
 * drag lasts from mouseDown to letGo, which is the one place that closes its gestures.
 */
#include "ui/DelayFilterView.h"

#include <cmath>

namespace ostrel
{
namespace
{
// The finite check comes first because jlimit compares, and a NaN fails both comparisons and would
// pass through unchanged.
float limited (float v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; }

// Alpha is 0 here, so the fill fades out completely towards the bottom edge.
const juce::Colour fillBottom { 0x00ff0000 };
const juce::Colour fillTop { 0xc854b5e6 };
const juce::Colour handleColour { juce::Colours::white };

// How the curves are shaped around a handle (pixels): the foot lies footSpan * (1.8 - resonance)
// below the handle's frequency, the peak peakHeight * resonance above the middle, and the curve
// settles at the middle settleSpan beyond the peak.
constexpr float footSpan = 25.0f, peakHeight = 30.0f, settleSpan = 22.0f;
} // namespace

// Closes the gestures of a drag still in progress, so the callback has to outlive the view or be
// cleared first.
DelayFilterView::~DelayFilterView() { letGo(); }

void DelayFilterView::setParameterIndices (int lowCutX, int lowCutY, int highCutX, int highCutY)
{
    indices = { lowCutX, lowCutY, highCutX, highCutY };
}

// If two slots hold the same index, the lower slot wins.
int DelayFilterView::slotOf (int parameterIndex) const noexcept
{
    for (int slot = 0; slot < 4; ++slot)
        if (indices[(size_t) slot] == parameterIndex)
            return slot;
    return -1;
}

float DelayFilterView::getValueFor (int parameterIndex)
{
    const int slot = slotOf (parameterIndex);
    return slot >= 0 ? values[(size_t) slot] : 0.0f;
}

void DelayFilterView::setValueFor (int parameterIndex, float value)
{
    const int slot = slotOf (parameterIndex);
    if (slot < 0 || values[(size_t) slot] == value)
        return;
    values[(size_t) slot] = value;
    repaint();
}

void DelayFilterView::setValue (float newValue, bool repaintNow)
{
    values[0] = newValue;
    if (repaintNow)
        repaint();
}

juce::Point<float> DelayFilterView::handlePosition (Handle handle) const noexcept
{
    const int slot = xSlot (handle);
    // Screen y grows downwards, hence 1 - value: in a view of 200 x 100 the values 0.3 and 0.7 put
    // the handle at (60, 30).
    return { (float) getWidth() * values[(size_t) slot], (float) getHeight() * (1.0f - values[(size_t) slot + 1]) };
}

DelayFilterView::Handle DelayFilterView::handleAt (juce::Point<float> position) const noexcept
{
    return position.getDistanceFrom (handlePosition (lowCut)) < position.getDistanceFrom (handlePosition (highCut))
               ? lowCut
               : highCut;
}

void DelayFilterView::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float middle = h * 0.5f;

    // The low-cut curve rises from its foot to the resonance peak at its frequency, then settles
    // in the middle up to the right edge; the high-cut curve is its mirror image.
    juce::Path lowCurve;
    {
        const float x = w * values[0], resonance = values[1];
        // With a resonance of 0.5 the foot lies 25 * 1.3 = 32.5 pixels left of x and the peak 15
        // pixels above the middle; more resonance makes the flank steeper and the peak higher.
        const float foot = x - footSpan * (1.0f - resonance + 0.8f), peak = middle - peakHeight * resonance;
        // Near the right edge the settling part ends beyond the view; taking the larger x keeps
        // the outline from doubling back on itself.
        const float right = juce::jmax (w, x + settleSpan);
        lowCurve.startNewSubPath (foot, h);
        // The first control point stays at the foot's height and the second at the peak's, so the
        // curve leaves and arrives horizontally and joins the next piece without a corner.
        lowCurve.cubicTo (foot + (x - foot) * 0.55f, h, x - (x - foot) * 0.25f, peak, x, peak);
        lowCurve.cubicTo (x + 6.0f, peak, x + 8.0f, middle, x + settleSpan, middle);
        lowCurve.lineTo (right, middle);
        lowCurve.lineTo (right, h);
        lowCurve.closeSubPath();
    }
    juce::Path highCurve;
    {
        const float x = w * values[2], resonance = values[3];
        const float foot = x + footSpan * (1.0f - resonance + 0.8f), peak = middle - peakHeight * resonance;
        const float left = juce::jmin (0.0f, x - settleSpan);
        highCurve.startNewSubPath (left, middle);
        highCurve.lineTo (x - settleSpan, middle);
        highCurve.cubicTo (x - 8.0f, middle, x - 6.0f, peak, x, peak);
        highCurve.cubicTo (x + (foot - x) * 0.25f, peak, foot - (foot - x) * 0.55f, h, foot, h);
        highCurve.lineTo (left, h);
        highCurve.closeSubPath();
    }

    g.setGradientFill (juce::ColourGradient (fillBottom, 0.0f, h, fillTop, 0.0f, 0.0f, false));
    g.fillPath (lowCurve);
    g.fillPath (highCurve);

    g.setColour (handleColour);
    for (const auto handle : { lowCut, highCut })
    {
        const auto p = handlePosition (handle);
        g.drawEllipse (p.x - 4.0f, p.y - 2.0f, 8.0f, 8.0f, 3.0f);
    }
}

void DelayFilterView::report (int slot)
{
    if (callback != nullptr)
        callback->valueChanged (this, indices[(size_t) slot], values[(size_t) slot]);
}

void DelayFilterView::letGo()
{
    // Once `dragging` is cleared a further call reports nothing, so mouseDown, mouseUp and the
    // destructor can all call this freely.
    if (dragging && callback != nullptr)
    {
        const int slot = xSlot (dragged);
        callback->endGesture (this, indices[(size_t) slot]);
        callback->endGesture (this, indices[(size_t) slot + 1]);
    }
    dragging = false;
    dragged = none;
}

void DelayFilterView::mouseDown (const juce::MouseEvent& event)
{
    // A press that arrives while a drag is still open ends that drag first, which keeps begin and
    // end calls in pairs.
    letGo();
    const auto handle = handleAt (event.position);
    const int slot = xSlot (handle);

    if (event.mods.isAltDown())
    {
        if (callback == nullptr)
            return;
        // `dragging` stays false on this path, so later drag events are ignored and the release
        // ends no gesture.
        for (const int s : { slot, slot + 1 })
        {
            values[(size_t) s] = limited (callback->getDefaultValue (indices[(size_t) s]));
            report (s);
        }
        repaint();
        return;
    }

    dragged = handle;
    dragging = true;
    lastMouse = event.position;
    if (callback != nullptr)
    {
        callback->beginGesture (this, indices[(size_t) slot]);
        callback->beginGesture (this, indices[(size_t) slot + 1]);
    }
}

void DelayFilterView::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;
    // Movement is measured from the previous event, not from the press: switching the ctrl key
    // mid-drag causes no jump, and a value pinned at 0 or 1 reacts as soon as the mouse turns
    // back.
    const auto moved = event.position - lastMouse;
    lastMouse = event.position;
    if (! std::isfinite (moved.x) || ! std::isfinite (moved.y))
        return;

    const float k = event.mods.isCtrlDown() ? fineDragStep : dragStep;
    const int slot = xSlot (dragged);
    // Moving 10 pixels right and 5 up at the normal step adds 0.04 to x and 0.02 to y.
    values[(size_t) slot] = limited (values[(size_t) slot] + moved.x * k);
    values[(size_t) slot + 1] = limited (values[(size_t) slot + 1] - moved.y * k);
    report (slot);
    report (slot + 1);
    repaint();
}

void DelayFilterView::mouseUp (const juce::MouseEvent&) { letGo(); }
} // namespace ostrel
