// The host conformance suite, state: exact round trips, the bypass across one, damaged, empty
// and truncated states, and processing while another thread sets parameters and restores state.
#include "HostConformanceFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <thread>

namespace harvelin::hosttest
{
namespace
{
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
} // namespace
} // namespace harvelin::hosttest
