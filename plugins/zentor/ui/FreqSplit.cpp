/*
 * Draws a three-band graph from one array of eight normalised values and edits that array with the
 * mouse. A press asks handleAt what lies under it and opens the gestures, drags change the array
 * and report the result, and the release or the destructor closes the gestures. The first eight
 * handle numbers serve as array index and as callback index, so the enum order and the array must
 * stay in step. Meter readings take a separate path that repaints one strip, while a changed value
 * repaints the whole graph.
 */
#include "ui/FreqSplit.h"

#include <cmath>

namespace zentor
{
namespace
{
const juce::Colour graphColour { 0xff4f565au };
const juce::Colour bandColours[3] = { juce::Colour (0xff65545eu), juce::Colour (0xff727462u), juce::Colour (0xff506a65u) };
const juce::Colour barColours[3] = { juce::Colour (0xff83545fu), juce::Colour (0xff9c9167u), juce::Colour (0xff567e6bu) };
constexpr float bandCorner = 5.0f;
constexpr float meterTop = 14.0f;
constexpr float meterInset = 5.0f;

// Stored values can come from outside without limits, so drawing passes them through here;
// anything not finite counts as 0.
float unitValue (float v) noexcept { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; }

/** A rectangle with only the chosen corners rounded. */
void fillBar (juce::Graphics& g, juce::Rectangle<float> r, bool roundLowerLeft)
{
    if (r.getWidth() <= 0.0f || r.getHeight() <= 0.0f)
        return;
    // Half the shorter side caps the radius, so a bar 4 pixels high gets corners of 2.
    const float corner = juce::jmin (5.0f, r.getWidth() * 0.5f, r.getHeight() * 0.5f);
    juce::Path p;
    // The one rounded corner is the one the bar shares with its band: lower left for a threshold
    // bar, upper right for a ratio bar. A square corner there would stick out past the band's
    // rounding.
    p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), corner, corner,
                           false, ! roundLowerLeft, roundLowerLeft, false);
    g.fillPath (p);
}
} // namespace

FreqSplit::FreqSplit()
{
    // It paints every pixel of its bounds, so its repaints never reach the editor behind it.
    setOpaque (true);
}

FreqSplit::~FreqSplit() { endGestures(); }

void FreqSplit::setMeterImages (juce::Image unlit, juce::Image lit)
{
    meterUnlit = std::move (unlit);
    meterLit = std::move (lit);
    repaint();
}

void FreqSplit::setLabelImages (juce::Image threshold, juce::Image ratio)
{
    thresholdLabel = std::move (threshold);
    ratioLabel = std::move (ratio);
    repaint();
}

void FreqSplit::setBandLevel (int band, float level)
{
    if (band >= 0 && band <= 2)
        setMeter (bandLevels[(size_t) band], level, band, false);
}

void FreqSplit::setGainReduction (int band, float reduction)
{
    if (band >= 0 && band <= 2)
        setMeter (gainReductions[(size_t) band], reduction, band, true);
}

int FreqSplit::litHeight (float fraction) const noexcept
{
    // Truncates just as paintMeter does, so equal results mean equal pixels. Without a lit image
    // it is 0 for any reading, and setMeter then asks for no repaint.
    return meterLit.isValid() ? (int) ((float) meterLit.getHeight() * juce::jlimit (0.0f, 1.0f, fraction)) : 0;
}

void FreqSplit::setMeter (float& held, float value, int band, bool reduction)
{
    const float v = std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
    // Measured before held is overwritten, because held is a reference to the stored reading that
    // the comparison needs.
    const int shownBefore = litHeight (held);
    held = v;
    // The meters move on every timer tick while audio plays: only the strip of this one meter is
    // repainted, and only when its lit part changed by a whole pixel.
    if (litHeight (v) != shownBefore)
        repaint (meterBounds (band, reduction));
}

juce::Rectangle<int> FreqSplit::meterBounds (int band, bool reduction) const noexcept
{
    // These edges repeat the arithmetic in paint(). Change both together, or the repainted strip
    // will miss the meter that was drawn.
    const float w = (float) getWidth() - 5.0f;
    const float xl = w * unitValue (values[lowSplitHandle]);
    const float xm = juce::jmax (w * unitValue (values[midSplitHandle]), xl + 1.0f);
    const float lefts[3] = { 0.0f, xl, xm };
    const float rights[3] = { xl, xm, w };
    const int meterWidth = meterUnlit.isValid() ? meterUnlit.getWidth() : 0;
    const int meterHeight = meterUnlit.isValid() ? meterUnlit.getHeight() : 0;
    const float x = reduction ? rights[band] - meterInset - (float) meterWidth : lefts[band] + meterInset;
    // One spare pixel on each side covers the rounding of x. Without an unlit image the height is
    // 0, matching paintMeter, which then draws nothing.
    return { (int) std::floor (x) - 1, (int) meterTop, meterWidth + 2, meterHeight };
}

void FreqSplit::setValue (float newValue, bool repaintNow)
{
    values[0] = newValue;
    if (repaintNow)
        repaint();
}

float FreqSplit::getValueFor (int parameterIndex)
{
    return parameterIndex >= 0 && parameterIndex < numValues ? values[(size_t) parameterIndex] : 0.0f;
}

void FreqSplit::setValueFor (int parameterIndex, float value)
{
    // An unchanged value costs no repaint. The value is stored as given, and nothing is reported
    // to the callback.
    if (parameterIndex < 0 || parameterIndex >= numValues || values[(size_t) parameterIndex] == value)
        return;
    values[(size_t) parameterIndex] = value;
    repaint();
}

FreqSplit::Handle FreqSplit::handleAt (float x, float y) const noexcept
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return none;
    const float cx = x / (float) getWidth(), cy = y / (float) getHeight();
    // The splits are tested first, so close to a split they win over the bars beside it, and the
    // low split wins where both are in reach.
    const float low = values[lowSplitHandle], mid = values[midSplitHandle];

    if (std::abs (cx - low) < splitGrab)
        return lowSplitHandle;
    if (std::abs (cx - mid) < splitGrab)
        return midSplitHandle;

    // A threshold bar rises from the bottom to 1 - threshold (in y from the top); a press near
    // its end or below it picks it. A ratio bar hangs from the top to the ratio; near its end or
    // above it picks it.
    auto onThreshold = [&] (int index) { const float top = 1.0f - values[(size_t) index]; return std::abs (cy - top) < nearness || cy > top; };
    // A ratio of 0 can still be picked, by pressing in the top 6 percent of the height.
    auto onRatio = [&] (int index) { const float bottom = values[(size_t) index]; return std::abs (cy - bottom) < nearness || cy < bottom; };

    // Each band is divided at its middle, threshold on the left and ratio on the right. Splits at
    // 0.3 and 0.7 give middles of 0.15, 0.5 and 0.85.
    const float lowMiddle = low * 0.5f, midMiddle = (low + mid) * 0.5f, highMiddle = (mid + 1.0f) * 0.5f;
    if (cx < lowMiddle && onThreshold (lowThresholdHandle))
        return lowThresholdHandle;
    if (cx >= lowMiddle && cx < low && onRatio (lowRatioHandle))
        return lowRatioHandle;
    if (cx > low && cx < midMiddle && onThreshold (midThresholdHandle))
        return midThresholdHandle;
    if (cx >= midMiddle && cx < mid && onRatio (midRatioHandle))
        return midRatioHandle;
    if (cx > highMiddle && onRatio (highRatioHandle))
        return highRatioHandle;
    if (cx > mid && cx <= highMiddle && onThreshold (highThresholdHandle))
        return highThresholdHandle;
    // Reached when a press inside the mid band misses its bars. With splits 0.3 and 0.7 and mid
    // threshold 0.8, a press at (0.4, 0.1) is 0.1 above the bar's end at 0.2, so it takes the
    // whole band.
    if (cx > low && cx < mid)
        return midBandHandle;
    return none;
}

void FreqSplit::report (int index)
{
    if (callback != nullptr)
        callback->valueChanged (this, index, values[(size_t) index]);
}

void FreqSplit::beginGestures()
{
    // Kept apart from dragged so that mouseUp can clear the drag and endGestures still knows what
    // was opened.
    gestureHandle = dragged;
    if (callback == nullptr || gestureHandle == none)
        return;
    if (gestureHandle == midBandHandle)
    {
        callback->beginGesture (this, lowSplitHandle);
        callback->beginGesture (this, midSplitHandle);
    }
    else
        callback->beginGesture (this, gestureHandle);
}

void FreqSplit::endGestures()
{
    // Copied and cleared before calling out, so a nested or repeated call finds nothing left to
    // close.
    const auto handle = gestureHandle;
    gestureHandle = none;
    if (callback == nullptr || handle == none)
        return;
    if (handle == midBandHandle)
    {
        callback->endGesture (this, lowSplitHandle);
        callback->endGesture (this, midSplitHandle);
    }
    else
        callback->endGesture (this, handle);
}

void FreqSplit::mouseDown (const juce::MouseEvent& event)
{
    // Closes whatever an earlier press left open, so begin and end calls stay paired.
    endGestures();
    lastMouse = event.position;
    dragged = handleAt (event.position.x, event.position.y);
    // Needs dragged to be set already, since it opens the gestures for that handle.
    beginGestures();
}

void FreqSplit::mouseDrag (const juce::MouseEvent& event)
{
    if (dragged == none || getWidth() <= 0 || getHeight() <= 0)
        return;
    auto delta = event.position - lastMouse;
    lastMouse = event.position;
    if (event.mods.isAltDown())
        delta /= 10.0f;
    // Pixels become shares of the component's size: 74 pixels across a width of 740 move a split
    // by 0.1.
    const float dx = delta.x / (float) getWidth(), dy = delta.y / (float) getHeight();
    // References into the array, so the reports below send the values just written.
    auto& low = values[lowSplitHandle];
    auto& mid = values[midSplitHandle];

    switch (dragged)
    {
        case lowSplitHandle:
            // The distance to the mid split first; the 0.1 floor wins where a host put the mid
            // split below 0.2.
            low = juce::jmax (minimumSplit, juce::jmin (low + dx, mid - minimumSplitDistance));
            report (lowSplitHandle);
            break;
        case midSplitHandle:
            // The mid split stays at least 0.1 above the low one, but the 0.9 ceiling is applied
            // last and wins when the low split is above 0.8.
            mid = juce::jmin (maximumSplit, juce::jmax (mid + dx, low + minimumSplitDistance));
            report (midSplitHandle);
            break;
        case lowThresholdHandle:
        case midThresholdHandle:
        case highThresholdHandle:
            // y grows downwards, so dragging up has a negative dy and must be subtracted to raise
            // this bar. The ratio bars hang from the top and add it instead.
            values[(size_t) dragged] = unitValue (values[(size_t) dragged] - dy);
            report (dragged);
            break;
        case lowRatioHandle:
        case midRatioHandle:
        case highRatioHandle:
            values[(size_t) dragged] = unitValue (values[(size_t) dragged] + dy);
            report (dragged);
            break;
        case midBandHandle:
        {
            // Both splits move together, so the band keeps its width at the ends of the range.
            const float move = juce::jmin (juce::jmax (dx, minimumSplit - low), maximumSplit - mid);
            // The move was limited once for both: splits at 0.3 and 0.7 dragged by 0.5 move only
            // 0.2, to 0.5 and 0.9. Limiting each split separately would squeeze the band.
            low += move;
            mid += move;
            report (lowSplitHandle);
            report (midSplitHandle);
            break;
        }
        case none:
            break;
    }
    repaint();
}

void FreqSplit::mouseUp (const juce::MouseEvent&)
{
    dragged = none;
    endGestures();
}

void FreqSplit::paintMeter (juce::Graphics& g, float x, float fraction, bool fromBottom) const
{
    if (! meterUnlit.isValid())
        return;
    const int ix = (int) std::floor (x), iy = (int) meterTop;
    g.drawImageAt (meterUnlit, ix, iy);
    if (! meterLit.isValid())
        return;
    const int imageHeight = meterLit.getHeight();
    const int part = (int) ((float) imageHeight * juce::jlimit (0.0f, 1.0f, fraction));
    if (part <= 0)
        return;
    // The same offset is used in the source and on screen, so the lit pixels land exactly over
    // their unlit ones. A 100-pixel strip at 0.3 filled from the bottom copies rows 70 to 99.
    const int sourceY = fromBottom ? imageHeight - part : 0;
    g.drawImage (meterLit, ix, iy + sourceY, meterLit.getWidth(), part, 0, sourceY, meterLit.getWidth(), part);
}

void FreqSplit::paintBand (juce::Graphics& g, int band, float x0, float width) const
{
    if (width <= 0.0f)
        return;
    const float h = (float) getHeight();
    g.setColour (bandColours[band]);
    g.fillRoundedRectangle (x0, 0.0f, width, h, bandCorner);

    // Adding the band number relies on the enum listing low, mid and high next to each other.
    const float threshold = unitValue (values[(size_t) (lowThresholdHandle + band)]);
    const float ratio = unitValue (values[(size_t) (lowRatioHandle + band)]);
    const float half = width * 0.5f;
    g.setColour (barColours[band]);
    // The bar covers 2 to 98 percent of the height, so it stays visible at 0. Its drawn end is at
    // most 0.02 away from the one handleAt tests, well inside the 0.06 reach.
    const float thresholdHeight = (0.96f * threshold + 0.02f) * h;
    fillBar (g, { x0, h - thresholdHeight, half, thresholdHeight }, true);
    fillBar (g, { x0 + half, 0.0f, half, (0.96f * ratio + 0.02f) * h }, false);

    const float centre = x0 + half;
    if (thresholdLabel.isValid())
        g.drawImageAt (thresholdLabel, (int) (centre - (band == 0 ? 17.0f : 16.0f)), (int) (h - 64.0f));
    if (ratioLabel.isValid())
        g.drawImageAt (ratioLabel, (int) (centre + 3.0f), 5);
}

void FreqSplit::paint (juce::Graphics& g)
{
    g.fillAll (graphColour);
    const float w = (float) getWidth() - 5.0f;
    const float xl = w * unitValue (values[lowSplitHandle]);
    // Keeps the edges in order even if the stored splits are crossed: 0.7 and 0.3 in a 740-pixel
    // component give 514.5 and 515.5. The mid band then has width 0 and is skipped.
    const float xm = juce::jmax (w * unitValue (values[midSplitHandle]), xl + 1.0f);

    // The offsets leave a gap of 2 pixels between neighbouring bands, where the graph colour shows
    // through.
    paintBand (g, 0, 0.0f, juce::jmax (0.0f, xl - 1.0f));
    paintBand (g, 1, xl + 1.0f, xm - xl - 1.0f);
    paintBand (g, 2, xm + 2.0f, juce::jmax (0.0f, w - xm));

    const float meterWidth = meterUnlit.isValid() ? (float) meterUnlit.getWidth() : 0.0f;
    const float lefts[3] = { 0.0f, xl, xm };
    const float rights[3] = { xl, xm, w };
    // Drawn after all three bands so that no band's fill covers a meter.
    for (int band = 0; band < 3; ++band)
    {
        paintMeter (g, lefts[band] + meterInset, bandLevels[(size_t) band], true);
        paintMeter (g, rights[band] - meterInset - meterWidth, gainReductions[(size_t) band], false);
    }
}
} // namespace zentor
