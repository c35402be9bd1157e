#pragma once

#include <array>
#include <atomic>

namespace ostrel
{
/** One user-drawn envelope: 736 points spread evenly over one cycle, each normalised 0..1.

    Read with linear interpolation that wraps from the last point back to the first, so a cycle
    joins its start without a step. Every writer (the envelope editor, the state reader, a page
    reset) holds the processor's callback lock, so the audio thread never sees half an edit; the
    dirty flag tells the editor's timer that the drawing is out of date.
*/
class EnvelopeTable
{
public:
    static constexpr int size = 736;

    explicit EnvelopeTable (float initialValue = 0.0f) noexcept;

    /** The envelope at cycle position x (0..1). A position at or beyond 1, below 0 or NaN gives
        the first point. */
    float valueAt (double x) const noexcept;

    /** Sets the point nearest to x (0..1) to value, limited to 0..1. */
    void setPoint (double x, float value) noexcept;

    /** Adds delta to the point nearest to x (0..1); the result is limited to 0..1. */
    void addToPoint (double x, float delta) noexcept;

    /** Sets every point to value, limited to 0..1. */
    void fill (float value) noexcept;

    /** Direct point access by index 0..735 (indices outside are ignored / give 0). */
    float getPoint (int index) const noexcept;
    void setPointAt (int index, float value) noexcept;

    const float* data() const noexcept { return values.data(); }
    /** Replaces all 736 points (each limited to 0..1) and marks the table dirty. */
    void assign (const float* newValues) noexcept;

    bool isDirty() const noexcept { return dirty.load (std::memory_order_relaxed); }
    /** Clears the dirty flag and tells whether it was set. */
    bool takeDirty() noexcept { return dirty.exchange (false, std::memory_order_relaxed); }
    void markDirty() noexcept { dirty.store (true, std::memory_order_relaxed); }

private:
    static int nearestIndex (double x) noexcept;
    static float limit (float value) noexcept;

    std::array<float, size> values {};
    std::atomic<bool> dirty { false };
};
} // namespace ostrel
