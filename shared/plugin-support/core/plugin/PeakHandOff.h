#pragma once

// A level that crosses from the audio thread to the editor: the audio thread raises it once per
// block (or per stretch it processes), the editor's timer reads it. Lock-free, on relaxed atomics
// (only display data depends on it). A raise that lands between a read and its reset can be
// overwritten by the reset or carry an already-read value into the next period: one meter frame
// shows a little less or a little more, never anything that was not played.
//
// Free of the framework, so that engines can own their meters. Namespace: harvelin::plugin.

#include <atomic>
#include <cmath>

namespace harvelin::plugin
{
/** What a read of a PeakHandOff gives. */
enum class PeakRead
{
    /** The largest value raised since the previous read, and the holder starts again from its
        floor: a read with no raise in between gives the floor. */
    takeAndReset,
    /** The same after at least one raise (or set) since the previous read; with none in between
        the previous reading again, so that meters hold still while the host does not process. */
    holdWhileIdle
};

/** One peak value handed from the audio thread to the editor, read with the given policy. The
    floor is the value of a holder that has seen nothing (0, or a product's meter floor). */
template <PeakRead readPolicy>
class PeakHandOff
{
public:
    explicit PeakHandOff (float floorValue = 0.0f) noexcept
        : floor (floorValue), held (floorValue), lastReading (floorValue)
    {
    }

    PeakHandOff (const PeakHandOff&) = delete;
    PeakHandOff& operator= (const PeakHandOff&) = delete;

    //==============================================================================
    // Audio thread.

    /** Keeps value when it is greater than the held one. */
    void raise (float value) noexcept
    {
        if (value > held.load (std::memory_order_relaxed))
            held.store (value, std::memory_order_relaxed);
        markFresh();
    }

    /** Raises the holder to the largest magnitude of numSamples samples. */
    void raiseToPeakOf (const float* samples, int numSamples) noexcept
    {
        float peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            const float magnitude = std::fabs (samples[i]);
            peak = magnitude > peak ? magnitude : peak;
        }
        raise (peak);
    }

    /** Replaces the held value, larger or not (a meter whose source stopped, such as a gain
        reduction that is bypassed). */
    void set (float value) noexcept
    {
        held.store (value, std::memory_order_relaxed);
        markFresh();
    }

    //==============================================================================
    // Editor (or whoever shows the level).

    /** The reading, by the policy of this holder. */
    float read() noexcept
    {
        if constexpr (readPolicy == PeakRead::takeAndReset)
        {
            return held.exchange (floor, std::memory_order_relaxed);
        }
        else
        {
            if (fresh.exchange (false, std::memory_order_acquire))
                lastReading.store (held.exchange (floor, std::memory_order_relaxed), std::memory_order_relaxed);
            return lastReading.load (std::memory_order_relaxed);
        }
    }

    /** The held value, without reading it (nothing is reset). */
    float peek() const noexcept { return held.load (std::memory_order_relaxed); }

    /** Back to the state of a new holder: the floor everywhere (and, holding while idle, a
        first read that takes the floor). */
    void reset() noexcept
    {
        held.store (floor, std::memory_order_relaxed);
        lastReading.store (floor, std::memory_order_relaxed);
        fresh.store (true, std::memory_order_relaxed);
    }

private:
    void markFresh() noexcept
    {
        if constexpr (readPolicy == PeakRead::holdWhileIdle)
            fresh.store (true, std::memory_order_release);
    }

    const float floor;
    std::atomic<float> held;
    std::atomic<float> lastReading; // holdWhileIdle: the reading given while nothing was raised
    std::atomic<bool> fresh { true };
};

/** A holder whose every read takes the peak since the previous one. */
using TakenPeak = PeakHandOff<PeakRead::takeAndReset>;
/** A holder whose reads repeat the last reading while nothing is raised. */
using HeldPeak = PeakHandOff<PeakRead::holdWhileIdle>;
} // namespace harvelin::plugin
