/*
 * Keeps a row of handle positions in order and at a distance while they are set by code or
 * dragged. Both ways end in setValueInternal, which clamps the handle, pushes close neighbours by
 * calling itself, then notifies and repaints. A press chooses the handle that later drags move,
 * until the release clears it.
 */
#include "ui/MultiSlider.h"

#include <algorithm>
#include <cmath>

namespace hobrin
{
MultiSlider::MultiSlider (int numHandles)
{
    // At least one handle always exists. Three handles start at 0.25, 0.5 and 0.75.
    const auto count = std::max (1, numHandles);
    values.resize (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        values[static_cast<size_t> (i)] = static_cast<float> (i + 1) / static_cast<float> (count + 1);

    // There is one more region than handles; paintRegions indexes the colours relying on that.
    for (int r = 0; r <= count; ++r)
        regionColours.push_back (r % 2 == 0 ? juce::Colour (0xff0000ffu) : juce::Colour (0xff808080u));
}

MultiSlider::~MultiSlider() = default;

void MultiSlider::setValue (float value, int index, bool notify)
{
    setValueInternal (value, index, notify, 0);
}

void MultiSlider::setValueInternal (float x, int index, bool notify, int direction)
{
    const auto n = getNumHandles();
    if (index < 0 || index >= n || ! std::isfinite (x))
        return;

    auto& current = values[static_cast<size_t> (index)];
    if (x == current)
        return;

    const auto s = minimumSpacing;
    // The limits leave room for every handle on either side, so a pushed neighbour fits within its
    // own. With three handles and a spacing of 0.125, handle 0 stays within 0.125..0.625 and
    // handle 2 within 0.375..0.875.
    const auto lowest = static_cast<float> (index + 1) * s;
    const auto highest = 1.0f - static_cast<float> (n - index) * s;
    const auto v = x < lowest ? lowest : std::min (x, highest);

    current = v;
    // Runs before the neighbours are pushed, so an override may still see them closer than the
    // spacing.
    valueUpdated (index, v);

    if (direction <= 0 && index > 0 && values[static_cast<size_t> (index - 1)] > v - s)
        setValueInternal (v - s, index - 1, notify, -1);
    // From 0.25, 0.5, 0.75, moving handle 0 to 0.6 pushes handle 1 to 0.725, which in turn pushes
    // handle 2 to 0.85.
    if (direction >= 0 && index < n - 1 && values[static_cast<size_t> (index + 1)] < v + s)
        setValueInternal (v + s, index + 1, notify, +1);

    // Comes after the pushes, so in that chain the listeners hear of handle 2 first, then 1, then
    // 0.
    if (notify)
        notifyValueChanged (index);
    repaint();
}

float MultiSlider::getValue (int index) const noexcept
{
    if (index < 0 || index >= getNumHandles())
        return 0.0f;
    return values[static_cast<size_t> (index)];
}

void MultiSlider::setRegionColour (int region, juce::Colour colour)
{
    if (region < 0 || region >= static_cast<int> (regionColours.size()))
        return;
    regionColours[static_cast<size_t> (region)] = colour;
}

juce::Colour MultiSlider::getRegionColour (int region) const noexcept
{
    if (region < 0 || region >= static_cast<int> (regionColours.size()))
        return {};
    return regionColours[static_cast<size_t> (region)];
}

void MultiSlider::addListener (Listener* listener)
{
    // The pointer is not owned, and a listener added twice is called twice.
    if (listener != nullptr)
        listeners.push_back (listener);
}

void MultiSlider::removeListener (Listener* listener)
{
    // Removes every registration of this listener, not just one.
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

void MultiSlider::valueUpdated (int, float) {}

void MultiSlider::notifyDragStarted (int index)
{
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->dragStarted (this, index);
}

void MultiSlider::notifyValueChanged (int index)
{
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->valueChanged (this, index);
}

void MultiSlider::notifyDragEnded (int index)
{
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
        (*it)->dragEnded (this, index);
}

void MultiSlider::paintRegions (juce::Graphics& g) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto n = getNumHandles();
    for (int r = 0; r <= n; ++r)
    {
        // Adjacent regions compute their shared edge from the same handle value, so they meet
        // without a gap.
        const auto left = r == 0 ? 0.0f : w * values[static_cast<size_t> (r - 1)];
        const auto right = r < n ? w * values[static_cast<size_t> (r)] : w;
        g.setColour (regionColours[static_cast<size_t> (r)]);
        g.fillRect (juce::Rectangle<float> (left, 0.0f, right - left, h));
    }
}

void MultiSlider::paint (juce::Graphics& g)
{
    paintRegions (g);
}

void MultiSlider::mouseDown (const juce::MouseEvent& event)
{
    const auto x = static_cast<float> (juce::roundToInt (event.position.x));
    const auto w = static_cast<float> (getWidth());
    const auto reach = static_cast<float> (grabDistance);
    lastMouseX = x;
    draggedHandle = -1;

    for (int i = 0; i < getNumHandles(); ++i)
    {
        const auto handleX = w * values[static_cast<size_t> (i)];
        // Both bounds are exclusive: a handle at pixel 100 with a reach of 5 is picked up from 96
        // to 104. Where handles overlap, the lowest index wins.
        if (handleX - reach < x && x < handleX + reach)
        {
            draggedHandle = i;
            break;
        }
    }

    if (draggedHandle >= 0)
        notifyDragStarted (draggedHandle);
}

void MultiSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (draggedHandle < 0 || getWidth() <= 0)
        return;

    // Travel counts from the previous event, not from the press, so pressing or releasing Alt
    // during a drag changes the speed without a jump.
    auto travel = (event.position.x - lastMouseX) / static_cast<float> (getWidth());
    if (event.mods.isAltDown())
        travel *= 0.1f;

    setValue (values[static_cast<size_t> (draggedHandle)] + travel, draggedHandle, true);
    lastMouseX = event.position.x;
}

void MultiSlider::mouseUp (const juce::MouseEvent&)
{
    if (draggedHandle >= 0)
        notifyDragEnded (draggedHandle);
    draggedHandle = -1;
}

} // namespace hobrin
