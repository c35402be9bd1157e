/*
 * Holds one cycle of 736 points and serves both exact edits and interpolated reads. Edits by
 * position go through nearestIndex(), which stops at the last point, while valueAt() blends
 * neighbours and wraps to the first. Values pass through limit() on their way in, so readers need
 * no range check. Edits mark the table dirty; construction leaves the flag clear.
 */
#include "dsp/EnvelopeTable.h"

#include <cmath>

namespace ostrel
{
EnvelopeTable::EnvelopeTable (float initialValue) noexcept
{
    values.fill (limit (initialValue));
}

float EnvelopeTable::limit (float value) noexcept
{
    if (! (value >= 0.0f)) // also NaN
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

int EnvelopeTable::nearestIndex (double x) noexcept
{
    // x = 0.9995 scales to 735.6 and rounds to 736, which is held at 735 and not wrapped to 0.
    // Comparing before the cast keeps infinite values out of the int conversion.
    const double scaled = std::round (static_cast<double> (size) * x);
    if (! (scaled >= 0.0)) // also NaN
        return 0;
    return scaled >= static_cast<double> (size - 1) ? size - 1 : static_cast<int> (scaled);
}

float EnvelopeTable::valueAt (double x) const noexcept
{
    if (! (x >= 0.0) || x >= 1.0)
        return values[0];

    const double scaled = static_cast<double> (size) * x;
    int index = static_cast<int> (scaled);
    if (index > size - 1) // 736 * x can round up to 736 for x just below 1
        index = size - 1;

    const auto fraction = static_cast<float> (scaled - index);
    // x = 0.999 scales to 735.264: 0.736 of point 735 plus 0.264 of point 0.
    const float next = index + 1 == size ? values[0] : values[(size_t) index + 1];
    return (1.0f - fraction) * values[(size_t) index] + fraction * next;
}

void EnvelopeTable::setPoint (double x, float value) noexcept
{
    // limit() would turn NaN into 0 and wipe the point.
    if (std::isnan (value))
        return;
    values[(size_t) nearestIndex (x)] = limit (value);
    markDirty();
}

void EnvelopeTable::addToPoint (double x, float delta) noexcept
{
    if (std::isnan (delta))
        return;
    auto& point = values[(size_t) nearestIndex (x)];
    point = limit (point + delta);
    markDirty();
}

void EnvelopeTable::fill (float value) noexcept
{
    values.fill (limit (value));
    markDirty();
}

void EnvelopeTable::assign (const float* newValues) noexcept
{
    // newValues must point to at least 736 readable floats.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = limit (newValues[i]);
    markDirty();
}

float EnvelopeTable::getPoint (int index) const noexcept
{
    return index >= 0 && index < size ? values[(size_t) index] : 0.0f;
}

void EnvelopeTable::setPointAt (int index, float value) noexcept
{
    if (index < 0 || index >= size)
        return;
    values[(size_t) index] = limit (value);
    markDirty();
}
} // namespace ostrel
