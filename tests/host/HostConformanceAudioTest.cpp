// The host conformance suite, what comes out of the plug-in: clean output under random
// automation, non-finite and huge input and non-finite parameter values, double precision, and
// parameter flushes, calls without buses and calls without samples.
#include "HostConformanceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace harvelin::hosttest
{
namespace
{
TEST_F (HostConformance, OutputStaysCleanUnderRandomAutomation)
{
    for (const auto signal : { Signal::silence, Signal::noise, Signal::dc, Signal::fullScaleSquare })
    {
        SCOPED_TRACE (signalName (signal));
        plugin->prepareToPlay (defaultRate, defaultBlock);

        SignalSource source (signal);
        std::mt19937 random (1234u);
        juce::AudioBuffer<float> buffer (channels, 32);

        // Half a second in 32-sample steps, a few parameters moved before each.
        for (int block = 0; block < 750; ++block)
        {
            setRandomParameters (*plugin, random, 3);
            source.fill (buffer);
            process (*plugin, buffer);
            ASSERT_TRUE (outputIsClean (buffer, outputs)) << "block " << block;
        }

        // The tail after the signal stops decays cleanly too.
        SignalSource silence (Signal::silence);
        EXPECT_TRUE (run (*plugin, silence, defaultBlock, 200));
        plugin->releaseResources();
    }
}

TEST_F (HostConformance, NonFiniteInputGivesCleanOutput)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);

    SignalSource poisoned (Signal::nonFinite);
    EXPECT_TRUE (run (*plugin, poisoned, defaultBlock, 40));

    // Nothing is left poisoned: ordinary input afterwards gives ordinary output.
    SignalSource noise (Signal::noise);
    EXPECT_TRUE (run (*plugin, noise, defaultBlock, 40));

    // A block that is entirely infinite, then silence.
    juce::AudioBuffer<float> buffer (channels, defaultBlock);

    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), std::numeric_limits<float>::infinity(), defaultBlock);

    process (*plugin, buffer);
    EXPECT_TRUE (outputIsClean (buffer, outputs));

    SignalSource silence (Signal::silence);
    EXPECT_TRUE (run (*plugin, silence, defaultBlock, 40));
}

// A broken host may send parameter values that are not numbers: the output stays clean, and
// once ordinary values come back the plug-in works as before.
TEST_F (HostConformance, NonFiniteParameterValuesAreHarmless)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);
    SignalSource noise (Signal::noise);

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (std::to_string (bad));

        for (auto* parameter : plugin->getParameters())
            if (! isFrameworkProgramParameter (*parameter))
                parameter->setValueNotifyingHost (bad);

        EXPECT_TRUE (run (*plugin, noise, defaultBlock, 8));

        for (auto* parameter : plugin->getParameters())
            if (! isFrameworkProgramParameter (*parameter))
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

        EXPECT_TRUE (run (*plugin, noise, defaultBlock, 40));
        EXPECT_GT (stateOf (*plugin).getSize(), 0u);
    }
}

// Samples near the largest float (a host's uninitialised or damaged buffer) may give any output
// while they last, but they leave nothing behind: after a second of silence, ordinary input gives
// ordinary output again.
TEST_F (HostConformance, HugeFiniteInputLeavesNoLastingDamage)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);

    std::mt19937 random (17u);
    std::uniform_real_distribution<float> exponent (20.0f, 38.0f);
    juce::AudioBuffer<float> buffer (channels, defaultBlock);

    for (int block = 0; block < 4; ++block)
    {
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < defaultBlock; ++i)
                buffer.setSample (channel, i, ((i & 1) != 0 ? -3.0f : 3.0f) * std::pow (10.0f, exponent (random)));

        process (*plugin, buffer);
    }

    SignalSource silence (Signal::silence);
    SignalSource noise (Signal::noise);
    run (*plugin, silence, defaultBlock, (int) defaultRate / defaultBlock);
    EXPECT_TRUE (run (*plugin, noise, defaultBlock, 40));
}


TEST_F (HostConformance, ProcessesDoublePrecisionWhenOffered)
{
    if (! plugin->supportsDoublePrecisionProcessing())
        GTEST_SKIP() << "the plug-in processes single precision only";

    plugin->setProcessingPrecision (juce::AudioProcessor::doublePrecision);
    plugin->prepareToPlay (defaultRate, defaultBlock);

    SignalSource square (Signal::fullScaleSquare);
    juce::AudioBuffer<double> buffer (channels, defaultBlock);

    for (int block = 0; block < 20; ++block)
    {
        square.fill (buffer);
        process (*plugin, buffer);
        ASSERT_TRUE (outputIsClean (buffer, outputs)) << "block " << block;
    }
}

TEST_F (HostConformance, ParameterFlushNoBusesAndZeroSampleCallsAreHarmless)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);
    std::mt19937 random (3u);
    SignalSource noise (Signal::noise);
    EXPECT_TRUE (run (*plugin, noise, defaultBlock, 2));

    for (int round = 0; round < 8; ++round)
    {
        setRandomParameters (*plugin, random, 4);

        // A parameter flush: no buses, no samples (VST3 hosts send it between blocks); and no
        // buses with samples.
        processWithoutBuses (*plugin, 0);
        processWithoutBuses (*plugin, defaultBlock);

        // A buffer with no channels, with and without samples. The framework's VST3 host hands
        // the plug-in its buses' channel pointers from the buffer whatever its size, so only
        // the VST2 host (which pads missing channels itself) is given one.
        if (pluginUnderTest().format == PluginFormat::vst2)
        {
            juce::AudioBuffer<float> noChannels (0, defaultBlock);
            process (*plugin, noChannels);
            juce::AudioBuffer<float> nothing (0, 0);
            process (*plugin, nothing);
        }

        // All channels, zero samples.
        juce::AudioBuffer<float> storage (channels, 1);
        juce::AudioBuffer<float> noSamples (storage.getArrayOfWritePointers(), channels, 0);
        process (*plugin, noSamples);

        EXPECT_TRUE (run (*plugin, noise, defaultBlock, 2));
    }
}
} // namespace
} // namespace harvelin::hosttest
