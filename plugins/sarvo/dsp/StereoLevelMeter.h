#pragma once

#include <array>
#include <atomic>
#include <cmath>

namespace sarvo
{
/** The output peak record shared by the audio thread and the editor's timer.

    The audio thread raises `peak` per channel (the largest magnitude since the last read) once
    per block and then sets the new-data flag. A read (message thread) latches the peaks when the
    flag is set, resets them to the floor 1e-5 and clears the flag, then reports the latched
    values in dB; when no block ran since the last read it reports the previous latched values
    again, so the meters hold still while the host does not process.

    Every field is a relaxed atomic: only display data depends on them, and an update that
    crosses a read changes one meter frame at most.
*/
class StereoLevelMeter
{
public:
    static constexpr float floor = 1.0e-5f;

    /** Audio thread, once per block: merges the block's peaks (linear magnitudes) and flags new
        data. */
    void addBlockPeaks (float left, float right) noexcept
    {
        raise (peak[0], left);
        raise (peak[1], right);
        newData.store (true, std::memory_order_release);
    }

    /** Message thread: the latch-and-reset step, then 20 * log10 of the latched peaks
        (-100 dB at the floor). */
    std::array<float, 2> read() noexcept
    {
        if (newData.exchange (false, std::memory_order_acquire))
            for (size_t lane = 0; lane < 2; ++lane)
                latched[lane].store (peak[lane].exchange (floor, std::memory_order_relaxed), std::memory_order_relaxed);

        return { toDb (latched[0].load (std::memory_order_relaxed)),
                 toDb (latched[1].load (std::memory_order_relaxed)) };
    }

    bool hasNewData() const noexcept { return newData.load (std::memory_order_relaxed); }
    float getPeak (int lane) const noexcept { return peak[(size_t) (lane & 1)].load (std::memory_order_relaxed); }
    float getLatched (int lane) const noexcept { return latched[(size_t) (lane & 1)].load (std::memory_order_relaxed); }

    /** Back to the construction state: floors everywhere, flag set. */
    void reset() noexcept
    {
        for (size_t lane = 0; lane < 2; ++lane)
        {
            peak[lane].store (floor, std::memory_order_relaxed);
            latched[lane].store (floor, std::memory_order_relaxed);
        }
        newData.store (true, std::memory_order_relaxed);
    }

private:
    static void raise (std::atomic<float>& field, float value) noexcept
    {
        if (value > field.load (std::memory_order_relaxed))
            field.store (value, std::memory_order_relaxed);
    }

    static float toDb (float gain) noexcept { return 20.0f * std::log10 (gain); }

    std::array<std::atomic<float>, 2> peak { floor, floor };
    std::array<std::atomic<float>, 2> latched { floor, floor };
    std::atomic<bool> newData { true };
};
} // namespace sarvo
