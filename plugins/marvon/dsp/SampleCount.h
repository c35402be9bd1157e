#pragma once

// Conversions of times to whole samples shared by the engine's delay lines.

namespace marvon
{
// Integer part of a non-negative value, held below a bound so that a huge setting can never
// overflow the conversion.
inline int samplesFor (double value, int bound) noexcept
{
    if (! (value > 0.0))
        return 0;
    if (value >= static_cast<double> (bound))
        return bound;
    return static_cast<int> (value);
}
} // namespace marvon
