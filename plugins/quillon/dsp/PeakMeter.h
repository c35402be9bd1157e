#pragma once

#include <atomic>
#include <cmath>

namespace quillon
{
/** The output peaks of the two channels, handed from the audio thread to the editor's timer.

    The audio thread raises peak[c] to the block's largest magnitude and marks it unread. The
    timer takes a fresh peak once (marking it read and clearing it) and otherwise sees the held
    value. Both sides use relaxed atomics and no lock; a race loses at most one peak, which only
    shows as one missed meter update.
*/
struct PeakMeter
{
    /** Audio thread, after a block: the largest |x| of each processed channel. */
    void update (const float* const* channels, int numChannels, int numSamples) noexcept
    {
        for (int c = 0; c < numChannels && c < 2; ++c)
        {
            float blockPeak = peak[c].load (std::memory_order_relaxed);
            for (int i = 0; i < numSamples; ++i)
            {
                const float magnitude = std::fabs (channels[c][i]);
                blockPeak = magnitude > blockPeak ? magnitude : blockPeak;
            }
            peak[c].store (blockPeak, std::memory_order_relaxed);
            readByEditor[c].store (false, std::memory_order_relaxed);
        }
    }

    /** Editor timer: a fresh peak is taken and cleared; an already-read one is returned as held. */
    float readPeak (int channel) noexcept
    {
        const int c = channel & 1;
        if (! readByEditor[c].load (std::memory_order_relaxed))
        {
            readByEditor[c].store (true, std::memory_order_relaxed);
            const float value = peak[c].load (std::memory_order_relaxed);
            peak[c].store (0.0f, std::memory_order_relaxed);
            return value;
        }
        return peak[c].load (std::memory_order_relaxed);
    }

    void reset() noexcept
    {
        peak[0].store (0.0f, std::memory_order_relaxed);
        peak[1].store (0.0f, std::memory_order_relaxed);
    }

    std::atomic<bool> readByEditor[2] { false, false };
    std::atomic<float> peak[2] { 0.0f, 0.0f };
};
} // namespace quillon
