#pragma once

#include <atomic>

namespace lumeno
{
/** A peak holder that crosses from the audio thread to the editor: it holds the largest value
    written since the reader last took it. The writer stores a larger value with an exchange; the
    reader takes the maximum and starts a new period in one exchange with 0. (A reset that lands
    between the writer's load and its exchange can be overwritten by the new maximum; the next
    read then reports it.)
*/
class MeterPeak
{
public:
    /** Writer: keeps value when it is greater than the held one. */
    void update (float value) noexcept
    {
        if (value > held.load (std::memory_order_relaxed))
            held.exchange (value, std::memory_order_relaxed);
    }

    /** Reader: the maximum since the previous read; the holder restarts at 0. */
    float readAndReset() noexcept { return held.exchange (0.0f, std::memory_order_relaxed); }

    /** The held value without resetting it. */
    float peek() const noexcept { return held.load (std::memory_order_relaxed); }

private:
    std::atomic<float> held { 0.0f };
};
} // namespace lumeno
