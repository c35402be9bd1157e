// The host conformance suite, timing: a bypassed plug-in passes its input delayed by the latency
// it reports, and the reported latency is steady and the same for equal settings.
#include "HostConformanceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace harvelin::hosttest
{
namespace
{
// A bypassed plug-in passes its input delayed by exactly the latency it reports, so that the
// host's delay compensation keeps a bypassed track in time with the others; leaving the bypass
// gives clean output at once.
TEST_F (HostConformance, HostBypassPassesTheInputDelayedByTheLatency)
{
    auto* bypass = plugin->getBypassParameter();

    if (bypass == nullptr)
        GTEST_SKIP() << "the host shows no bypass parameter for this plug-in";

    plugin->prepareToPlay (defaultRate, defaultBlock);
    bypass->setValueNotifyingHost (1.0f);
    settle (*plugin);

    const auto latency = plugin->getLatencySamples();
    const auto compared = juce::jmin (plugin->getTotalNumInputChannels(), outputs);
    ASSERT_GT (compared, 0);

    // Silence through any fade into the bypass and through the whole delay, so that the input
    // before the noise below counts as silence.
    SignalSource silence (Signal::silence);
    EXPECT_TRUE (run (*plugin, silence, defaultBlock, 8 + latency / defaultBlock));

    const auto length = latency + 8 * defaultBlock;
    juce::AudioBuffer<float> input (channels, length), output (channels, length);
    SignalSource noise (Signal::noise);
    noise.fill (input);

    juce::AudioBuffer<float> block (channels, defaultBlock);

    for (int start = 0; start < length; start += defaultBlock)
    {
        const auto count = juce::jmin (defaultBlock, length - start);
        juce::AudioBuffer<float> part (block.getArrayOfWritePointers(), channels, count);

        for (int channel = 0; channel < channels; ++channel)
            part.copyFrom (channel, 0, input, channel, start, count);

        process (*plugin, part);

        for (int channel = 0; channel < channels; ++channel)
            output.copyFrom (channel, start, part, channel, 0, count);
    }

    for (int channel = 0; channel < compared; ++channel)
    {
        if (pluginUnderTest().bypassIsAllPass)
        {
            // The all-pass keeps the level of broadband noise (its phase is its own).
            // Over the same stretch of input, apart from the filters' few milliseconds of delay.
            const auto start = 2 * defaultBlock;
            const auto window = length - latency - start;
            const auto inputLevel = input.getRMSLevel (channel, start, window);
            const auto outputLevel = output.getRMSLevel (channel, latency + start, window);
            EXPECT_NEAR (juce::Decibels::gainToDecibels (outputLevel / inputLevel), 0.0f, 0.5f) << "channel " << channel;
            continue;
        }

        float worst = 0.0f;
        int worstAt = -1;

        for (int i = 0; i < length; ++i)
        {
            const auto expected = i >= latency ? input.getSample (channel, i - latency) : 0.0f;
            const auto error = std::abs (output.getSample (channel, i) - expected);

            if (error > worst)
            {
                worst = error;
                worstAt = i;
            }
        }

        EXPECT_LE (worst, 1.0e-6f) << "channel " << channel << ": bypassed output differs from the input delayed by "
                                   << latency << " samples by " << worst << " at sample " << worstAt;
    }

    bypass->setValueNotifyingHost (0.0f);
    settle (*plugin);
    EXPECT_TRUE (run (*plugin, noise, defaultBlock, 8));
}

TEST_F (HostConformance, ReportedLatencyIsConsistent)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE ("sample rate " + std::to_string (rate));
        plugin->prepareToPlay (rate, defaultBlock);
        settle (*plugin);

        const auto latency = plugin->getLatencySamples();
        EXPECT_GE (latency, 0);
        EXPECT_LT (latency, (int) rate) << "more than a second of latency";

        // Steady while nothing changes.
        SignalSource noise (Signal::noise);
        EXPECT_TRUE (run (*plugin, noise, defaultBlock, 8));
        pumpMessages (20);
        EXPECT_EQ (plugin->getLatencySamples(), latency);

        // Another instance with the same settings reports the same; so does one given a random
        // setting through the state.
        std::mt19937 random (11u);
        setAllParametersRandomly (*plugin, random);
        settle (*plugin);

        auto other = load (rate, defaultBlock);
        ASSERT_NE (other, nullptr);
        other->prepareToPlay (rate, defaultBlock);
        const auto state = stateOf (*plugin);
        other->setStateInformation (state.getData(), (int) state.getSize());
        settle (*other);

        // A plug-in may hand a latency change to the host from its own message thread, a timer
        // period or more after the block that found it, and later still on a loaded machine.
        // So the two must come to agree and then stay agreed while both go on processing.
        const auto agreeForAWhile = [&]
        {
            int agreedRounds = 0;
            const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;

            while (agreedRounds < 10 && juce::Time::getMillisecondCounterHiRes() < deadline)
            {
                settle (*plugin);
                settle (*other);
                agreedRounds = plugin->getLatencySamples() == other->getLatencySamples() ? agreedRounds + 1 : 0;
            }

            return agreedRounds >= 10;
        };

        EXPECT_TRUE (agreeForAWhile());
        EXPECT_EQ (other->getLatencySamples(), plugin->getLatencySamples());
        EXPECT_GE (plugin->getLatencySamples(), 0);

        plugin->releaseResources();
    }
}
} // namespace
} // namespace harvelin::hosttest
