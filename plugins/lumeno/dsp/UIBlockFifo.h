#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace lumeno
{
/** Hands fixed-length blocks of the input signal from the audio thread to the editor's spectrum
    display: buffer 0 is the block being filled; when it is full it is copied into a free slot of
    a ring of 30 (at most 29 ready at once) and the filling starts over. With the ring full the
    completed block is dropped: pushing never waits and never overwrites a ready block.

    Memory: the 31 buffers of maxBlockLength floats are allocated once, at construction; reset
    only changes the block length and clears them.

    Threads: one writer (push, audio thread), one reader (pull and getNumReady, message thread),
    synchronised by the slot indices alone. reset runs while no block is processed
    (prepareToPlay); it and pull are serialised by the reader lock, which the audio thread never
    takes, so no block is being copied while the buffers are cleared.
*/
class UIBlockFifo
{
public:
    static constexpr int capacity = 30;       // ring slots
    static constexpr int numBuffers = 31;     // buffer 0 plus the slots
    static constexpr int maxBlockLength = 4096;

    UIBlockFifo();

    /** Sets the block length (clamped to 0..maxBlockLength), clears every buffer and the slot
        indices, and starts filling at 0. */
    void reset (int blockLength);

    /** Appends one sample. n is the block length the caller read at the start of its audio
        block; a length of 0 (or one that no buffer can hold) stores nothing. */
    void push (float sample, int n) noexcept
    {
        if (n <= 0 || n > maxBlockLength)
            return;

        if (writePosition >= n)
        {
            completeBlock (n);
            writePosition = 0;
        }
        storage[static_cast<size_t> (writePosition)] = sample;
        ++writePosition;
    }

    /** count samples of push in a row (the same blocks, copied in runs). */
    void push (const float* samples, int count, int n) noexcept;

    /** Blocks ready for the reader. */
    int getNumReady() const noexcept { return slots.getNumReady(); }

    /** Gives the oldest ready block to consume (const float* samples, int length) and then frees
        its slot; returns the length, or 0 with consume not called when no block is ready or the
        fifo was never reset. */
    template <typename Consumer>
    int pull (Consumer&& consume)
    {
        const std::lock_guard<std::mutex> lock (readerLock);
        if (! ready.load (std::memory_order_acquire))
            return 0;

        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        slots.prepareToRead (1, start1, size1, start2, size2);
        const int got = size1 + size2;
        if (got == 0)
            return 0;

        const int length = blockLength.load (std::memory_order_relaxed);
        consume (static_cast<const float*> (bufferAt ((size1 > 0 ? start1 : start2) + 1)), length);
        slots.finishedRead (got);
        return length;
    }

    /** The oldest ready block copied into destination (at most destinationSize samples); returns
        the block's length, 0 when none is ready. */
    int pull (float* destination, int destinationSize);

    int getBlockLength() const noexcept { return blockLength.load (std::memory_order_relaxed); }
    int getCapacity() const noexcept { return capacity; }
    bool isReady() const noexcept { return ready.load (std::memory_order_acquire); }

private:
    float* bufferAt (int index) noexcept { return storage.data() + static_cast<size_t> (index) * maxBlockLength; }
    void completeBlock (int n) noexcept;

    int writePosition = 0;
    std::atomic<bool> ready { false };
    std::atomic<int> blockLength { 0 };
    std::vector<float> storage; // numBuffers * maxBlockLength
    juce::AbstractFifo slots { capacity };
    std::mutex readerLock;
};
} // namespace lumeno
