/*
 * Turns mouse motion on a square handle into two parameter values, and draws the handle from those
 * same values. The handle's position is not stored: it is worked out from x and y on demand, so a
 * drag, a callback pull and setValueFor all move it by changing those fields and repainting. A
 * press on the handle sets dragging, without which mouseDrag and mouseUp do nothing.
 */
#include "ui/XYPad.h"

#include <cmath>

namespace tobrak
{
namespace
{
// The finite check comes first because jlimit would pass a NaN through. Infinity also becomes 0,
// not 1.
float clamped (float v) { return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f; }
} // namespace

void XYPad::setup (int horizontalParameterIndex, int verticalParameterIndex, float handleHalfSize,
                   HVUICallback* newCallback, const char* handleImageName, ImageLoader loader)
{
    horizontalIndex = horizontalParameterIndex;
    verticalIndex = verticalParameterIndex;
    // With a half-size of 0 the handle square is empty and no press can hit it.
    halfSize = std::isfinite (handleHalfSize) ? std::max (0.0f, handleHalfSize) : 0.0f;
    callback = newCallback;
    handleImage = loader != nullptr ? loader (handleImageName) : juce::Image();
    dragging = false;
    repaint();
}

juce::Point<float> XYPad::getHandleCentre() const noexcept
{
    const auto W = static_cast<float> (getWidth()), H = static_cast<float> (getHeight());
    // For W = 200, s = 10 and x = 0.25 the centre is at 10 + 0.25 * 180 = 55. The vertical value
    // is flipped because screen y grows downward, so y = 1 is the top.
    return { halfSize + x * (W - 2.0f * halfSize), halfSize + (1.0f - y) * (H - 2.0f * halfSize) };
}

juce::Rectangle<float> XYPad::getHandleBounds() const noexcept
{
    const auto centre = getHandleCentre();
    return { centre.x - halfSize, centre.y - halfSize, 2.0f * halfSize, 2.0f * halfSize };
}

float XYPad::getValueFor (int index)
{
    if (index == horizontalIndex)
        return x;
    if (index == verticalIndex)
        return y;
    return 0.0f;
}

void XYPad::setValueFor (int index, float newValue)
{
    // The value is stored unclamped. If both indices are equal, the horizontal value takes it.
    if (index == horizontalIndex)
        x = newValue;
    else if (index == verticalIndex)
        y = newValue;
    else
        return;
    repaint();
}

bool XYPad::pullFromCallback (bool notify)
{
    if (callback == nullptr)
        return false;

    const float newX = callback->getValue (horizontalIndex);
    const float newY = callback->getValue (verticalIndex);
    if (newX == x && newY == y)
        return false;

    // Both values are stored before either is reported, so a listener called for the first already
    // sees the new pair.
    x = newX;
    y = newY;
    repaint();
    if (notify)
    {
        callback->valueChanged (this, horizontalIndex, x);
        callback->valueChanged (this, verticalIndex, y);
    }
    return true;
}

void XYPad::mouseDown (const juce::MouseEvent& e)
{
    // The handle square holds its left and top edges, not its right and bottom ones.
    dragging = isEnabled() && getHandleBounds().contains (e.position);
    if (! dragging)
        return;

    const auto position = e.getPosition();
    // Keeping the mouse position lets each drag add only the motion since the last event, so the
    // press itself does not shift the handle.
    lastMouseX = position.x;
    lastMouseY = position.y;
    if (callback != nullptr)
    {
        callback->beginGesture (this, horizontalIndex);
        callback->mousePressed (this, horizontalIndex, { 0.0f, 0.0f });
        callback->beginGesture (this, verticalIndex);
        callback->mousePressed (this, verticalIndex, { 0.0f, 0.0f });
    }
}

void XYPad::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto position = e.getPosition();
    // Alt is read on each event and scales only that step, so pressing it during a drag causes no
    // jump.
    const float scale = e.mods.isAltDown() ? 0.1f : 1.0f;
    const auto dx = static_cast<float> (position.x - lastMouseX) * scale;
    const auto dy = static_cast<float> (position.y - lastMouseY) * scale;
    lastMouseX = position.x;
    lastMouseY = position.y;

    // A pad without size keeps its values.
    if (getWidth() > 0 && getHeight() > 0)
    {
        // The step is taken over the whole pad, not the handle's travel: 20 pixels on a width of
        // 200 add 0.1, which moves a handle with s = 10 by 18 pixels.
        x = clamped (x + dx / static_cast<float> (getWidth()));
        y = clamped (y - dy / static_cast<float> (getHeight()));
    }

    if (callback != nullptr)
    {
        callback->valueChanged (this, horizontalIndex, x);
        callback->valueChanged (this, verticalIndex, y);
    }
    repaint();
}

void XYPad::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    // Cleared before the calls below, so a callback that asks isDragging gets false.
    dragging = false;
    if (callback != nullptr)
    {
        callback->mouseReleased (this, horizontalIndex);
        callback->endGesture (this, horizontalIndex);
        callback->mouseReleased (this, verticalIndex);
        callback->endGesture (this, verticalIndex);
    }
}

void XYPad::paint (juce::Graphics& g)
{
    // The corners of the travel rectangle from (s, s) to (W - s, H - s): two 1-pixel lines of
    // markLength pixels along its edges at each corner.
    const auto W = static_cast<float> (getWidth()), H = static_cast<float> (getHeight());
    const float left = halfSize, top = halfSize, right = W - halfSize, bottom = H - halfSize;
    const auto length = static_cast<float> (markLength);

    g.setColour (markColour());
    g.fillRect (left, top, length, 1.0f);
    g.fillRect (left, top, 1.0f, length);
    g.fillRect (right - length, top, length, 1.0f);
    g.fillRect (right - 1.0f, top, 1.0f, length);
    g.fillRect (left, bottom - 1.0f, length, 1.0f);
    g.fillRect (left, bottom - length, 1.0f, length);
    g.fillRect (right - length, bottom - 1.0f, length, 1.0f);
    g.fillRect (right - 1.0f, bottom - length, 1.0f, length);

    if (handleImage.isValid())
    {
        // Images are drawn with the context's current opacity, so it is set here rather than left
        // to the mark colour.
        g.setOpacity (1.0f);
        g.drawImage (handleImage, getHandleBounds(), juce::RectanglePlacement::stretchToFit);
    }
}

} // namespace tobrak
