#pragma once

// Small signals and a processor fixture for Lumeno's tests.

#include "LumenoAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>
#include <UniqueTemporaryFolder.h>

#include <cmath>
#include <random>
#include <vector>

namespace lumeno::test
{
using Channel = std::vector<float>;
using Channels = std::vector<Channel>;

inline Channel sine (int length, double frequency, double sampleRate, double amplitude, int startOffset = 0)
{
    Channel out ((size_t) length);
    for (int i = 0; i < length; ++i)
        out[(size_t) i] = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (i + startOffset) / sampleRate));
    return out;
}

/** A kick-like hit: a 400 Hz tone with a 30 ms exponential decay, after `delay` silent samples. */
inline Channel kickBurst (int length, int delay, double sampleRate, double amplitude = 0.9)
{
    Channel out ((size_t) length, 0.0f);
    for (int i = delay; i < length; ++i)
    {
        const double t = (i - delay) / sampleRate;
        out[(size_t) i] = (float) (amplitude * std::exp (-t / 0.03) * std::sin (2.0 * juce::MathConstants<double>::pi * 400.0 * t));
    }
    return out;
}

inline Channel noise (int length, float peak, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-peak, peak);
    Channel out ((size_t) length);
    for (auto& x : out)
        x = distribution (generator);
    return out;
}

/** A fresh folder of the test's own below the system's temporary folder, removed at the end of
    the test. */
struct TemporaryFolder
{
    TemporaryFolder() : folder (harvelin::testing::createUniqueTemporaryFolder ("lumeno-test")) {}
    ~TemporaryFolder()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

    juce::File folder;
};

/** A processor on a preset folder of the test's own, driven as a host drives it. */
struct ProcessorFixture
{
    explicit ProcessorFixture (const juce::File& presetFolder) : processor (presetFolder) {}

    void prepare (double rate, int block)
    {
        sampleRate = rate;
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    void set (int index, float normalised) { processor.getParameterAt (index).setValueNotifyingHost (normalised); }

    void setReal (int index, float real)
    {
        auto& parameter = processor.getParameterAt (index);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (real));
    }

    /** Processes the channels in blocks of blockSize; returns the output. */
    Channels process (const Channels& input, int blockSize)
    {
        const int numChannels = (int) input.size();
        const int length = (int) input[0].size();
        Channels output = input;
        juce::MidiBuffer midi;
        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min (blockSize, length - start);
            std::vector<float*> pointers;
            for (int c = 0; c < numChannels; ++c)
                pointers.push_back (output[(size_t) c].data() + start);
            juce::AudioBuffer<float> buffer (pointers.data(), numChannels, n);
            processor.processBlock (buffer, midi);
        }
        return output;
    }

    LumenoAudioProcessor processor;
    double sampleRate = 0.0;
};
} // namespace lumeno::test
