/*
 * Collects samples in buffer 0 and copies each completed block into a ring slot for the reader. A
 * full block is handed over only when the next sample arrives, so the newest complete block waits
 * in buffer 0 until then. Nothing can be pulled before reset has run.
 */
#include "dsp/UIBlockFifo.h"

#include <algorithm>
#include <cstring>

namespace lumeno
{
UIBlockFifo::UIBlockFifo()
    : storage (static_cast<size_t> (numBuffers) * maxBlockLength, 0.0f)
{
}

void UIBlockFifo::reset (int newBlockLength)
{
    const std::lock_guard<std::mutex> lock (readerLock);
    ready.store (false, std::memory_order_release);
    blockLength.store (juce::jlimit (0, maxBlockLength, newBlockLength), std::memory_order_relaxed);
    std::fill (storage.begin(), storage.end(), 0.0f);
    writePosition = 0;
    slots.reset();
    ready.store (true, std::memory_order_release);
}

void UIBlockFifo::completeBlock (int n) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    slots.prepareToWrite (1, start1, size1, start2, size2);
    const int granted = size1 + size2;
    if (granted > 0)
    {
        // Slot indices count from 0 while buffer 0 is the one being filled, so slot 0 lives in
        // buffer 1.
        const int slot = (size1 > 0 ? start1 : start2) + 1;
        std::memcpy (bufferAt (slot), storage.data(), static_cast<size_t> (n) * sizeof (float));
    }
    slots.finishedWrite (granted);
}

void UIBlockFifo::push (const float* samples, int count, int n) noexcept
{
    if (n <= 0 || n > maxBlockLength)
        return;

    while (count > 0)
    {
        if (writePosition >= n)
        {
            completeBlock (n);
            writePosition = 0;
        }
        // With n = 4, writePosition 3 and count 6, the runs are 1, 4 and 1.
        const int run = std::min (count, n - writePosition);
        std::memcpy (storage.data() + writePosition, samples, static_cast<size_t> (run) * sizeof (float));
        writePosition += run;
        samples += run;
        count -= run;
    }
}

int UIBlockFifo::pull (float* destination, int destinationSize)
{
    return pull ([&] (const float* samples, int length) {
        if (destination != nullptr && destinationSize > 0)
            std::memcpy (destination, samples, static_cast<size_t> (std::min (length, destinationSize)) * sizeof (float));
    });
}
} // namespace lumeno
