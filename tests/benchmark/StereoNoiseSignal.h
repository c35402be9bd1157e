#pragma once

// The input of the products' processBlock benchmarks: a block of seeded noise and a working
// buffer that each iteration refills from it, so every block processes the same input.

#include "AudioBenchmark.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace harvelin::benchmarking
{
struct StereoNoiseSignal
{
    static constexpr int numChannels = 2;

    explicit StereoNoiseSignal (int blockSize)
        : input (numChannels, blockSize), work (numChannels, blockSize)
    {
        fillNoise (input.getArrayOfWritePointers(), numChannels, blockSize, 0.5f);
    }

    /** Copies the noise into the working buffer. */
    void refill()
    {
        for (int c = 0; c < numChannels; ++c)
            work.copyFrom (c, 0, input, c, 0, input.getNumSamples());
    }

    juce::AudioBuffer<float> input, work;
};
} // namespace harvelin::benchmarking
