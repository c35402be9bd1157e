#pragma once

// The vertical drag the back panel's sliders share: the value falls by the pixels moved down
// times share / travel, is clamped to 0..1 and reported on every drag event.

#include <widgets-callback/EComponent.h>

namespace quillon
{
/** The value after a drag of dy pixels (positive: down) on a control whose full sweep takes
    travel / share pixels; travel 0 or less leaves it unchanged. */
inline float draggedValue (float value, int dy, float share, float travel) noexcept
{
    if (! (travel > 0.0f))
        return value;
    return juce::jlimit (0.0f, 1.0f, value - static_cast<float> (dy) * share / travel);
}
} // namespace quillon
