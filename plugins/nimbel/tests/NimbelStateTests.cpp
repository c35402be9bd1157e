/*
 * These tests pin the processor's saved state: its byte layout, how damaged or short data is read,
 * and what a restore does to running audio. A state is a flat block of 166 bytes that the tests
 * capture, patch at fixed offsets and restore. Parameters and profile can be checked right after a
 * restore, while thresholds and the start of reduction are checked after one more processed block.
 * Parameter values are stored normalised, 0 to 1, whereas profile values are in decibels.
 */
#include "NimbelTestSupport.h"
#include "ReferenceFilterBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <random>
#include <thread>

namespace nimbel
{
namespace
{
    using Signal = std::vector<std::vector<float>>;

    // The channels take different seeds, so they do not carry the same noise.
    Signal stereoNoise (int numSamples, unsigned seed, float amplitude)
    {
        return { test::noise (numSamples, amplitude, seed), test::noise (numSamples, amplitude, seed + 1000) };
    }

    using harvelin::testsupport::restore;

    /** A complete state: learned flag, a profile of profileDb everywhere, default parameters. */
    std::vector<std::uint8_t> makeState (bool learned, float profileDb)
    {
        // Starting from a fresh processor's state keeps the bytes that are not patched valid, such
        // as the edges and the parameters. The processor is needed only for this and never
        // prepared.
        NimbelAudioProcessor defaults;
        auto blob = test::stateOf (defaults);
        blob[0] = learned ? 1 : 0;
        // The 16 profile values follow the flag byte, four bytes each: i = 4 is written at offset
        // 17 and the last one ends at byte 64.
        for (std::size_t i = 0; i < 16; ++i)
            test::putFloatAt (blob, 1 + 4 * i, profileDb);
        return blob;
    }

    // The first nine parameters lie together from byte 125, so index 8 (Learn) is at 125 + 32 =
    // 157. Gain is a special case because the flag at byte 161 comes between: the plain formula
    // would put index 9 on that flag.
    constexpr std::size_t parameterOffset (int index) { return index == gainIndex ? 162 : 125 + 4 * static_cast<std::size_t> (index); }
} // namespace

TEST (NimbelState, DefaultStateHasTheDocumentedLayout)
{
    NimbelAudioProcessor processor;
    const auto blob = test::stateOf (processor);
    // 1 flag byte, 16 profile floats, 15 edge floats, 9 parameter floats, 1 more flag byte and
    // Gain: 1 + 64 + 60 + 36 + 1 + 4 = 166.
    ASSERT_EQ (blob.size(), 166u);
    EXPECT_EQ (blob[0], 0);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ (test::floatAt (blob, 1 + 4 * i), 0.0f);

    // Compared exactly, so each edge must be written as this very float.
    const float edges[15] = { 63.2444f, 222.978f, 489.2f, 861.911f, 1341.11f, 1926.8f, 2618.98f, 3417.64f,
                              4322.8f, 5334.44f, 6452.58f, 7677.2f, 9008.31f, 10445.9f, 11990.0f };
    for (std::size_t i = 0; i < 15; ++i)
        EXPECT_EQ (test::floatAt (blob, 65 + 4 * i), edges[i]);

    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (test::floatAt (blob, parameterOffset (i)), processor.getNimbelParameter (i).getDefaultValue()) << i;
    EXPECT_EQ (blob[161], 0);
    // 0.5 is the middle of -12..12 dB, so the default Gain is 0 dB.
    EXPECT_EQ (test::floatAt (blob, 162), 0.5f);
}

TEST (NimbelState, LearnedProfileSurvivesARoundTrip)
{
    auto source = test::makeProcessor (44100.0, 256);
    // Values away from the defaults, so a parameter that was not restored would be noticed.
    test::setNormalised (*source, thresholdIndex, 0.3f);
    test::setNormalised (*source, attackIndex, 0.123f);
    test::setNormalised (*source, gainIndex, 0.77f);
    test::learnNoise (*source, stereoNoise (22050, 5, 0.2f), 256);
    ASSERT_TRUE (source->isLearned());
    const auto blob = test::stateOf (*source);
    EXPECT_EQ (blob[0], 1);

    // Profile values are the engine's, in group order.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (test::floatAt (blob, 1 + 4 * static_cast<std::size_t> (i)), source->getEngine().getProfileValue (i));

    auto copy = test::makeProcessor (44100.0, 256);
    restore (*copy, blob);
    EXPECT_TRUE (copy->isLearned());
    // Byte for byte equality also covers the edges and the flag, which have no getter in this
    // test.
    EXPECT_EQ (test::stateOf (*copy), blob);
    EXPECT_FLOAT_EQ (copy->getNimbelParameter (gainIndex).getValue(), 0.77f);

    // After one block the copy reduces with the same thresholds.
    test::processSignal (*copy, stereoNoise (256, 6, 0.2f), 256);
    EXPECT_EQ (copy->getLearnState(), 6);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (copy->getEngine().getThresholdDb (i), source->getEngine().getThresholdDb (i)) << i;
}

TEST (NimbelState, StateWithoutGainGivesZeroDecibels)
{
    auto blob = makeState (false, -40.0f);
    test::putFloatAt (blob, parameterOffset (mixIndex), 0.25f);
    // 162 bytes is where Gain starts, so exactly its four bytes are removed and the rest remains
    // complete.
    blob.resize (162);

    NimbelAudioProcessor processor;
    // Gain is moved to its maximum first. Finding 0.5 afterwards shows that the restore set it,
    // not that it was left alone.
    test::setNormalised (processor, gainIndex, 1.0f);
    restore (processor, blob);
    EXPECT_EQ (processor.getNimbelParameter (gainIndex).getValue(), 0.5f);
    EXPECT_EQ (processor.getNimbelParameter (gainIndex).getRealValue(), 0.0f);
    EXPECT_EQ (processor.getNimbelParameter (mixIndex).getValue(), 0.25f);
}

TEST (NimbelState, ShortStatesReadMissingValuesAsZero)
{
    const auto full = makeState (true, -30.0f);
    // Each row gives the number of bytes kept and what must be read from them. A missing Threshold
    // becomes 0, not its default of 0.5, but a Gain that is missing altogether becomes 0.5.
    const struct { std::size_t size; bool learned; float firstProfile; float threshold; float learn; float gain; } cases[] = {
        { 0, false, 0.0f, 0.0f, 0.0f, 0.5f },      // nothing at all
        { 1, true, 0.0f, 0.0f, 0.0f, 0.5f },       // the learned flag only
        { 3, true, 0.0f, 0.0f, 0.0f, 0.5f },       // a profile value cut short
        { 65, true, -30.0f, 0.0f, 0.0f, 0.5f },    // the profile only
        { 130, true, -30.0f, 0.5f, 0.0f, 0.5f },   // up to Threshold
        { 161, true, -30.0f, 0.5f, 0.0f, 0.5f },   // without the reserved flag
        { 164, true, -30.0f, 0.5f, 0.0f, 0.0f },   // Gain cut short: 0
    };
    for (const auto& c : cases)
    {
        NimbelAudioProcessor processor;
        // Moved away from both the default and 0, so that either expected result must come from
        // the restore.
        test::setNormalised (processor, thresholdIndex, 0.9f);
        test::setNormalised (processor, gainIndex, 0.9f);
        restore (processor, { full.begin(), full.begin() + static_cast<std::ptrdiff_t> (c.size) });
        EXPECT_EQ (processor.isLearned(), c.learned) << c.size;
        EXPECT_EQ (processor.getEngine().getProfileValue (0), c.firstProfile) << c.size;
        EXPECT_EQ (processor.getNimbelParameter (thresholdIndex).getValue(), c.threshold) << c.size;
        EXPECT_EQ (processor.getNimbelParameter (learnIndex).getValue(), c.learn) << c.size;
        EXPECT_EQ (processor.getNimbelParameter (gainIndex).getValue(), c.gain) << c.size;
        // Whatever length was read, a complete state is written.
        EXPECT_EQ (test::stateOf (processor).size(), 166u);
    }

    NimbelAudioProcessor processor;
    // A null pointer with a positive size, and valid data with a negative size. The data has its
    // learned flag set, so reading even its first byte would make the check below fail.
    processor.setStateInformation (nullptr, 100);
    processor.setStateInformation (full.data(), -5);
    EXPECT_FALSE (processor.isLearned());
}

TEST (NimbelState, NonFiniteParametersTakeTheirDefaultsOtherValuesCountAsMissingAndAllAreClamped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto blob = makeState (true, -30.0f);
    // Offsets 1, 5 and 9 are profile values 0, 1 and 2; offset 65 is the first edge.
    test::putFloatAt (blob, 1, nan);
    test::putFloatAt (blob, 5, -inf);
    test::putFloatAt (blob, 9, 1.0e30f);
    test::putFloatAt (blob, 65, inf);
    test::putFloatAt (blob, parameterOffset (thresholdIndex), nan);
    test::putFloatAt (blob, parameterOffset (mixIndex), -inf);
    test::putFloatAt (blob, parameterOffset (hpfIndex), inf);
    // Finite but outside 0..1, so these two are clamped to the nearest end and do not fall back to
    // a default.
    test::putFloatAt (blob, parameterOffset (attackIndex), 2.5f);
    test::putFloatAt (blob, parameterOffset (releaseIndex), -0.5f);
    test::putFloatAt (blob, parameterOffset (gainIndex), inf);
    blob[161] = 7;

    NimbelAudioProcessor processor;
    test::setNormalised (processor, gainIndex, 0.1f);
    restore (processor, blob);
    // Non-finite profile values read as 0, the finite 1.0e30 is limited to 200, and the untouched
    // fourth value stays at -30.
    EXPECT_EQ (processor.getEngine().getProfileValue (0), 0.0f);
    EXPECT_EQ (processor.getEngine().getProfileValue (1), 0.0f);
    EXPECT_EQ (processor.getEngine().getProfileValue (2), 200.0f);
    EXPECT_EQ (processor.getEngine().getProfileValue (3), -30.0f);
    // A damaged parameter takes its default (the normalised place of 0 in -1..1, of 1 in 0..1, of
    // 50 Hz in 0..200 Hz), not 0, which would mean the most reduction or a dry signal.
    EXPECT_EQ (processor.getNimbelParameter (thresholdIndex).getValue(), 0.5f);
    EXPECT_EQ (processor.getNimbelParameter (mixIndex).getValue(), 1.0f);
    EXPECT_EQ (processor.getNimbelParameter (hpfIndex).getValue(), 0.25f);
    EXPECT_EQ (processor.getNimbelParameter (attackIndex).getValue(), 1.0f);
    EXPECT_EQ (processor.getNimbelParameter (releaseIndex).getValue(), 0.0f);
    EXPECT_EQ (processor.getNimbelParameter (gainIndex).getValue(), 0.5f);

    const auto written = test::stateOf (processor);
    EXPECT_EQ (test::floatAt (written, 65), 0.0f);
    // Any non-zero flag byte counts as set and is written back as 1, as the 7 was here.
    EXPECT_EQ (written[161], 1);
    // The offsets 1 to 157 cover the profile, the edges and nine parameters: 40 floats with
    // nothing but finite values. The loop ends before the flag at byte 161.
    for (std::size_t offset = 1; offset + 4 <= 161; offset += 4)
        EXPECT_TRUE (std::isfinite (test::floatAt (written, offset))) << offset;
}

TEST (NimbelState, RestoreRecomputesThresholdsWhenAlreadyLearned)
{
    // Learned and reducing with Threshold +0.5 (factor 1.25); a restore with another profile and
    // the same Threshold must reach the thresholds.
    auto processor = test::makeProcessor (44100.0, 256);
    // A normalised 0.75 in the range -1..1 is a real value of -1 + 0.75 * 2 = 0.5.
    test::setNormalised (*processor, thresholdIndex, 0.75f);
    test::learnNoise (*processor, stereoNoise (22050, 9, 0.2f), 256);
    test::processSignal (*processor, stereoNoise (1024, 10, 0.2f), 256);
    ASSERT_EQ (processor->getLearnState(), 6);
    EXPECT_NEAR (processor->getEngine().getThresholdDb (4), processor->getEngine().getProfileValue (4) * 1.25f, 1.0e-4);

    auto blob = makeState (true, -60.0f);
    // Threshold is the same as before the restore, so its value gives no sign of a change. The new
    // profile alone must lead to new thresholds.
    test::putFloatAt (blob, parameterOffset (thresholdIndex), 0.75f);
    restore (*processor, blob);
    test::processSignal (*processor, stereoNoise (256, 11, 0.2f), 256);
    EXPECT_EQ (processor->getLearnState(), 6);
    // -60 dB * 1.25 = -75 dB in each of the 16 groups.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ (processor->getEngine().getThresholdDb (i), -75.0f) << i;
}

TEST (NimbelState, LearnedStateAppliesItsProfileAndUnlearnedStatePassesThrough)
{
    auto processor = test::makeProcessor (44100.0, 256);
    restore (*processor, makeState (true, -50.0f));
    EXPECT_TRUE (processor->isLearned());
    test::processSignal (*processor, stereoNoise (256, 12, 0.2f), 256);
    EXPECT_EQ (processor->getLearnState(), 6);
    // Threshold is at its default of 0, so the factor is 1 and the profile value is used as it is.
    EXPECT_FLOAT_EQ (processor->getEngine().getThresholdDb (7), -50.0f);

    restore (*processor, makeState (false, -50.0f));
    // No block is needed here: restoring an unlearned state ends reduction at once.
    EXPECT_EQ (processor->getLearnState(), 0);
    const auto input = stereoNoise (4000, 13, 0.5f);
    const auto output = test::processSignal (*processor, input, 256);
    const int latency = processor->getLatencySamples();
    // The comparison starts at the latency, since the samples before it come from the delay line
    // and still belong to the block processed earlier.
    for (std::size_t n = static_cast<std::size_t> (latency); n < input[0].size(); ++n)
        ASSERT_EQ (output[0][n], input[0][n - static_cast<std::size_t> (latency)]) << n;
}

TEST (NimbelState, RestoredLearnPressStartsNoLearningPass)
{
    auto blob = makeState (false, 0.0f);
    // The state was saved with Learn held down.
    test::putFloatAt (blob, parameterOffset (learnIndex), 1.0f);

    auto processor = test::makeProcessor (44100.0, 256);
    restore (*processor, blob);
    test::processSignal (*processor, stereoNoise (1024, 14, 0.2f), 256);
    EXPECT_EQ (processor->getLearnState(), 0);
    // Learn still reads as pressed and is saved that way; only its effect is left out.
    EXPECT_EQ (test::stateOf (*processor), blob);

    // Releasing that restored press is no learn event either; the next press is.
    test::setNormalised (*processor, learnIndex, 0.0f);
    test::processSignal (*processor, stereoNoise (256, 15, 0.2f), 256);
    EXPECT_EQ (processor->getLearnState(), 0);
    // A press counts when the value rises during use, so this one starts a pass although the
    // restored 1 did not.
    test::setNormalised (*processor, learnIndex, 1.0f);
    test::processSignal (*processor, stereoNoise (256, 15, 0.2f), 256);
    ASSERT_EQ (processor->getLearnState(), 2);

    // A pass in progress ends with a restore.
    restore (*processor, makeState (false, 0.0f));
    test::processSignal (*processor, stereoNoise (256, 16, 0.2f), 256);
    // The restored Learn value is 0, yet this must not act like a release, which would finish the
    // pass and leave a learned profile.
    EXPECT_EQ (processor->getLearnState(), 0);
}

TEST (NimbelState, GarbageStatesNeverBreakTheProcessor)
{
    // A fixed seed makes a failing round repeatable.
    std::mt19937 generator (99);
    auto processor = test::makeProcessor (44100.0, 128);
    for (int round = 0; round < 200; ++round)
    {
        // Lengths from 0 to 399 bytes, so some states are cut short and others run past the 166
        // bytes of a full one.
        std::vector<std::uint8_t> blob (generator() % 400);
        for (auto& b : blob)
            b = static_cast<std::uint8_t> (generator());
        restore (*processor, blob);

        for (int i = 0; i < numParameters; ++i)
        {
            const float v = processor->getNimbelParameter (i).getValue();
            // The comparison is false for NaN too, so it checks for a number as well as for the
            // range.
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f);
        }
        const auto output = test::processSignal (*processor, stereoNoise (128, static_cast<unsigned> (round), 0.5f), 128);
        for (const auto& channel : output)
            for (float x : channel)
                ASSERT_TRUE (std::isfinite (x));

        // What was restored writes back unchanged.
        const auto written = test::stateOf (*processor);
        restore (*processor, written);
        ASSERT_EQ (test::stateOf (*processor), written);
    }
}

TEST (NimbelState, RestoresAndParameterMovesWhileAudioRuns)
{
    // The host's audio thread processes under the callback lock while another thread restores
    // learned and unlearned states, captures states and moves parameters.
    auto processor = test::makeProcessor (48000.0, 128);
    const auto learned = makeState (true, -45.0f);
    const auto unlearned = makeState (false, 0.0f);
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };

    // Plays the part of the host's audio thread. It uses no test assertions and reports through
    // the atomic flag, which the main thread reads once this thread has ended.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        std::mt19937 generator (3);
        std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
        while (running.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 128; ++i)
                    buffer.setSample (c, i, noise (generator));
            // Filling the buffer needs no lock; only the processing and the check run under it.
            // The lock is released on each turn, giving the other thread a chance to get in.
            const juce::ScopedLock lock (processor->getCallbackLock());
            processor->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 128; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finite.store (false);
        }
    });

    std::mt19937 generator (4);
    for (int round = 0; round < 300; ++round)
    {
        // Rounds 0, 3, 6 and so on restore the unlearned state, so reduction keeps starting and
        // stopping under the running audio.
        restore (*processor, round % 3 == 0 ? unlearned : learned);
        // Learn is among the parameters chosen, so learning passes also begin and get interrupted.
        // The value is a whole number from 0 to 999 divided by 999, which reaches both 0 and 1.
        processor->getNimbelParameter (static_cast<int> (generator() % numParameters))
            .setValueNotifyingHost (static_cast<float> (generator() % 1000) / 999.0f);
        // EXPECT rather than ASSERT, because returning early would destroy a thread that has not
        // been joined, and that ends the program.
        EXPECT_EQ (test::stateOf (*processor).size(), 166u);
    }

    // The thread has to be stopped and joined before the processor and the flags it refers to go
    // out of scope.
    running.store (false);
    audio.join();
    EXPECT_TRUE (finite.load());
}

} // namespace nimbel
