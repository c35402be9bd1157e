#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace tobrak
{
/** One frame of display samples handed from the audio thread to the editor.

    The audio thread pushes one value per sample. The values are windowed with sin(sin(pi n / 1024))
    and resampled to a 44100 Hz frame rate, so that a frame always spans 1024 positions at that rate
    and the editor's spectrum bins do not move with the host rate.

    Three buffers form a lock-free triple buffer: the audio thread writes its back buffer, and on
    completing a frame swaps it with the shared middle buffer and marks that fresh; the editor swaps
    a fresh middle buffer with its front buffer and reads that. Neither side ever touches a buffer
    the other is using, the editor always gets the newest complete frame, and every frame it gets is
    whole. `latchedPeak` is the peak |x| of the last completed frame.
*/
class DisplayRing
{
public:
    static constexpr int size = 1024;

    DisplayRing();

    /** Message thread, audio stopped. Frames advance by 44100 / rate positions per sample (one per
        sample at 44100 Hz and below). */
    void setSampleRate (double sampleRate) noexcept;

    /** Audio thread: one display sample. */
    void push (float x) noexcept
    {
        const float magnitude = x < 0.0f ? -x : x;
        if (magnitude > peak)
            peak = magnitude;

        buffers[back][(size_t) count] = x * window[(size_t) count];

        accumulator -= decimationStep;
        if (accumulator < 0.0f)
        {
            ++count;
            accumulator += 1.0f;
        }

        if (count == size)
            completeFrame();
    }

    /** Editor (one thread): copies the newest complete frame (`size` floats) into destination and
        returns true, or returns false and copies nothing when no new frame is ready. */
    bool takeFrame (float* destination) noexcept;

    /** Editor: whether a new frame is waiting. */
    bool isReady() const noexcept { return (middle.load (std::memory_order_relaxed) & freshFlag) != 0; }

    /** Peak |x| of the last completed frame. */
    float getLatchedPeak() const noexcept { return latchedPeak.load (std::memory_order_relaxed); }

    /** Audio thread state, for tests: write position within the frame. */
    int getCount() const noexcept { return count; }

    /** The window value of frame position n: sin(sin(n * pi / 1024)). */
    float getWindow (int n) const noexcept { return window[(size_t) n]; }

private:
    void completeFrame() noexcept;

    static constexpr std::uint8_t freshFlag = 4;  // set in `middle` when it holds an untaken frame

    std::array<std::unique_ptr<float[]>, 3> buffers;
    std::unique_ptr<float[]> windowStorage;
    float* window = nullptr;

    std::uint8_t back = 0;                     // audio thread's buffer
    std::atomic<std::uint8_t> middle { 1 };    // shared buffer index, with freshFlag
    std::uint8_t front = 2;                    // editor's buffer
    std::atomic<float> latchedPeak { 0.0f };

    int count = 0;                 // write position within the frame, 0..size-1
    float peak = 0.0f;             // running maximum of |x| over the current frame
    float decimationStep = 1.0f;   // frame positions per sample: 44100 / rate, at most 1
    float accumulator = 0.0f;      // fractional position between frame positions
};
} // namespace tobrak
