/*
 * Shows each active tap as two handles on a ray from a common origin and turns mouse gestures on
 * them into parameter changes. Pan sets a ray's angle and the two times set the distances along
 * it, so painting, hit testing and dragging all share one polar mapping. A press decides the
 * interaction, drag events carry it on, and the release completes it; a selection made with a band
 * outlives its release. The view does not write dragged values into its own records: they go out
 * through the callback, and setRecord or setRecords brings in what is drawn and what the next move
 * builds on.
 */
#include "ui/DelaysView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace marvon
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;

// The light of the map: the line pulled out for a new tap and the outline of a selected handle.
juce::Colour light (float alpha) { return juce::Colour::fromFloatRGBA (0.972549f, 0.9529412f, 0.95686275f, alpha); }

// A handle's colour: the tap's high-cut gain takes the blue out of white.
juce::Colour handleColour (const TapDisplayRecord& r) { return juce::Colour::fromFloatRGBA (1.0f, 1.0f, juce::jlimit (0.0f, 1.0f, r.highCutGain), 0.6f); }
// The high-cut gain drives red here, from 0.5 at gain 0 to 1.0 at gain 1, while green and blue
// stay fixed.
juce::Colour lineColour (const TapDisplayRecord& r, float alpha)
{
    return juce::Colour::fromFloatRGBA (juce::jlimit (0.0f, 1.0f, r.highCutGain) * 0.5f + 0.5f, 0.8f, 0.9f, alpha);
}

// Compares bytes, not values: a NaN equals the identical NaN, so it causes no endless repaints,
// while 0.0 and -0.0 count as different, which costs only one more repaint.
bool sameRecord (const TapDisplayRecord& a, const TapDisplayRecord& b) noexcept
{
    return std::memcmp (&a, &b, sizeof (TapDisplayRecord)) == 0;
}

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.fillEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
}

// A selected handle's outline: the light colour, with a dark ring just outside it that parts it
// from the pale handle and its neighbours.
void outlineCircle (juce::Graphics& g, juce::Point<float> centre, float radius)
{
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.drawEllipse (centre.x - radius - 1.0f, centre.y - radius - 1.0f, 2.0f * radius + 2.0f, 2.0f * radius + 2.0f, 1.0f);
    g.setColour (light (0.8f));
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, 1.0f);
}
} // namespace

DelaysView::DelaysView (const juce::Image& newTapImage)
{
    // A tap has at most one entry in the selection, so numTaps is the most it holds and selecting
    // during a gesture doesn't allocate.
    selection.reserve (numTaps);
    setInterceptsMouseClicks (true, false);

    marker.setImage (newTapImage, juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize);
    // Clicks on the marker must fall through to this view, where press() decides whether a new tap
    // is pulled out.
    marker.setInterceptsMouseClicks (false, false);
    marker.setAlpha (0.5f);
    addChildComponent (marker);
}

// After this, local y grows upwards on screen, so all the geometry and mouse positions in this
// class are in flipped coordinates. With a top of 10 and a height of 100 the flip maps y to 120 -
// y: row 10 goes to 110 and 110 to 10, so the view still covers the same rectangle of its parent.
void DelaysView::setFlippedBounds (juce::Rectangle<int> bounds)
{
    setTransform ({});
    setBounds (bounds);
    // y -> 2 x centre - y about the bounds' middle row, in the parent's coordinates.
    setTransform (juce::AffineTransform::verticalFlip (static_cast<float> (2 * bounds.getY() + bounds.getHeight())));

    marker.setBounds (bounds.getWidth() / 2 - 15, 23, 29, 29);
    // The rings cover the area from originY to the far edge. originY is cut to a whole pixel here
    // and again where paint() places the image, and the two must agree.
    scaleView.setBounds (0, static_cast<int> (originY), bounds.getWidth(), bounds.getHeight() - static_cast<int> (originY));
    // An image needs at least one pixel each way, so an empty view still gets a 1 x 1 image.
    rings = juce::Image (juce::Image::ARGB, juce::jmax (1, scaleView.getWidth()), juce::jmax (1, scaleView.getHeight()), true);
    ringsNeedDrawing = true;
    repaint();
}

//==============================================================================
void DelaysView::setRecords (const std::array<TapDisplayRecord, numTaps>& newRecords)
{
    if (std::memcmp (records.data(), newRecords.data(), sizeof (records)) == 0)
        return;
    records = newRecords;
    updateMarker();
    repaint();
}

void DelaysView::setRecord (int tap, const TapDisplayRecord& record)
{
    // An index out of range is ignored, and an unchanged record costs no repaint.
    if (tap < 0 || tap >= numTaps || sameRecord (records[(size_t) tap], record))
        return;
    records[(size_t) tap] = record;
    updateMarker();
    repaint();
}

// Zoom scales pixels per second, which the drag code divides by, so infinity and NaN are turned
// away here. The rings depend on it and are redrawn at the next paint.
void DelaysView::setZoom (float newZoom)
{
    if (newZoom == zoom || ! std::isfinite (newZoom))
        return;
    zoom = newZoom;
    scaleView.setScale (zoom);
    ringsNeedDrawing = true;
    repaint();
}

void DelaysView::setEditMode (int mode)
{
    editMode = mode;
    // Entering delete mode drops a gesture in progress, because a selection left over would be
    // deleted by the next release. The open drag is closed first so that the callback still gets
    // its end. Other modes keep the selection, so one band can be edited in several modes in turn.
    if (mode == deleteMode)
    {
        endHandleDrag();
        selection.clear();
        interaction = idle;
        marker.setAlpha (0.5f);
    }
    repaint();
}

void DelaysView::updateMarker()
{
    // The marker is what a new tap is pulled from, so it shows only while an inactive tap is left
    // to use.
    const bool someInactive = std::any_of (records.begin(), records.end(), [] (const auto& r) { return ! isActive (r); });
    marker.setVisible (someInactive);
}

//==============================================================================
juce::Point<float> DelaysView::getOrigin() const noexcept
{
    return { static_cast<float> (getWidth()) * 0.5f, originY };
}

float DelaysView::getPixelsPerSecond() const noexcept
{
    // At zoom 1 one second spans half the view's width: a view 600 wide has 300 pixels per second,
    // and 600 at zoom 2.
    return static_cast<float> (getWidth()) * 0.5f * zoom;
}

juce::Point<float> DelaysView::pointAt (float pan, float radius) const noexcept
{
    // Angles are measured from the +y axis, hence sine for x and cosine for y. Pan 0 points
    // straight up on screen, 1 to the right and -1 to the left.
    const float a = pan * halfPi;
    return getOrigin() + juce::Point<float> (std::sin (a), std::cos (a)) * radius;
}

juce::Point<float> DelaysView::predelayHandlePosition (const TapDisplayRecord& r) const noexcept
{
    // Times count from the inner circle, not from the origin: a pre-delay of 0 lies on that
    // circle.
    return pointAt (r.pan, innerRadius + getPixelsPerSecond() * r.predelaySeconds);
}

juce::Point<float> DelaysView::delayHandlePosition (const TapDisplayRecord& r) const noexcept
{
    return pointAt (r.pan, innerRadius + getPixelsPerSecond() * (r.predelaySeconds + r.delaySeconds));
}

float DelaysView::angleOf (juce::Point<float> p) const noexcept
{
    // The inverse of pointAt: x comes first in atan2 so that 0 is the +y direction. Dividing the
    // result by halfPi gives a pan.
    return std::atan2 (p.x - getOrigin().x, p.y - originY);
}

DelaysView::Handle DelaysView::handleAt (juce::Point<float> p) const noexcept
{
    // Of the drawn handles whose hit circle (2 pixels beyond the drawn one) holds p, the nearest;
    // a tap's delay handle is tried before its pre-delay handle, and a later handle wins only
    // when strictly nearer.
    const float s = getPixelsPerSecond();
    // A handle farther out than this is not drawn. paint(), handleAt() and selectBand() apply the
    // same limit and have to change together, or hidden handles could be picked.
    const float h = mapRadius();
    Handle best;
    float bestDistance = std::numeric_limits<float>::max();
    auto consider = [&] (int tap, bool delay, juce::Point<float> centre, float hitRadius)
    {
        const float distance = p.getDistanceFrom (centre);
        if (distance <= hitRadius && distance < bestDistance)
        {
            bestDistance = distance;
            best = { tap, delay };
        }
    };
    for (int k = 0; k < numTaps; ++k)
    {
        const auto& r = records[(size_t) k];
        if (! isActive (r))
            continue;
        if (innerRadius + s * (r.predelaySeconds + r.delaySeconds) <= h)
            consider (k, true, delayHandlePosition (r), delayHandleRadius (r) + 2.0f);
        if (innerRadius + s * r.predelaySeconds <= h)
            consider (k, false, predelayHandlePosition (r), predelayHandleRadius (r) + 2.0f);
    }
    return best;
}

//==============================================================================
void DelaysView::drawRings()
{
    // The scale is painted onto a transparent image, so rings from the previous zoom would show
    // through without clearing.
    rings.clear (rings.getBounds());
    juce::Graphics g (rings);
    scaleView.paint (g);
    ringsNeedDrawing = false;
}

void DelaysView::paint (juce::Graphics& g)
{
    if (ringsNeedDrawing)
        drawRings();
    g.drawImageAt (rings, 0, static_cast<int> (originY));

    const auto origin = getOrigin();
    if (interaction == addingTap)
    {
        // The direction is held to the upper half, as addNewTap() does, so the line leaves the
        // inner circle where the new tap's ray will.
        const juce::Point<float> towards (mouse.x, std::max (mouse.y, originY));
        if (towards.getDistanceFrom (origin) > innerRadius)
        {
            // Scales the vector to the mouse down to the inner radius: at twice that distance the
            // factor is 0.5. No line is drawn while the mouse is still within the circle.
            const auto start = origin + (towards - origin) * (innerRadius / towards.getDistanceFrom (origin));
            g.setColour (light (0.7f));
            g.drawLine ({ start, mouse }, 1.0f);
        }
    }

    const float s = getPixelsPerSecond();
    const float h = mapRadius();
    const bool showPredelaySelection = editMode == highCutGainMode || editMode == timeMode || editMode == feedbackMode;
    for (int k = 0; k < numTaps; ++k)
    {
        const auto& r = records[(size_t) k];
        if (! isActive (r))
            continue;

        const float r1 = innerRadius + s * r.predelaySeconds;
        const float r2 = innerRadius + s * (r.predelaySeconds + r.delaySeconds);
        const auto p1 = predelayHandlePosition (r);
        const auto p2 = delayHandlePosition (r);
        // One entry per tap, with a flag for each of its handles, so the first match is the only
        // one.
        const auto entry = std::find_if (selection.begin(), selection.end(), [k] (const auto& e) { return e.tap == k; });
        const bool predelaySelected = entry != selection.end() && entry->predelayHandle && showPredelaySelection;
        const bool delaySelected = entry != selection.end() && entry->delayHandle;

        if (r1 <= h)
        {
            g.setColour (handleColour (r));
            fillCircle (g, p1, predelayHandleRadius (r));
            if (predelaySelected)
                outlineCircle (g, p1, predelayHandleRadius (r));
        }
        if (r2 <= h)
        {
            g.setColour (handleColour (r));
            fillCircle (g, p2, delayHandleRadius (r));
            if (delaySelected)
                outlineCircle (g, p2, delayHandleRadius (r));
        }
        // A segment whose far end lies off the map is cut at its edge. If the pre-delay handle
        // itself is off the map, only the line below remains, from the inner circle to the edge.
        if (r1 <= h)
        {
            g.setColour (lineColour (r, 0.6f));
            g.drawLine ({ p1, r2 <= h ? p2 : pointAt (r.pan, h) }, 1.0f);
        }
        g.setColour (lineColour (r, 0.5f));
        g.drawLine ({ pointAt (r.pan, innerRadius), r1 <= h ? p1 : pointAt (r.pan, h) }, 1.0f);
    }

    if (interaction == drawingBand)
    {
        g.setColour (juce::Colours::white.withAlpha (0.5f));
        g.drawRect (juce::Rectangle<float> (bandStart, bandEnd), 1.0f);
    }
}

//==============================================================================
bool DelaysView::isSelected (int tap) const noexcept
{
    return std::any_of (selection.begin(), selection.end(), [tap] (const auto& e) { return e.tap == tap; });
}

void DelaysView::startHandleDrag()
{
    // Starts and ends reach the callback in pairs: a second start is swallowed while a drag is
    // open, and without a callback the flag stays false, so no lone end follows.
    if (handleDragOpen || callback == nullptr)
        return;
    handleDragOpen = true;
    callback->handleDragStarted();
}

void DelaysView::endHandleDrag()
{
    if (! handleDragOpen)
        return;
    // Cleared before the call, so a callback that leads back here doesn't send a second end.
    handleDragOpen = false;
    if (callback != nullptr)
        callback->handleDragEnded();
}

void DelaysView::mouseDown (const juce::MouseEvent& event)
{
    press (event.position);
    repaint();
}

void DelaysView::press (juce::Point<float> p)
{
    // Both positions start at the press, so the first drag event measures its motion from there
    // and not from an earlier gesture.
    mouse = previousMouse = p;

    // With a band's selection in place the inner circle is not tested yet, as a selected handle
    // may be under the mouse. If none is, the call further down runs press() again from idle and
    // the circle gets its turn.
    if (interaction != selectionExists)
    {
        if (distanceFromOrigin (p) <= innerRadius)
        {
            // Only the first inactive tap can be pulled out; with all fifty playing the press
            // does nothing.
            const auto inactive = std::find_if (records.begin(), records.end(), [] (const auto& r) { return ! isActive (r); });
            if (inactive == records.end())
                return;
            newTap = static_cast<int> (inactive - records.begin());
            interaction = addingTap;
            marker.setAlpha (1.0f);
            return;
        }
        interaction = draggingHandles;
    }

    const auto picked = handleAt (p);
    if (interaction == selectionExists)
    {
        // A press on either handle of a selected tap keeps the whole selection, even if the band
        // caught only the other handle.
        if (picked.tap < 0 || ! isSelected (picked.tap))
        {
            // A press beside the selection forgets it and starts afresh.
            selection.clear();
            interaction = idle;
            press (p);
            return;
        }
    }
    else if (picked.tap >= 0)
    {
        // A single press selects one handle, so exactly one of the two flags is set; a band can
        // set both.
        selection.push_back ({ picked.tap, picked.delay, ! picked.delay });
    }

    // A press on nothing draws a band.
    if (selection.empty() && interaction == draggingHandles)
    {
        bandStart = bandEnd = p;
        interaction = drawingBand;
    }
    // A press that starts a band or a new tap opens no drag.
    if (! selection.empty())
        startHandleDrag();
}

void DelaysView::selectOnly (juce::Point<float> p)
{
    selection.clear();
    mouse = previousMouse = p;
    if (const auto picked = handleAt (p); picked.tap >= 0)
        selection.push_back ({ picked.tap, picked.delay, ! picked.delay });
    // Replaces a band that the press may have begun, so the release clears this selection and
    // doesn't run selectBand(). Over empty space the selection is empty and nothing is deleted.
    interaction = draggingHandles;
}

void DelaysView::mouseDrag (const juce::MouseEvent& event)
{
    const auto p = event.position;
    // Pulling out a new tap works in delete mode too, so that gesture is let through.
    if (editMode == deleteMode && interaction != addingTap)
    {
        // Deleting follows the mouse: whatever handle it is over is what the release deletes.
        selectOnly (p);
        repaint();
        return;
    }

    previousMouse = mouse;
    mouse = p;

    switch (interaction)
    {
        case addingTap:
            repaint();
            break;
        case drawingBand:
            bandEnd = p;
            repaint();
            break;
        case draggingHandles:
        case selectionExists:
            if (! selection.empty())
                dragHandles (previousMouse, mouse);
            break;
        default:
            break;
    }
}

void DelaysView::dragHandles (juce::Point<float> from, juce::Point<float> to)
{
    if (callback == nullptr)
        return;

    const float s = getPixelsPerSecond();
    const float d = distanceFromOrigin (to);
    const float b = angleOf (to);
    // Radial motion in seconds (outwards is negative), angular motion in radians (to the right
    // is negative), vertical motion in pixels (upwards is negative). A move across the ray
    // straight back from O turns by less than pi, not by 2 pi.
    const float radial = (distanceFromOrigin (from) - innerRadius) / s - (d - innerRadius) / s;
    // Going from 3.1 to -3.1 radians gives a difference of 6.2, which the remainder turns into
    // about -0.083, the short way round.
    const float turn = std::remainder (angleOf (from) - b, 2.0f * pi);
    const float dy = from.y - to.y;
    const float mouseSeconds = (d - innerRadius) / s;

    for (const auto& entry : selection)
    {
        const int tap = entry.tap;
        // A copy, because the callbacks below may replace the record, and all of this move's
        // results must start from the same values.
        const auto r = records[(size_t) tap];
        // Handles far from the mouse move less: the weights grow with the distance in seconds
        // (M, N) and in angle (W).
        const float m = std::abs (r.predelaySeconds - mouseSeconds) * 6.0f + 1.0f;
        const float n = std::abs (r.predelaySeconds + r.delaySeconds - mouseSeconds) * 6.0f + 1.0f;
        const float w = std::abs (r.pan * halfPi - b) * 2.0f + 1.0f;

        switch (editMode)
        {
            case highCutGainMode:
            {
                const float gain = juce::jlimit (0.0f, 1.0f, r.highCutGain - dy * 0.004f * w * n);
                if (gain != r.highCutGain)
                    callback->highCutGainChanged (gain, tap);
                break;
            }
            case timeMode:
            {
                // The tap never lasts longer than longestTapSeconds; a time a host set beyond it
                // leaves the other time at the floor.
                float predelay = r.predelaySeconds;
                if (entry.predelayHandle)
                {
                    // Moving outwards from 160 to 190 pixels at 300 pixels per second makes radial
                    // -0.1, so with a weight of 1 the pre-delay grows by 0.05 s. With both handles
                    // selected the delay grows as well, and the two halves add up at the outer
                    // handle.
                    predelay = juce::jlimit (shortestTime, 1.0f, r.predelaySeconds - radial * 0.5f / m);
                    if (predelay + r.delaySeconds > longestTapSeconds)
                        predelay = std::max (shortestTime, longestTapSeconds - r.delaySeconds);
                    if (predelay != r.predelaySeconds)
                        callback->predelayChanged (predelay, tap);
                }
                if (entry.delayHandle)
                {
                    // Works with the pre-delay just computed, so when both grow past the limit the
                    // pre-delay keeps its new value and the delay gives way.
                    float delay = juce::jlimit (shortestTime, 1.0f, r.delaySeconds - radial * 0.5f / n);
                    if (predelay + delay > longestTapSeconds)
                        delay = std::max (shortestTime, longestTapSeconds - predelay);
                    if (delay != r.delaySeconds)
                        callback->delayTimeChanged (delay, tap);
                }
                // Pan follows whichever handle is held. Turning right by 0.2 radians makes turn
                // -0.2, which raises pan by 0.1 at a weight of 1.
                const float pan = juce::jlimit (-1.0f, 1.0f, r.pan - turn * 0.5f / w);
                if (pan != r.pan)
                    callback->panChanged (pan, tap);
                break;
            }
            case feedbackMode:
            {
                if (entry.delayHandle)
                {
                    // Dragging up makes dy negative and so raises the value: 20 pixels up add 0.2
                    // at a weight of 1.
                    const float feedback = juce::jlimit (0.0f, largestFeedback, r.feedback - dy * 0.01f / n);
                    if (feedback != r.feedback)
                        callback->feedbackChanged (feedback, tap);
                }
                if (entry.predelayHandle)
                {
                    const float gain = juce::jlimit (0.0f, largestFeedback, r.predelayGain - dy * 0.01f / n);
                    if (gain != r.predelayGain)
                        callback->predelayGainChanged (gain, tap);
                }
                break;
            }
            default:
                break;
        }
    }
}

void DelaysView::mouseUp (const juce::MouseEvent& event)
{
    const auto p = event.position;
    // Closed before anything else, so the changes sent for an added or deleted tap fall outside
    // the started and ended pair.
    endHandleDrag();

    if (interaction == addingTap)
    {
        marker.setAlpha (0.5f);
        addNewTap (p);
    }

    // A plain click deletes too, since the press has already selected the handle. Either handle
    // stands for its whole tap.
    if (editMode == deleteMode && ! selection.empty() && callback != nullptr)
    {
        marker.setVisible (true);
        // Copied: each change hands this view a new record.
        const auto deleted = selection;
        for (const auto& entry : deleted)
            callback->activeChanged (0.0f, entry.tap);
    }

    if (interaction == drawingBand)
        selectBand();

    // Must come after selectBand(), which moves to selectionExists when the band caught something;
    // that state alone keeps the selection for the next press.
    if (interaction != selectionExists)
    {
        interaction = idle;
        selection.clear();
    }
    repaint();
}

void DelaysView::addNewTap (juce::Point<float> p)
{
    // Holding y at the origin or above keeps the angle within a quarter turn either way, so the
    // pan sent below stays between -1 and 1.
    const juce::Point<float> q (p.x, std::max (p.y, originY));
    const float d = distanceFromOrigin (q);
    // A release within the inner circle abandons the new tap. Written as a negation, the test also
    // turns away a NaN distance.
    if (! (d > innerRadius) || callback == nullptr || newTap < 0 || newTap >= numTaps)
        return;

    // Half the distance beyond the inner circle each, at least a millisecond.
    const float a = angleOf (q);
    // At 300 pixels per second, a release 120 pixels beyond the circle spans 0.4 s, so each time
    // becomes 0.2 s.
    const float t = std::max (shortestTime, std::min (longestTapSeconds, (d - innerRadius) / getPixelsPerSecond()) * 0.5f);
    const int tap = newTap;
    // Pan and times go out before the tap is made active, so a listener already has them when it
    // comes on.
    callback->panChanged (a / halfPi, tap);
    callback->predelayChanged (t, tap);
    callback->delayTimeChanged (t, tap);
    callback->feedbackChanged (0.6f, tap);
    callback->highCutGainChanged (0.8f, tap);
    callback->activeChanged (1.0f, tap);
    callback->predelayGainChanged (0.8f, tap);
    updateMarker();
}

void DelaysView::selectBand()
{
    // Lower edges included, upper edges excluded.
    const juce::Rectangle<float> band (bandStart, bandEnd);
    auto inside = [&band] (juce::Point<float> q)
    {
        return q.x >= band.getX() && q.x < band.getRight() && q.y >= band.getY() && q.y < band.getBottom();
    };

    selection.clear();
    const float s = getPixelsPerSecond();
    const float h = mapRadius();
    for (int k = 0; k < numTaps; ++k)
    {
        const auto& r = records[(size_t) k];
        if (! isActive (r))
            continue;
        const bool predelay = innerRadius + s * r.predelaySeconds <= h && inside (predelayHandlePosition (r));
        const bool delay = innerRadius + s * (r.predelaySeconds + r.delaySeconds) <= h && inside (delayHandlePosition (r));
        if (predelay || delay)
            selection.push_back ({ k, delay, predelay });
    }
    // With nothing caught the state returns to idle, so the next press starts afresh.
    interaction = selection.empty() ? idle : selectionExists;
}
} // namespace marvon
