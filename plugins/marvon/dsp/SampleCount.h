#pragma once

// Conversions of times to whole samples shared by the engine's delay lines, and by the editor's
// tap map, which shows a tap's times as the engine quantises them without asking the engine.

#include <algorithm>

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

/** Samples a pre-delay line holds beyond its pre-delay, which keep the modulated read away from
    the write position. */
constexpr int predelayHeadroom = 100;

/** Slots of a tap's feedback line: the integer part of half a second (at least 2). */
inline int feedbackCapacityFor (float sampleRate) noexcept
{
    return std::max (2, samplesFor (static_cast<double> (sampleRate) * 0.5, 1 << 30));
}

/** Length of a tap's feedback line for a delay time: whole samples, 1 .. capacity - 1. */
inline int feedbackLengthFor (float seconds, float sampleRate) noexcept
{
    const int capacity = feedbackCapacityFor (sampleRate);
    return std::clamp (samplesFor (static_cast<double> (seconds) * sampleRate, capacity), 1, capacity - 1);
}

/** Slots of a tap's pre-delay line: the integer part of one second plus the headroom. */
inline int predelayCapacityFor (float sampleRate) noexcept
{
    return samplesFor (static_cast<double> (sampleRate) + predelayHeadroom, 1 << 30);
}

/** Length C of a tap's pre-delay line for a pre-delay (held at 1 s): the integer part of
    pre-delay x rate + headroom, headroom .. capacity. */
inline int predelayLengthFor (float seconds, float sampleRate) noexcept
{
    const double held = std::min (static_cast<double> (seconds), 1.0);
    return std::clamp (samplesFor (held * sampleRate + predelayHeadroom, predelayCapacityFor (sampleRate)),
                       predelayHeadroom, predelayCapacityFor (sampleRate));
}

/** The times a line of a length stands for, as a tap's display record shows them (single
    precision, like the record). */
inline float predelaySecondsOf (int predelayLength, float sampleRate) noexcept
{
    return static_cast<float> (predelayLength - predelayHeadroom) / sampleRate;
}
inline float delaySecondsOf (int feedbackLength, float sampleRate) noexcept
{
    return static_cast<float> (feedbackLength) / sampleRate;
}
} // namespace marvon
