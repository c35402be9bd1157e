#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillon
{
/** The wow delay: a one-second (44100-sample) circular buffer read at a fractional position
    with linear interpolation. The delay is baseDelay - modulation samples, so a positive
    modulation shortens it; the engine swings modulation sinusoidally to make wow.

    The buffer is allocated and zeroed by the constructor (never on the audio thread).
*/
struct WowDelayLine
{
    static constexpr std::int32_t bufferLength = 44100;

    WowDelayLine() : buffer (static_cast<std::size_t> (bufferLength), 0.0f) {}

    /** Empties the buffer and places the read position baseDelay samples behind the writer. */
    void restart (float newBaseDelay) noexcept;

    /** Reads the delayed sample, then writes x. */
    float process (float x) noexcept
    {
        float pos = modulation + readPosition;
        if (pos < 0.0f)
            pos += length;

        // pos and the positions below lie in [0, 2 * length), where fmod (p, length) is exactly
        // p - length for p >= length (the difference is representable): the same value as the
        // library fmod at a fraction of its cost.
        const float p = wrap (pos);
        const auto i0 = static_cast<std::int32_t> (p);
        const float frac = p - static_cast<float> (i0);
        const auto i1 = static_cast<std::int32_t> (wrap (p + 1.0f));
        const float y = frac * buffer[static_cast<std::size_t> (i1)] + (1.0f - frac) * buffer[static_cast<std::size_t> (i0)];

        buffer[static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = writeIndex + 1 == bufferLength ? 0 : writeIndex + 1; // (w + 1) mod 44100
        readPosition = wrap (readPosition + 1.0f);
        return y;
    }

    std::vector<float> buffer;
    float modulation = 0.0f;   // samples, set per sample by the engine
    std::int32_t writeIndex = 0;
    float readPosition = 0.0f; // samples
    float length = static_cast<float> (bufferLength);
    float baseDelay = 0.0f;    // samples

private:
    /** fmod (p, length) for p in [0, 2 * length). */
    float wrap (float p) const noexcept { return p >= length ? p - length : p; }
};

/** The head-tilt delay of one channel: up to 16383 samples (12 ms at the highest rates takes
    4608), with a fractional delay read by linear interpolation between two neighbours. */
struct TiltDelayLine
{
    static constexpr std::int32_t size = 16384;
    static constexpr std::int32_t mask = size - 1;

    TiltDelayLine() : buffer (static_cast<std::size_t> (size), 0.0f) {}

    /** Empties the buffer; the read index follows the current delay. */
    void clear() noexcept;

    /** Takes a new delay (samples, 0..mask); the read index moves only when it changes. */
    void setDelay (float newDelay) noexcept
    {
        if (newDelay != delay)
        {
            delay = newDelay;
            readIndex = (writeIndex - static_cast<std::int32_t> (delay)) & mask;
        }
    }

    /** The input delayed by `delay` samples, then x is written. */
    float process (float x) noexcept
    {
        float y = x;
        if (delay != 0.0f)
        {
            float y0 = buffer[static_cast<std::size_t> (readIndex)];
            if (readIndex == writeIndex && delay < 1.0f)
                y0 = x;
            const float frac = delay - static_cast<float> (static_cast<std::int32_t> (delay));
            y = (1.0f - frac) * y0 + frac * buffer[static_cast<std::size_t> ((readIndex - 1) & mask)];
        }

        buffer[static_cast<std::size_t> (writeIndex)] = x;
        writeIndex = (writeIndex + 1) & mask;
        readIndex = (readIndex + 1) & mask;
        return y;
    }

    std::vector<float> buffer;
    std::int32_t writeIndex = 0;
    std::int32_t readIndex = 0;
    float delay = 0.0f; // samples
};
} // namespace quillon
