#pragma once

#include <juce_core/juce_core.h>

namespace ostrel
{
/** The stutter stage: a long stereo ring buffer that always records and plays back at a read
    delay that glides towards the one asked for (one-pole smoothing, about 1000 samples), so a
    drawn glitch envelope replays the recent past without clicks.

    3,200,000 frames are allocated (zeroed lazily by the system) at construction; a read delay
    is limited to the buffer, so any rate up to 384 kHz holds the longest glitch of 0.5 s.
*/
class GlitchBuffer
{
public:
    static constexpr int capacity = 3200000; // stereo frames

    GlitchBuffer();

    void setSampleRate (float newSampleRate) noexcept;

    /** Records (left, right) and replaces it by the frame from delaySeconds ago (smoothed). */
    void process (float& left, float& right, double delaySeconds) noexcept
    {
        frames[2 * writeIndex] = left;
        frames[2 * writeIndex + 1] = right;

        smoothedDelay += (delaySeconds - smoothedDelay) * 0.001;

        double delayFrames = static_cast<double> (sampleRate) * smoothedDelay;
        if (! (delayFrames >= 0.0))
            delayFrames = 0.0;
        else if (delayFrames > static_cast<double> (capacity - 1))
            delayFrames = static_cast<double> (capacity - 1);

        int readIndex = writeIndex - static_cast<int> (delayFrames);
        if (readIndex < 0)
            readIndex += capacity;

        writeIndex = writeIndex + 1 == capacity ? 0 : writeIndex + 1;

        left = frames[2 * readIndex];
        right = frames[2 * readIndex + 1];
    }

    double getSmoothedDelay() const noexcept { return smoothedDelay; }

private:
    juce::HeapBlock<float> frames; // interleaved left, right
    int writeIndex = 0;
    float sampleRate = 44100.0f;
    double smoothedDelay = 0.0; // seconds
};
} // namespace ostrel
