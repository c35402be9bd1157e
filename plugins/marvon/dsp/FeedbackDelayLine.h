#pragma once

#include "dsp/ZeroPageBuffer.h"

namespace marvon
{
/** A recirculating delay line: each frame it returns the sample written `length` frames ago and
    stores that sample times the feedback plus the new input in its place. */
class FeedbackDelayLine
{
public:
    /** Capacity is the integer part of half a second at sampleRate (at least 2 samples). */
    FeedbackDelayLine (float sampleRate, float delaySeconds, float feedback);

    /** n samples, held at 1 .. capacity - 1. A length other than the current one clears the
        buffer (its contents would otherwise come out at the wrong time). */
    void setLength (int n) noexcept;
    /** The length setLength (n) gives: n held at 1 .. capacity - 1. */
    int lengthFor (int n) const noexcept;
    void setFeedback (float newFeedback) noexcept { feedback = newFeedback; }
    /** Zeroes the slots in use (the first `length`; no others are read before a length change). */
    void clear() noexcept;

    int getLength() const noexcept { return length; }
    int getCapacity() const noexcept { return capacity; }
    float getFeedback() const noexcept { return feedback; }

    /** One frame: advances, returns the delayed sample w and stores w x feedback + input. */
    float process (float input) noexcept
    {
        if (++position >= length)
            position = 0;
        float& slot = buffer[(size_t) position];
        const float w = slot;
        slot = w * feedback + input;
        return w;
    }

private:
    ZeroPageBuffer buffer;
    float feedback = 0.0f;
    int length = 1;
    int position = 0;
    int capacity = 2;
    float sampleRate;
};
} // namespace marvon
