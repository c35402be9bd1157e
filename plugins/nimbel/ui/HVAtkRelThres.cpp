/*
 * Edits three normalised values by dragging handles on an envelope, and draws that envelope. The
 * values array is the shared state: the mouse methods and updateFromDelegate write it, and
 * getHandlePosition turns it into the points that hit testing, outline and threshold line are all
 * built from. Edits go to the delegate as valueChanged calls between beginGesture and endGesture,
 * while values coming from the delegate are polled by updateFromDelegate. The parameters array
 * maps each handle to its parameter index, with -1 for a handle that has none.
 */
#include "ui/HVAtkRelThres.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nimbel
{
namespace kit = harvelin::parameter_widgets;

namespace
{
    constexpr float attackTravel = 0.4f; // of the usable width, for attack and release each
} // namespace

HVAtkRelThres::HVAtkRelThres() = default;

void HVAtkRelThres::setParameterIndices (int attack, int release, int threshold)
{
    parameters = { attack, release, threshold };
    // The base class holds a single index, so it gets the attack parameter; the other two are
    // reached only through the parameters array.
    setParameterIndex (attack);
}

int HVAtkRelThres::getHandleParameter (int handle) const noexcept
{
    return handle >= 0 && handle < 3 ? parameters[(size_t) handle] : -1;
}

float HVAtkRelThres::getHandleValue (int handle) const noexcept
{
    return handle >= 0 && handle < 3 ? values[(size_t) handle] : 0.0f;
}

int HVAtkRelThres::handleIndexForParameter (int index) const noexcept
{
    // Handles without a parameter hold -1, so without this check a lookup of -1 would match one of
    // them.
    if (index < 0)
        return noHandle;

    for (int handle = 0; handle < 3; ++handle)
        if (parameters[(size_t) handle] == index)
            return handle;

    return noHandle;
}

float HVAtkRelThres::getUsableWidth() const noexcept
{
    // The margin of 2r on both sides takes 30 px: a width of 230 leaves 200, and a width of 30 or
    // less leaves 0.
    return juce::jmax (0.0f, (float) getWidth() - 4.0f * handleRadius);
}

float HVAtkRelThres::getUsableHeight() const noexcept
{
    return juce::jmax (0.0f, (float) getHeight() - 4.0f * handleRadius);
}

juce::Point<float> HVAtkRelThres::getHandlePosition (int handle) const noexcept
{
    const auto m = getMargin();
    const auto w = getUsableWidth();
    const auto h = getUsableHeight();

    switch (handle)
    {
        // With a width of 230 (usable 200), attack 0.5 puts its handle at 15 + 0.4 * 200 * 0.5 =
        // 55. At full value attack reaches 95 and release comes down to 135, so the two never
        // cross.
        case attackHandle: return { m + attackTravel * w * values[0], m };
        case releaseHandle: return { m + w - attackTravel * w * values[1], m };
        // The travel is one pixel less than the usable height, so at 0 the line still lies above
        // the bottom of the outline and crosses its sides. With a usable height of 100 and a value
        // of 0.5, y is 15 + 99 * 0.5 = 64.5.
        case thresholdHandle: return { m + w / 2.0f, m + (h - 1.0f) * (1.0f - values[2]) };
        default: return {};
    }
}

int HVAtkRelThres::handleAt (juce::Point<float> p) const noexcept
{
    // 17 px from the centre, more than twice the drawn radius, which makes the small discs easier
    // to grab. Where the reaches of two handles overlap, the loop order decides.
    const auto reach = 2.0f * handleRadius + 2.0f;

    for (int handle = 0; handle < 3; ++handle)
        if (getHandlePosition (handle).getDistanceFrom (p) < reach)
            return handle;

    return noHandle;
}

float HVAtkRelThres::getValueFor (int index)
{
    const auto handle = handleIndexForParameter (index);
    return handle != noHandle ? values[(size_t) handle] : 0.0f;
}

void HVAtkRelThres::setValueFor (int index, float newValue)
{
    const auto handle = handleIndexForParameter (index);
    if (handle == noHandle)
        return;

    values[(size_t) handle] = kit::sanitiseNormalisedValue (newValue, values[(size_t) handle]);
    // The delegate is not told: this is the way in for values set from outside, not for edits by
    // the user.
    repaint();
}

bool HVAtkRelThres::updateFromDelegate (bool notify)
{
    if (delegate == nullptr)
        return false;

    bool changed = false;

    for (int handle = 0; handle < 3; ++handle)
    {
        const auto index = parameters[(size_t) handle];
        if (index < 0)
            continue;

        auto v = delegate->getValue (index);
        // A NaN is unequal even to itself, so if one got through to the comparison below, it would
        // count as a change on each call.
        if (! std::isfinite (v))
            v = delegate->getDefaultValue (index);
        v = kit::sanitiseNormalisedValue (v, 0.0f);

        if (v == values[(size_t) handle])
            continue;

        // Stored before the notification, so a delegate that reads the value back during
        // valueChanged gets the new one.
        values[(size_t) handle] = v;
        changed = true;

        if (notify)
            delegate->valueChanged (this, index, v);
    }

    // One repaint covers all the handles that changed in this pass.
    if (changed)
        repaint();

    return changed;
}

//==============================================================================
void HVAtkRelThres::hoverAt (juce::Point<float> p)
{
    const auto handle = handleAt (p);
    if (handle == noHandle)
        return;

    // Kept while the mouse is between handles, so mouseExit reports the parameter of the handle
    // that was hovered last.
    hoveredParameter = parameters[(size_t) handle];

    if (delegate != nullptr)
        delegate->mouseEntered (this, hoveredParameter);
}

void HVAtkRelThres::mouseMove (const juce::MouseEvent& e)
{
    if (! dragging)
        hoverAt (e.position);
}

void HVAtkRelThres::mouseEnter (const juce::MouseEvent& e)
{
    hoverAt (e.position);
}

void HVAtkRelThres::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExited (this, hoveredParameter);
}

void HVAtkRelThres::mouseDown (const juce::MouseEvent& e)
{
    if (dragging && draggedHandle != noHandle)
        return; // another button while a handle is held: the held drag goes on

    // Set even when the press misses the handles: mouseMove then stops hovering until the release,
    // while mouseDrag does nothing because no handle is held.
    dragging = true;
    lastMousePosition = e.position;
    draggedHandle = handleAt (e.position);

    if (draggedHandle != noHandle && delegate != nullptr)
        delegate->beginGesture (this, parameters[(size_t) draggedHandle]);

    repaint();
}

void HVAtkRelThres::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || draggedHandle == noHandle)
        return;

    // Works with the movement since the last event rather than the distance from the press, so
    // pressing or letting go of Alt during a drag changes the speed without making the value jump.
    // With Alt, 20 px count as 2.
    auto delta = e.position - lastMousePosition;
    if (e.mods.isAltDown())
        delta *= 0.1f;
    // Updated before the switch, whose early returns would otherwise leave an old position behind
    // and let the movement pile up.
    lastMousePosition = e.position;

    const auto travel = attackTravel * getUsableWidth();
    const auto height = getUsableHeight();
    auto& v = values[(size_t) draggedHandle];

    // Without room to move (30 px or less) there is no value to send.
    switch (draggedHandle)
    {
        case attackHandle:
            if (travel <= 0.0f)
                return;
            // With a travel of 80 px, moving 8 px to the right adds 0.1. The value is clamped at
            // each event, so after overshooting an end it reacts as soon as the mouse turns back.
            if (delta.x != 0.0f)
                v = juce::jlimit (0.0f, 1.0f, v + delta.x / travel);
            break;
        case releaseHandle:
            if (travel <= 0.0f)
                return;
            // The sign is reversed, because the release handle moves left as its value grows.
            if (delta.x != 0.0f)
                v = juce::jlimit (0.0f, 1.0f, v - delta.x / travel);
            break;
        default:
            if (height <= 0.0f)
                return;
            // Screen y grows downwards, so dragging up has a negative delta and raises the
            // threshold.
            v = juce::jlimit (0.0f, 1.0f, v - delta.y / height);
            break;
    }

    // Sent for each drag event that gets this far, even if the clamped value stayed the same.
    if (delegate != nullptr)
        delegate->valueChanged (this, parameters[(size_t) draggedHandle], v);

    repaint();
}

void HVAtkRelThres::mouseUp (const juce::MouseEvent&)
{
    dragging = false;

    // The gesture is closed before draggedHandle is cleared, since the handle tells which
    // parameter it was opened for.
    if (draggedHandle != noHandle && delegate != nullptr)
        delegate->endGesture (this, parameters[(size_t) draggedHandle]);

    draggedHandle = noHandle;
    repaint();
}

void HVAtkRelThres::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto handle = handleAt (e.position);
    if (handle == noHandle || delegate == nullptr)
        return;

    const auto index = parameters[(size_t) handle];
    auto& v = values[(size_t) handle];
    v = kit::sanitiseNormalisedValue (delegate->getDefaultValue (index), v);
    // JUCE calls mouseDoubleClick after the mouseUp of the second click, so the gesture of that
    // press is already closed and this one does not nest inside it.
    delegate->beginGesture (this, index);
    delegate->valueChanged (this, index, v);
    delegate->endGesture (this, index);
    repaint();
}

//==============================================================================
juce::Path HVAtkRelThres::getOutline() const
{
    const auto m = getMargin();
    const auto w = getUsableWidth();
    const auto bottom = m + getUsableHeight();
    const auto attack = getHandlePosition (attackHandle);
    const auto release = getHandlePosition (releaseHandle);

    juce::Path outline;
    outline.startNewSubPath (m, bottom);
    // The control point is the top left corner. At attack 0 the handle sits on that corner too,
    // and the curve becomes a straight vertical side.
    outline.quadraticTo (m, m, attack.x, attack.y);
    outline.lineTo (release);
    outline.quadraticTo (m + w, m, m + w, bottom);
    return outline;
}

juce::Line<float> HVAtkRelThres::getThresholdSegment (bool& found) const
{
    const auto y = getHandlePosition (thresholdHandle).y;
    std::vector<float> crossings;

    const auto outline = getOutline(); // the iterator keeps a reference to it
    for (juce::PathFlatteningIterator it (outline); it.next();)
    {
        const auto y1 = it.y1, y2 = it.y2;

        if (y1 == y2)
        {
            // A level piece has no single crossing, and the division below would be by zero. If it
            // lies on the threshold, both ends count: at threshold 1 the segment is the top edge
            // from the attack to the release handle.
            if (y1 == y)
            {
                crossings.push_back (it.x1);
                crossings.push_back (it.x2);
            }
            continue;
        }

        // The product is 0 or less when the ends lie on opposite sides of y or one touches it. For
        // a piece from (20, 80) to (30, 60) and y = 65, x is 20 + (-15 * 10) / -20 = 27.5.
        if ((y1 - y) * (y2 - y) <= 0.0f)
            crossings.push_back (it.x1 + (y - y1) * (it.x2 - it.x1) / (y2 - y1));
    }

    found = crossings.size() >= 2;
    if (! found)
        return {};

    // A point shared by two pieces can be in the list twice, and the order follows the path;
    // taking the smallest and largest x copes with both.
    const auto [left, right] = std::minmax_element (crossings.begin(), crossings.end());
    return { *left, y, *right, y };
}

void HVAtkRelThres::paint (juce::Graphics& g)
{
    const auto m = getMargin();
    const auto w = getUsableWidth();
    const auto h = getUsableHeight();
    const auto bottom = m + h;

    const auto outline = getOutline();
    g.setColour (juce::Colour (outlineColour));
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

    bool found = false;
    const auto segment = getThresholdSegment (found);

    if (found)
    {
        juce::Path line;
        line.startNewSubPath (segment.getStart());
        line.lineTo (segment.getEnd());
        g.setColour (juce::Colour (thresholdColour));
        g.strokePath (line, juce::PathStrokeType (draggedHandle == thresholdHandle ? 2.1f : 2.0f,
                                                  juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

        // The part of the envelope below the threshold; its sides bow out more the higher it is.
        const auto top = juce::jmin (segment.getStartY(), segment.getEndY());
        const auto c = h > 0.0f ? m + std::sqrt (juce::jmax (0.0f, (top - m) / h)) * h : m;
        juce::Path fill;
        fill.startNewSubPath (m, bottom);
        fill.quadraticTo (m, c, segment.getStartX(), segment.getStartY());
        fill.lineTo (segment.getEnd());
        fill.quadraticTo (m + w, c, m + w, bottom);
        fill.closeSubPath();
        g.setColour (juce::Colour (fillColour));
        g.fillPath (fill);
    }

    // The curve of the handle being dragged, highlighted.
    if (draggedHandle == attackHandle || draggedHandle == releaseHandle)
    {
        juce::Path curve;
        if (draggedHandle == attackHandle)
        {
            const auto attack = getHandlePosition (attackHandle);
            curve.startNewSubPath (m, bottom);
            // Has to use the same control point as getOutline, or the highlight would leave the
            // curve beneath it.
            curve.quadraticTo (m, m, attack.x, attack.y);
        }
        else
        {
            const auto release = getHandlePosition (releaseHandle);
            curve.startNewSubPath (release);
            curve.quadraticTo (m + w, m, m + w, bottom);
        }
        g.setColour (juce::Colours::white);
        g.strokePath (curve, juce::PathStrokeType (2.1f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    }

    const auto drawHandle = [&] (int handle, juce::uint32 disc, juce::uint32 draggedDisc, juce::uint32 dot)
    {
        const auto centre = getHandlePosition (handle);
        const bool held = draggedHandle == handle;
        const auto radius = held ? 1.1f * handleRadius : handleRadius;
        g.setColour (juce::Colour (held ? draggedDisc : disc));
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
        g.setColour (juce::Colour (dot));
        g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (centre));
    };

    // The handles are drawn last, so they cover the outline, the fill and the highlight.
    drawHandle (attackHandle, 0x80ffffff, 0x8cffffff, outlineColour);
    drawHandle (releaseHandle, 0x80ffffff, 0x8cffffff, outlineColour);
    drawHandle (thresholdHandle, 0x5c50e3c2, 0x8050e3c2, thresholdColour);
}
} // namespace nimbel
