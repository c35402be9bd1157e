// The host conformance suite, the plug-in as a host loads and sets it up: parameter ids and
// programs, creating and destroying instances, every rate and block size, preparing again, and
// every mono or stereo main layout it accepts.
#include "HostConformanceFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace harvelin::hosttest
{
namespace
{
TEST_F (HostConformance, ParametersHaveUniqueIdsThatStayStable)
{
    const auto describe = [] (juce::AudioProcessor& processor)
    {
        juce::StringArray description;

        for (auto* parameter : processor.getParameters())
            description.add (parameterIdentifier (*parameter) + "=" + parameter->getName (128));

        return description;
    };

    const auto& parameters = plugin->getParameters();
    std::set<juce::String> ids;

    for (auto* parameter : parameters)
    {
        const auto id = parameterIdentifier (*parameter);
        EXPECT_TRUE (ids.insert (id).second) << "parameter id " << id << " is used twice";
        EXPECT_FALSE (parameter->getName (128).isEmpty()) << "parameter " << id << " has no name";

        const auto value = parameter->getValue();
        EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "parameter " << id << " reports " << value;
    }

    const auto first = describe (*plugin);

    // The same ids in the same order in a second instance, and after a state round trip.
    auto second = load();
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (describe (*second), first);

    const auto state = stateOf (*plugin);
    second->setStateInformation (state.getData(), (int) state.getSize());
    pumpMessages (20);
    EXPECT_EQ (describe (*second), first);
}

TEST_F (HostConformance, EveryProgramHasAName)
{
    // A VST3 plug-in with a single program shows no program list (the host reports none); a
    // VST2 plug-in always reports at least one.
    const auto numPrograms = plugin->getNumPrograms();

    if (pluginUnderTest().format == PluginFormat::vst2)
    {
        ASSERT_GE (numPrograms, 1);
    }

    for (int program = 0; program < numPrograms; ++program)
        EXPECT_FALSE (plugin->getProgramName (program).trim().isEmpty()) << "program " << program << " has no name";
}

TEST_F (HostConformance, EveryProgramProcessesCleanly)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);
    SignalSource square (Signal::fullScaleSquare);

    for (int program = 0; program < plugin->getNumPrograms(); ++program)
    {
        SCOPED_TRACE ("program " + std::to_string (program));
        plugin->setCurrentProgram (program);
        settle (*plugin);
        EXPECT_TRUE (run (*plugin, square, defaultBlock, 16));
    }

    // Indices outside the list change nothing and break nothing.
    plugin->setCurrentProgram (-1);
    plugin->setCurrentProgram (plugin->getNumPrograms());
    settle (*plugin);
    EXPECT_TRUE (run (*plugin, square, defaultBlock, 4));
}

TEST_F (HostConformance, CreatesAndDestroysTwice)
{
    plugin.reset();

    for (int round = 0; round < 2; ++round)
    {
        auto instance = load();
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (defaultRate, defaultBlock);
        SignalSource noise (Signal::noise);
        EXPECT_TRUE (run (*instance, noise, defaultBlock, 4));
        instance->releaseResources();
    }

    // Two instances alive together keep their own state.
    auto a = load();
    auto b = load();
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    a->prepareToPlay (defaultRate, defaultBlock);
    b->prepareToPlay (44100.0, 64);
    SignalSource noiseA (Signal::noise), noiseB (Signal::noise);
    EXPECT_TRUE (run (*a, noiseA, defaultBlock, 4));
    EXPECT_TRUE (run (*b, noiseB, 64, 4));
    b.reset();
    EXPECT_TRUE (run (*a, noiseA, defaultBlock, 4));
    a.reset();
}

// Rates a host may run at, including a validator's odd one.
constexpr double sampleRates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 1234.5678 };
constexpr int blockSizes[] = { 1, 16, 64, 512, 4096 };

TEST_F (HostConformance, PreparesProcessesAndReleasesAtEveryRate)
{
    for (const auto rate : sampleRates)
    {
        SCOPED_TRACE ("sample rate " + std::to_string (rate));
        plugin->prepareToPlay (rate, defaultBlock);
        SignalSource noise (Signal::noise);

        for (const auto block : blockSizes)
        {
            EXPECT_TRUE (run (*plugin, noise, block, juce::jmax (2, 2048 / block)));
        }

        plugin->releaseResources();
    }
}

TEST_F (HostConformance, PreparesForEveryBlockSize)
{
    for (const auto block : blockSizes)
    {
        SCOPED_TRACE ("announced block " + std::to_string (block));
        plugin->prepareToPlay (defaultRate, block);
        SignalSource square (Signal::fullScaleSquare);

        // Full blocks, a short one, an empty one.
        EXPECT_TRUE (run (*plugin, square, block, juce::jmax (2, 4096 / block)));
        EXPECT_TRUE (run (*plugin, square, juce::jmax (1, block / 3), 2));
        EXPECT_TRUE (run (*plugin, square, 0, 1));

        // Longer than announced (a VST3 host breaks the format's rule doing so, some do).
        EXPECT_TRUE (run (*plugin, square, block * 3 + 5, 2));

        plugin->releaseResources();
    }
}

TEST_F (HostConformance, ChangesRateAndBlockWithoutRelease)
{
    struct Setting
    {
        double rate;
        int block;
    };

    constexpr Setting settings[] = { { 44100.0, 512 }, { 96000.0, 64 }, { 8000.0, 4096 },
                                     { 1234.5678, 16 }, { 384000.0, 1 }, { 48000.0, 256 } };

    SignalSource noise (Signal::noise);

    for (const auto& setting : settings)
    {
        SCOPED_TRACE ("prepared again at " + std::to_string (setting.rate) + " Hz, " + std::to_string (setting.block) + " samples");
        plugin->prepareToPlay (setting.rate, setting.block);
        EXPECT_TRUE (run (*plugin, noise, setting.block, juce::jmax (2, 2048 / setting.block)));
    }

    plugin->releaseResources();
}

// Hosts put a plug-in on mono and stereo tracks: every such main layout the plug-in accepts
// prepares and processes cleanly, and the instance returns to its default layout.
TEST_F (HostConformance, EveryAcceptedMonoOrStereoLayoutProcessesCleanly)
{
    const auto original = plugin->getBusesLayout();
    int accepted = 0;

    for (const auto& [input, output] : { std::pair { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() },
                                         std::pair { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() },
                                         std::pair { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo() } })
    {
        if (plugin->getBusCount (true) < 1 || plugin->getBusCount (false) < 1)
            break;

        auto layout = original;
        layout.inputBuses.getReference (0) = input;
        layout.outputBuses.getReference (0) = output;

        if (! plugin->setBusesLayout (layout))
            continue;

        ++accepted;
        SCOPED_TRACE (input.getDescription() + " in, " + output.getDescription() + " out");
        plugin->prepareToPlay (defaultRate, defaultBlock);
        EXPECT_EQ (plugin->getMainBusNumInputChannels(), input.size());
        EXPECT_EQ (plugin->getMainBusNumOutputChannels(), output.size());

        SignalSource noise (Signal::noise);
        EXPECT_TRUE (run (*plugin, noise, defaultBlock, 16));
        plugin->releaseResources();
    }

    EXPECT_TRUE (plugin->setBusesLayout (original));
    plugin->prepareToPlay (defaultRate, defaultBlock);
    SignalSource noise (Signal::noise);
    EXPECT_TRUE (run (*plugin, noise, defaultBlock, 4));

    if (accepted == 0)
        GTEST_SKIP() << "the plug-in accepts no mono or stereo main layout besides its default";
}
} // namespace
} // namespace harvelin::hosttest
