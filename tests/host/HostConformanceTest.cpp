// The host conformance suite: what every product's built plug-in must survive when a host loads
// it through the framework's VST3 or VST2 hosting format. The plug-in under test comes from the
// command line (see HostMain.cpp); every audio callback runs inside the real-time bracket.
#include "EditorWindowProbe.h"
#include "PluginHost.h"
#include "RealtimeBracket.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include <unistd.h>

namespace harvelin::hosttest
{
namespace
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

const char* signalName (Signal signal)
{
    switch (signal)
    {
        case Signal::silence:         return "silence";
        case Signal::noise:           return "noise";
        case Signal::dc:              return "DC";
        case Signal::fullScaleSquare: return "full-scale square";
        case Signal::nonFinite:       return "NaN and infinity";
    }

    return "";
}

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

bool isSubnormal (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return (bits & 0x7f800000u) == 0 && (bits & 0x007fffffu) != 0;
}

bool isSubnormal (double value)
{
    juce::uint64 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return (bits & 0x7ff0000000000000ull) == 0 && (bits & 0x000fffffffffffffull) != 0;
}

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

int bufferChannels (const juce::AudioProcessor& processor)
{
    return juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
}

//==============================================================================
// Parameter and state helpers

void setRandomParameters (juce::AudioProcessor& processor, std::mt19937& random, int count)
{
    const auto& parameters = processor.getParameters();

    if (parameters.isEmpty())
        return;

    std::uniform_int_distribution<int> pick (0, parameters.size() - 1);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);

    for (int i = 0; i < count; ++i)
        parameters[pick (random)]->setValueNotifyingHost (value (random));
}

// Gives every parameter a random value, except the bypass, the framework's program switch
// (which would overwrite the others with a program's values) and the parameters the product's
// states leave alone by design.
void setAllParametersRandomly (juce::AudioProcessor& processor, std::mt19937& random)
{
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    const auto& unrestored = pluginUnderTest().unrestoredParameters;

    for (auto* parameter : processor.getParameters())
        if (parameter != processor.getBypassParameter() && ! isFrameworkProgramParameter (*parameter)
            && ! unrestored.contains (parameter->getName (128)))
            parameter->setValueNotifyingHost (value (random));
}

// Puts the parameters that states leave alone back to their defaults, where the state cases
// keep them.
void resetUnrestoredParameters (juce::AudioProcessor& processor)
{
    const auto& unrestored = pluginUnderTest().unrestoredParameters;

    for (auto* parameter : processor.getParameters())
        if (unrestored.contains (parameter->getName (128)))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Hosted parameter values reach the plug-in with the next audio callback (VST3), and its
// answers (latency, parameter echoes) come back on the message thread.
void settle (juce::AudioPluginInstance& instance, int blockSize = 64)
{
    juce::AudioBuffer<float> buffer (bufferChannels (instance), blockSize);
    buffer.clear();
    process (instance, buffer);
    pumpMessages (30);
}

//==============================================================================
// The fixture: one instance of the plug-in under test, prepared at 48 kHz for 512 samples.

constexpr double defaultRate = 48000.0;
constexpr int defaultBlock = 512;

class HostConformance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        channels = bufferChannels (*plugin);
        outputs = plugin->getTotalNumOutputChannels();
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
        pumpMessages (10);
    }

    static std::unique_ptr<juce::AudioPluginInstance> load (double rate = defaultRate, int block = defaultBlock)
    {
        juce::String error;
        auto instance = createInstance (error, rate, block);

        if (instance == nullptr)
            ADD_FAILURE() << "cannot load " << pluginUnderTest().path << ": " << error;

        return instance;
    }

    // Processes `numBlocks` blocks of `blockSize` samples of `source`, checking every output block.
    ::testing::AssertionResult run (juce::AudioPluginInstance& instance, SignalSource& source, int blockSize, int numBlocks)
    {
        // Distinct channel memory even for empty blocks (an empty buffer of the framework's would
        // hand the plug-in one pointer for every channel).
        juce::AudioBuffer<float> storage (bufferChannels (instance), juce::jmax (1, blockSize));
        juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), storage.getNumChannels(), blockSize);

        for (int block = 0; block < numBlocks; ++block)
        {
            source.fill (buffer);
            process (instance, buffer);

            if (auto clean = outputIsClean (buffer, instance.getTotalNumOutputChannels()); ! clean)
                return clean << " (block " << block << " of " << blockSize << " samples)";
        }

        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    int channels = 0;
    int outputs = 0;
};

//==============================================================================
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
        ASSERT_GE (numPrograms, 1);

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

//==============================================================================
TEST_F (HostConformance, StateRoundTripWritesBackIdenticalBytes)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);
    std::mt19937 random (99u);
    setAllParametersRandomly (*plugin, random);
    settle (*plugin);

    const auto saved = stateOf (*plugin);
    ASSERT_GT (saved.getSize(), 0u);

    // Saving twice gives the same bytes.
    EXPECT_TRUE (stateOf (*plugin) == saved);

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->prepareToPlay (defaultRate, defaultBlock);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    settle (*restored);

    const auto written = stateOf (*restored);
    EXPECT_EQ (written.getSize(), saved.getSize());
    EXPECT_TRUE (written == saved) << "the restored instance writes back a different state";

    // The plug-in's own part too, where the host state carries one.
    if (const auto pluginPart = extractPluginState (saved))
    {
        const auto writtenPart = extractPluginState (written);
        ASSERT_TRUE (writtenPart.has_value());
        EXPECT_TRUE (*writtenPart == *pluginPart);
    }

    // The host's view of the restored instance shows the saved values (the framework host updates
    // it from the plug-in's notifications on the message thread).
    const auto showsSavedValues = [&]
    {
        for (int i = 0; i < plugin->getParameters().size(); ++i)
            if (std::abs (restored->getParameters()[i]->getValue() - plugin->getParameters()[i]->getValue()) > 1.0e-6f)
                return false;

        return true;
    };

    pumpMessagesUntil (showsSavedValues, 3000);

    for (int i = 0; i < plugin->getParameters().size(); ++i)
    {
        auto* original = plugin->getParameters()[i];
        auto* copy = restored->getParameters()[i];
        EXPECT_NEAR (copy->getValue(), original->getValue(), 1.0e-6f)
            << "parameter " << parameterIdentifier (*original) << " (" << original->getName (64) << ")";
    }
}

TEST_F (HostConformance, BypassSurvivesStateRoundTrip)
{
    auto* bypass = plugin->getBypassParameter();

    if (bypass == nullptr)
        GTEST_SKIP() << "the host shows no bypass parameter for this plug-in";

    // A bypass that is not one of the plug-in's parameters is the host's own switch (VST2's
    // effSetBypass): the host keeps it in its project, not in the plug-in's state.
    if (! plugin->getParameters().contains (bypass))
        GTEST_SKIP() << "bypass is the host's own setting in this format, not part of the plug-in's state";

    plugin->prepareToPlay (defaultRate, defaultBlock);

    for (const auto bypassed : { true, false })
    {
        SCOPED_TRACE (bypassed ? "bypassed" : "not bypassed");
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        settle (*plugin);

        const auto saved = stateOf (*plugin);
        auto restored = load();
        ASSERT_NE (restored, nullptr);
        restored->prepareToPlay (defaultRate, defaultBlock);

        // Start from the opposite setting, so that only the state can bring it back.
        if (auto* restoredBypass = restored->getBypassParameter())
        {
            restoredBypass->setValueNotifyingHost (bypassed ? 0.0f : 1.0f);
            settle (*restored);
        }

        restored->setStateInformation (saved.getData(), (int) saved.getSize());
        settle (*restored);

        auto* restoredBypass = restored->getBypassParameter();
        ASSERT_NE (restoredBypass, nullptr);
        EXPECT_EQ (restoredBypass->getValue() >= 0.5f, bypassed);
    }
}

// Damaged state, as hosts hand it over from broken project files: never a crash, never a
// non-finite output, and the plug-in keeps working and saving.
TEST_F (HostConformance, GarbageEmptyAndTruncatedStateAreHarmless)
{
    plugin->prepareToPlay (defaultRate, defaultBlock);
    std::mt19937 random (5u);
    setAllParametersRandomly (*plugin, random);
    settle (*plugin);

    const auto good = stateOf (*plugin);
    const auto goodPart = extractPluginState (good);
    SignalSource noise (Signal::noise);

    const auto survives = [&] (const juce::MemoryBlock& state, const std::string& what)
    {
        SCOPED_TRACE (what);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_TRUE (run (*plugin, noise, 64, 2));
        EXPECT_GT (stateOf (*plugin).getSize(), 0u);
    };

    // Empty, at the host level and inside the host's container.
    plugin->setStateInformation (nullptr, 0);
    EXPECT_TRUE (run (*plugin, noise, 64, 2));
    survives ({}, "empty host state");
    survives (replaceWholePluginPart (good, {}), "empty plug-in state");
    survives (replacePluginState (good, {}), "empty chunk");

    // Garbage of several sizes: as the whole host state, as everything the host hands the
    // plug-in, and as the plug-in's chunk inside well-formed containers.
    for (const auto size : { 1, 3, 4, 7, 8, 40, 107, 108, 109, 1000, 65536 })
    {
        juce::MemoryBlock garbage ((size_t) size);

        for (size_t i = 0; i < garbage.getSize(); ++i)
            garbage[i] = (char) (random() & 0xff);

        garbage[0] = 0;    // no container's magic number

        const auto bytes = std::to_string (size) + " bytes";
        survives (garbage, "host-level garbage of " + bytes);
        survives (replaceWholePluginPart (good, garbage), "plug-in-level garbage of " + bytes);
        survives (replacePluginState (good, garbage), "chunk garbage of " + bytes);
    }

    // Garbage that starts like one of the containers a state may come in.
    for (const auto* magic : { "VstW", "CcnK", "VST3", "CcnKxxxxFBCh" })
    {
        for (const auto size : { 4, 12, 16, 48, 160, 176, 200, 1000 })
        {
            juce::MemoryBlock garbage ((size_t) juce::jmax (size, (int) std::strlen (magic)));

            for (size_t i = 0; i < garbage.getSize(); ++i)
                garbage[i] = (char) (random() & 0xff);

            garbage.copyFrom (magic, 0, std::strlen (magic));
            survives (replaceWholePluginPart (good, garbage),
                      std::string ("plug-in-level garbage starting ") + magic + " of " + std::to_string (garbage.getSize()) + " bytes");
        }
    }

    // Every truncation of all the host hands the plug-in (containers included), of the plug-in's
    // chunk inside intact containers, and a sample of the host state's own.
    const auto wholePart = extractWholePluginPart (good);

    if (wholePart.has_value())
    {
        for (size_t length = 0; length < wholePart->getSize(); ++length)
            survives (replaceWholePluginPart (good, juce::MemoryBlock (wholePart->getData(), length)),
                      "plug-in state cut to " + std::to_string (length) + " bytes");
    }

    ASSERT_TRUE (goodPart.has_value()) << "the host state holds no plug-in chunk";

    for (size_t length = 0; length < goodPart->getSize(); ++length)
        survives (replacePluginState (good, juce::MemoryBlock (goodPart->getData(), length)),
                  "chunk cut to " + std::to_string (length) + " bytes");

    // The framework's VST2 host reads a bank's whole header once it sees the bank's magic number
    // (it checks only the first 28 bytes): its own fault, so its state is cut after the header.
    const size_t shortestHostCut = pluginUnderTest().format == PluginFormat::vst2 ? 160 : 0;

    for (size_t length = shortestHostCut; length < good.getSize(); length += juce::jmax ((size_t) 1, good.getSize() / 64))
        survives (juce::MemoryBlock (good.getData(), length), "host state cut to " + std::to_string (length) + " bytes");

    // The good state still restores exactly afterwards.
    plugin->setStateInformation (good.getData(), (int) good.getSize());
    settle (*plugin);
    EXPECT_TRUE (stateOf (*plugin) == good);
}

//==============================================================================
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

TEST_F (HostConformance, ProcessingWhileAnotherThreadSetsParametersAndRestoresState)
{
    plugin->prepareToPlay (defaultRate, 128);
    std::mt19937 random (77u);

    // Two different states to switch between.
    setAllParametersRandomly (*plugin, random);
    settle (*plugin, 128);
    const auto stateA = stateOf (*plugin);
    setAllParametersRandomly (*plugin, random);
    settle (*plugin, 128);
    const auto stateB = stateOf (*plugin);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> dirty { false };

    std::thread audio ([&]
    {
        SignalSource square (Signal::fullScaleSquare);
        juce::AudioBuffer<float> buffer (channels, 128);

        while (! stop.load())
        {
            square.fill (buffer);
            process (*plugin, buffer);

            if (! outputIsClean (buffer, outputs))
                dirty = true;

            ++blocks;
        }
    });

    pumpMessagesUntil ([&] { return blocks.load() > 0; }, 5000);

    for (int round = 0; round < 120; ++round)
    {
        setRandomParameters (*plugin, random, 5);

        if (round % 6 == 0)
        {
            const auto& state = (round / 6) % 2 == 0 ? stateA : stateB;
            plugin->setStateInformation (state.getData(), (int) state.getSize());
        }

        pumpMessages (1);
    }

    // Let the audio thread run on after the last change.
    const auto blocksSoFar = blocks.load();
    pumpMessagesUntil ([&] { return blocks.load() > blocksSoFar + 10; }, 5000);
    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 10);
    EXPECT_FALSE (dirty.load()) << "an output block held non-finite or subnormal samples";

    // Afterwards the instance still restores and saves exactly (the parameters a state leaves
    // alone were automated above: they go back to where the saved states have them).
    resetUnrestoredParameters (*plugin);
    plugin->setStateInformation (stateB.getData(), (int) stateB.getSize());
    settle (*plugin, 128);
    EXPECT_TRUE (stateOf (*plugin) == stateB);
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

//==============================================================================
// Editors: only when the plug-in says it has one, and only with a display.

class HostConformanceEditor : public HostConformance
{
protected:
    void SetUp() override
    {
        const auto* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no X display (run under xvfb-run)";

        HostConformance::SetUp();

        if (plugin != nullptr && ! plugin->hasEditor())
            GTEST_SKIP() << "the plug-in has no editor";
    }

    // Where to open the editor: somewhere on the screen that depends on the process, so that the
    // editors of cases running side by side on one display rarely cover each other.
    static juce::Point<int> editorPosition (const juce::Component& editor, int round)
    {
        juce::Rectangle<int> screen (0, 0, 640, 480);

        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            screen = display->totalArea;

        const auto spareX = juce::jmax (1, screen.getWidth() - editor.getWidth());
        const auto spareY = juce::jmax (1, screen.getHeight() - editor.getHeight());
        const auto seed = (int) (::getpid() % 9973) + 31 * round;
        return { screen.getX() + (seed * 97) % spareX, screen.getY() + (seed * 61) % spareY };
    }

    // Opens the editor on screen, waits until its area shows a drawing, closes it.
    void openPaintAndClose (int round)
    {
        SCOPED_TRACE ("editor round " + std::to_string (round));
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        editor->setTopLeftPosition (editorPosition (*editor, round));
        editor->addToDesktop (0);
        editor->setVisible (true);

        EditorWindowProbe probe;
        const auto drawn = pumpMessagesUntil ([&]
        {
            return probe.showsDrawing (editor->getScreenBounds());
        }, 10000);

        EXPECT_TRUE (drawn) << "the editor's area on screen stayed one colour";

        editor->repaint();
        pumpMessages (50);
        editor.reset();
        pumpMessages (50);
    }
};

TEST_F (HostConformanceEditor, OpensPaintsAndClosesRepeatedly)
{
    for (int round = 0; round < 3; ++round)
        openPaintAndClose (round);
}

TEST_F (HostConformanceEditor, OpensWhileProcessing)
{
    plugin->prepareToPlay (defaultRate, 256);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> dirty { false };

    std::thread audio ([&]
    {
        SignalSource noise (Signal::noise);
        juce::AudioBuffer<float> buffer (channels, 256);

        while (! stop.load())
        {
            noise.fill (buffer);
            process (*plugin, buffer);

            if (! outputIsClean (buffer, outputs))
                dirty = true;

            ++blocks;
        }
    });

    std::mt19937 random (8u);

    for (int round = 0; round < 3; ++round)
    {
        setRandomParameters (*plugin, random, 4);
        openPaintAndClose (round);
    }

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_FALSE (dirty.load());
}
} // namespace
} // namespace harvelin::hosttest
