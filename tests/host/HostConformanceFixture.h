#pragma once

// What the cases of the host conformance suite share: continuous test signals, the check of every
// output block, parameter and state helpers, and the fixture, one instance of the plug-in under
// test as a host loads it. The plug-in comes from the command line (see HostMain.cpp); every audio
// callback runs inside the real-time bracket.

#include "PluginHost.h"
#include "RealtimeBracket.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace harvelin::hosttest
{
//==============================================================================
// Signals and output checks

enum class Signal
{
    silence,
    noise,
    dc,
    fullScaleSquare,
    nonFinite
};

const char* signalName (Signal signal);

// Fills the input channels block after block with one continuous test signal.
class SignalSource
{
public:
    explicit SignalSource (Signal kindToMake) : kind (kindToMake) {}

    template <typename Sample>
    void fill (juce::AudioBuffer<Sample>& buffer)
    {
        std::uniform_real_distribution<double> uniform (-1.0, 1.0);

        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                buffer.setSample (channel, i, (Sample) next (uniform, channel));
        }
    }

private:
    template <typename Distribution>
    double next (Distribution& uniform, int channel)
    {
        switch (kind)
        {
            case Signal::silence:
                return 0.0;
            case Signal::noise:
                return 0.5 * uniform (random);
            case Signal::dc:
                return 0.5;
            case Signal::fullScaleSquare:
                return ((position / 50) % 2 == 0) ? 1.0 : -1.0;   // 480 Hz at 48 kHz
            case Signal::nonFinite:
            {
                // Mostly noise, with every kind of non-finite value at irregular places.
                const auto phase = (position * 7 + channel * 3) % 97;

                if (phase == 0)  return std::numeric_limits<double>::quiet_NaN();
                if (phase == 31) return std::numeric_limits<double>::infinity();
                if (phase == 62) return -std::numeric_limits<double>::infinity();
                return 0.5 * uniform (random);
            }
        }

        return 0.0;
    }

    Signal kind;
    std::mt19937 random { 20240611u };
    juce::int64 position = 0;
};

bool isSubnormal (float value);
bool isSubnormal (double value);

// The output never holds NaN, infinity or subnormal numbers.
template <typename Sample>
::testing::AssertionResult outputIsClean (const juce::AudioBuffer<Sample>& buffer, int numOutputChannels)
{
    const auto channels = juce::jmin (numOutputChannels, buffer.getNumChannels());

    for (int channel = 0; channel < channels; ++channel)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto value = buffer.getSample (channel, i);

            if (! std::isfinite (value))
                return ::testing::AssertionFailure() << "non-finite output " << value << " at channel " << channel << ", sample " << i;

            if (isSubnormal (value))
                return ::testing::AssertionFailure() << "subnormal output " << value << " at channel " << channel << ", sample " << i;
        }
    }

    return ::testing::AssertionSuccess();
}

int bufferChannels (const juce::AudioProcessor& processor);

//==============================================================================
// Parameter and state helpers

void setRandomParameters (juce::AudioProcessor& processor, std::mt19937& random, int count);

// Gives every parameter a random value, except the bypass, the framework's program switch
// (which would overwrite the others with a program's values) and the parameters the product's
// states leave alone by design.
void setAllParametersRandomly (juce::AudioProcessor& processor, std::mt19937& random);

// Puts the parameters that states leave alone back to their defaults, where the state cases
// keep them.
void resetUnrestoredParameters (juce::AudioProcessor& processor);

juce::MemoryBlock stateOf (juce::AudioProcessor& processor);

// Hosted parameter values reach the plug-in with the next audio callback (VST3), and its
// answers (latency, parameter echoes) come back on the message thread.
void settle (juce::AudioPluginInstance& instance, int blockSize = 64);

//==============================================================================
// The fixture: one instance of the plug-in under test, prepared at 48 kHz for 512 samples.

constexpr double defaultRate = 48000.0;
constexpr int defaultBlock = 512;

class HostConformance : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static std::unique_ptr<juce::AudioPluginInstance> load (double rate = defaultRate, int block = defaultBlock);

    // Processes `numBlocks` blocks of `blockSize` samples of `source`, checking every output block.
    ::testing::AssertionResult run (juce::AudioPluginInstance& instance, SignalSource& source, int blockSize, int numBlocks);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    int channels = 0;
    int outputs = 0;
};
} // namespace harvelin::hosttest
