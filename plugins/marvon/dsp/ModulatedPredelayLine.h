#pragma once

#include "dsp/SampleCount.h"
#include "dsp/ZeroPageBuffer.h"

#include <array>

namespace marvon
{
/** The LFO of a pre-delay line, in samples: entry i = depth x sin(2 pi i / 4096), in single
    precision. It depends on the depth alone, which is fixed per tap, so every instance's line of
    a tap reads the same table (see MarvonProcessor). */
class LfoTable
{
public:
    static constexpr int size = 4096;

    LfoTable() = default;
    explicit LfoTable (float depthSamples);

    float getDepth() const noexcept { return depth; }
    /** The entries, indexed 0 .. size - 1. */
    const float* data() const noexcept { return entries.data(); }

private:
    float depth = 0.0f;
    std::array<float, size> entries {};
};

/** The pre-delay of a tap: a circular buffer of C samples whose read position runs floor(C / 2)
    ahead of its write position, so the tap hears its input ceil(C / 2) samples late, moved by a
    sine LFO of a few samples' depth (a slow chorus that decorrelates the taps). C is the pre-delay
    in samples plus 100, which keeps the modulated read well away from the write position. */
class ModulatedPredelayLine
{
public:
    static constexpr int tableSize = LfoTable::size;
    static constexpr int headroom = predelayHeadroom;

    /** The line reads lfo for its whole life. */
    ModulatedPredelayLine (float sampleRate, const LfoTable& lfo, float rateHz, float predelaySeconds);

    /** C := integer part of (min(seconds, 1) x sample rate + 100). A new length clears the buffer
        and places the read position floor(C / 2) ahead of the write position again, so the
        pre-delay a setting gives never depends on what the line did before. */
    void setPredelay (float seconds) noexcept;
    /** Zeroes the slots in use (the first C; no others are read before a length change). */
    void clear() noexcept;

    /** The length C a pre-delay of seconds gives. */
    int lengthFor (float seconds) const noexcept;

    int getLength() const noexcept { return length; }
    int getCapacity() const noexcept { return capacity; }
    int getWritePosition() const noexcept { return writePosition; }
    int getReadPosition() const noexcept { return readPosition; }
    float getDepth() const noexcept { return depth; }
    float getRate() const noexcept { return rate; }
    float getIncrement() const noexcept { return increment; }
    double getPhase() const noexcept { return phase; }
    float getTableEntry (int index) const noexcept { return table[(size_t) (index & (tableSize - 1))]; }

    /** One frame: stores w and returns the modulated delayed sample. */
    float process (float w) noexcept
    {
        if (++writePosition >= length)
            writePosition = 0;
        if (++readPosition >= length)
            readPosition = 0;

        const float e = table[(size_t) (static_cast<int> (phase) & (tableSize - 1))];
        phase += increment;
        if (phase >= static_cast<double> (tableSize))
            phase -= static_cast<double> (tableSize);

        buffer[(size_t) writePosition] = w;

        // read + e + C is at least C - depth >= 0 and below 2C + depth < 3C.
        const float where = static_cast<float> (readPosition) + e + static_cast<float> (length);
        int index = static_cast<int> (where);
        if (index >= length)
            index -= length;
        if (index >= length)
            index -= length;
        return buffer[(size_t) index];
    }

private:
    void placePositions() noexcept;

    ZeroPageBuffer buffer;
    const float* table; // LfoTable::size entries
    float depth;
    float rate;
    float sampleRate;
    double phase = 0.0;
    float increment = 0.0f;
    int length = headroom;
    int capacity = headroom + 1;
    int writePosition = 0;
    int readPosition = 0;
};
} // namespace marvon
