// What a user hears from Tobrak's processor and what a host sees of it.

#include "TobrakTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace tobrak::test
{
namespace
{
// At this rate the measuring windows used below hold whole cycles: 4800 samples are 0.1 s, or 100
// cycles at 1 kHz, and 9600 samples are 12 cycles at 60 Hz. Changing the rate means choosing the
// sample counts in these tests again.
constexpr double rate = 48000.0;
constexpr int blockSize = 256;

// Both channels start as equal copies, so a test may read channel 0 alone, and the channel average
// equals the signal itself.
Channels stereo (const std::vector<float>& signal) { return { signal, signal }; }

// The first argument is taken by value and serves as the result, so the caller's vector stays as
// it was. The loop runs over the length of a, so b must be at least as long.
std::vector<float> plus (std::vector<float> a, const std::vector<float>& b)
{
    for (size_t n = 0; n < a.size(); ++n)
        a[n] += b[n];
    return a;
}

using harvelin::testsupport::allFinite;
using harvelin::testsupport::blobOf;
using harvelin::testsupport::restore;

// Reads the values back through the saved state blob, whereas currentValues asks the live
// parameters. The state tests use both, so that saving and loading are checked separately.
std::vector<float> stateOf (TobrakAudioProcessor& processor)
{
    // The inner call is fully qualified because a plain stateOf would name this very function.
    return harvelin::testsupport::floatsOf (harvelin::testsupport::stateOf (processor));
}

std::vector<float> currentValues (TobrakAudioProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < numParameters; ++i)
        values.push_back (processor.getParameterAt (i).getValue());
    return values;
}
} // namespace

//==============================================================================
TEST (TobrakSound, LevelZeroPassesKiloHertzSineAtUnity)
{
    // With no drive the shaped signal is 0, so the output is the crossover's all-pass sum through
    // the 30 Hz DC blocker: unity at 1 kHz but for the blocker's tiny loss there.
    auto processor = makeProcessor (rate, blockSize, { { levelIndex, 0.0f } });
    // Half a second of signal, measured over its last 0.1 s: the first 19200 samples (0.4 s) let
    // the filters' start-up transient die away before the level is taken.
    const auto input = sine (1000.0, rate, 24000, 0.5);
    const auto output = processInBlocks (*processor, stereo (input), blockSize);

    const double expected = 0.5 * dcBlockerMagnitude (1000.0, rate);
    for (const auto& channel : output)
        EXPECT_NEAR (decibels (amplitudeAt (channel, 19200, 4800, 1000.0, rate) / expected), 0.0, 0.001);
}

TEST (TobrakSound, OutputGainHalfGivesMinusSixPointZeroTwoDecibels)
{
    // Here the output gain stays at its default, so the ratio below isolates the step from the
    // default to 0.5. Filter losses are the same in both runs and cancel in the division.
    auto unity = makeProcessor (rate, blockSize, { { levelIndex, 0.0f } });
    auto half = makeProcessor (rate, blockSize, { { levelIndex, 0.0f }, { outputGainIndex, 0.5f } });
    const auto input = stereo (sine (1000.0, rate, 24000, 0.5));
    const auto reference = processInBlocks (*unity, input, blockSize);
    const auto output = processInBlocks (*half, input, blockSize);

    const double ratio = amplitudeAt (output[0], 19200, 4800, 1000.0, rate)
                       / amplitudeAt (reference[0], 19200, 4800, 1000.0, rate);
    EXPECT_NEAR (decibels (ratio), 20.0 * std::log10 (0.5), 0.001);
    EXPECT_NEAR (decibels (ratio), -6.02, 0.005);
}

TEST (TobrakSound, BypassFadesOverExactlyOneBlock)
{
    // The engine computes the processed and the bypassed signal whatever the bypass state, so a
    // fade is the blend of a processor that stays on and one that stays bypassed, with weights
    // rising linearly to 1 at the block's last sample.
    struct Case { float from; float to; };
    // The third case sets 0.5, which the expectation counts as bypassed: the parameter is a switch
    // with its threshold at 0.5, so this fade must run all the way to 1 and not stop half way.
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 1.0f, 0.0f }, Case { 0.0f, 0.5f } })
    {
        SCOPED_TRACE (testing::Message() << "bypass " << c.from << " -> " << c.to);
        constexpr int switchBlock = 8;
        // One tone lies below the default split and one above it, so both bands take part in the
        // blend. The run is 12 blocks, 3072 samples: eight before the switch, one for the fade and
        // three after it.
        const auto input = stereo (plus (sine (80.0, rate, 12 * blockSize, 0.4), sine (3000.0, rate, 12 * blockSize, 0.3)));

        auto before = makeProcessor (rate, blockSize, { { bypassIndex, c.from } });
        auto after = makeProcessor (rate, blockSize, { { bypassIndex, c.to } });
        auto switching = makeProcessor (rate, blockSize, { { bypassIndex, c.from } });

        const auto a = processInBlocks (*before, input, blockSize);
        const auto b = processInBlocks (*after, input, blockSize);
        // The change made in the callback for block 8 must already shape that block, so the
        // expectation relies on the callback running before its block is processed.
        const auto mixed = processInBlocks (*switching, input, blockSize, [&] (int block) {
            if (block == switchBlock)
                setParameter (*switching, bypassIndex, c.to);
        });

        const double target = c.to >= 0.5f ? 1.0 : 0.0;
        const double start = c.from >= 0.5f ? 1.0 : 0.0;
        for (int n = 0; n < 12 * blockSize; ++n)
        {
            // Traced for 0 to 1: the weight is 0 up to sample 2047, 1/256 at sample 2048, and
            // 256/256 = 1 at sample 2303. For 1 to 0 the first faded sample has 255/256 and the
            // last has 0. The + 1 in the formula is what completes the ramp inside the block.
            double weight = start; // weight of the bypassed signal
            if (n >= (switchBlock + 1) * blockSize)
                weight = target;
            else if (n >= switchBlock * blockSize)
                weight = start + (target - start) * (n - switchBlock * blockSize + 1) / blockSize;

            // Run a holds the old bypass state and run b the new one. When the switch starts from
            // bypass, a is therefore the bypassed signal and b the processed one, so the roles
            // swap.
            const auto& processed = start > 0.5 ? b : a;
            const auto& bypassed = start > 0.5 ? a : b;
            const double expected = (1.0 - weight) * processed[0][(size_t) n] + weight * bypassed[0][(size_t) n];
            // The output is float while the expected blend is worked out in double, so a small
            // rounding difference is allowed here.
            ASSERT_NEAR (mixed[0][(size_t) n], expected, 2.0e-6) << "sample " << n;
        }
        // At the block's last sample the fade is complete.
        const auto last = (size_t) ((switchBlock + 1) * blockSize - 1);
        // Compared for equality, without a tolerance: at full weight the other signal must
        // contribute nothing. In the three cases above the expression picks run b, the processor
        // that had the new setting from the start.
        EXPECT_EQ (mixed[0][last], (target > 0.5 ? (start > 0.5 ? a : b) : (start > 0.5 ? b : a))[0][last]);
    }
}

TEST (TobrakSound, DcPassesWhenBypassedAndIsBlockedOtherwise)
{
    // One second of a constant 0.5. The mean is taken over the last 0.1 s, after the 30 Hz
    // high-pass has settled.
    const Channels dc (2, std::vector<float> (48000, 0.5f));

    auto bypassed = makeProcessor (rate, blockSize, { { bypassIndex, 1.0f } });
    const auto through = processInBlocks (*bypassed, dc, blockSize);
    EXPECT_NEAR (mean (through[0], 43200, 4800), 0.5, 1.0e-4);
    EXPECT_NEAR (mean (through[1], 43200, 4800), 0.5, 1.0e-4);

    // Shaping a constant can itself give a constant offset. Running without drive, with some and
    // with full drive checks that this offset is removed as well as the one in the input.
    for (float level : { 0.0f, 0.3f, 1.0f })
    {
        auto active = makeProcessor (rate, blockSize, { { levelIndex, level } });
        const auto blocked = processInBlocks (*active, dc, blockSize);
        EXPECT_NEAR (mean (blocked[0], 43200, 4800), 0.0, 1.0e-4) << "level " << level;
    }
}

TEST (TobrakSound, LowBandIsShapedAndHighBandUntouched)
{
    // A 60 Hz sine lies well below the split (default Range: about 328 Hz): Level adds harmonics.
    const auto low = sine (60.0, rate, 48000, 0.5);
    auto clean = makeProcessor (rate, blockSize, { { levelIndex, 0.0f } });
    auto driven = makeProcessor (rate, blockSize, { { levelIndex, 0.6f } });
    const auto cleanOut = processInBlocks (*clean, stereo (low), blockSize);
    const auto drivenOut = processInBlocks (*driven, stereo (low), blockSize);

    // The root of the summed squares of harmonics 2 to 6 (120 to 360 Hz) relative to the 60 Hz
    // fundamental. The window is the last 0.2 s and holds whole cycles of each of them.
    auto harmonicRatio = [] (const std::vector<float>& signal) {
        double harmonics = 0.0;
        for (int h = 2; h <= 6; ++h)
            harmonics += std::pow (amplitudeAt (signal, 38400, 9600, 60.0 * h, rate), 2.0);
        return std::sqrt (harmonics) / amplitudeAt (signal, 38400, 9600, 60.0, rate);
    };
    // Without drive the harmonics must stay below 0.01 % of the fundamental, which is -80 dB; with
    // drive they must exceed 10 %.
    EXPECT_LT (harmonicRatio (cleanOut[0]), 1.0e-4);
    EXPECT_GT (harmonicRatio (drivenOut[0]), 0.1);

    // A 6 kHz sine lies four octaves above the highest split: even at full drive it leaves at its
    // own level (less the DC blocker's loss) and without harmonics.
    for (float range : { 0.0f, 0.4f, 1.0f })
    {
        // Level and Bite are both at their maximum, so high-band signal leaking into the shaper
        // would show most readily. The frequencies checked below, 12 and 18 kHz, are the second
        // and third harmonics, both under the 24 kHz Nyquist limit.
        auto full = makeProcessor (rate, blockSize, { { levelIndex, 1.0f }, { rangeIndex, range }, { biteIndex, 1.0f } });
        const auto output = processInBlocks (*full, stereo (sine (6000.0, rate, 24000, 0.5)), blockSize);
        const double expected = 0.5 * dcBlockerMagnitude (6000.0, rate);
        EXPECT_NEAR (decibels (amplitudeAt (output[0], 19200, 4800, 6000.0, rate) / expected), 0.0, 0.01) << "range " << range;
        // The limit is 0.1 % of the 0.5 input amplitude, or -60 dB.
        EXPECT_LT (amplitudeAt (output[0], 19200, 4800, 12000.0, rate), 0.5e-3) << "range " << range;
        EXPECT_LT (amplitudeAt (output[0], 19200, 4800, 18000.0, rate), 0.5e-3) << "range " << range;
    }
}

TEST (TobrakSound, FiltersFollowTheTrueSampleRate)
{
    // The DC blocker is a 30 Hz Butterworth high-pass at every rate: -3.01 dB at 30 Hz, also at
    // rates below 44.1 kHz.
    for (double sampleRate : { 22050.0, 32000.0, 48000.0, 96000.0 })
    {
        auto processor = makeProcessor (sampleRate, blockSize, { { levelIndex, 0.0f } });
        // One second of samples, so the window grows with the rate. The first second settles the
        // filter and the second one is measured, holding 30 whole cycles at each rate.
        const int length = (int) sampleRate;
        const auto output = processInBlocks (*processor, stereo (sine (30.0, sampleRate, 2 * length, 0.5)), blockSize);
        EXPECT_NEAR (decibels (amplitudeAt (output[0], length, length, 30.0, sampleRate) / 0.5), -3.0103, 0.01)
            << "rate " << sampleRate;
    }
}

TEST (TobrakSound, MonoLayoutProcessesTheSameAsEachStereoChannel)
{
    // The tone feeds the low band, and the noise spreads over both bands. The seed is fixed, so
    // each run gets the same samples.
    const auto input = plus (sine (70.0, rate, 8192, 0.5), noise (8192, 0.1f, 7u));
    auto mono = makeProcessor (rate, blockSize, { { levelIndex, 0.7f } }, 1);
    auto stereoProcessor = makeProcessor (rate, blockSize, { { levelIndex, 0.7f } }, 2);
    const auto monoOut = processInBlocks (*mono, { input }, blockSize);
    const auto stereoOut = processInBlocks (*stereoProcessor, stereo (input), blockSize);
    // These are exact float comparisons, so the mono path has to do the same arithmetic in the
    // same order as each stereo channel. A sum regrouped in only one of the paths could fail here.
    EXPECT_EQ (monoOut[0], stereoOut[0]);
    EXPECT_EQ (stereoOut[0], stereoOut[1]);
}

TEST (TobrakSound, RangeAndBiteSweepsAreClickFree)
{
    // Range swept from end to end and Bite stepped through its three settings, block by block:
    // the ramps and per-sample redesigns keep every sample step within the steps the output makes
    // at steady settings along the way, with no jump at block edges.
    const int numBlocks = 200;
    const auto input = stereo (sine (100.0, rate, numBlocks * 64, 0.5));

    // The largest jump between neighbouring samples. The first 4800 samples, 75 blocks of 64, are
    // skipped so that the start-up transient does not raise the measure.
    auto largestStep = [] (const std::vector<float>& signal) {
        double largest = 0.0;
        for (size_t n = 4800; n < signal.size(); ++n)
            largest = std::max (largest, (double) std::abs (signal[n] - signal[n - 1]));
        return largest;
    };

    // The yardstick is the largest step over 15 steady runs: five Range positions, each with one
    // Bite value per setting.
    double steadyLargest = 0.0;
    for (float range : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        for (float bite : { 0.0f, 0.4f, 0.8f })
        {
            auto steady = makeProcessor (rate, 64, { { levelIndex, 0.5f }, { rangeIndex, range }, { biteIndex, bite } });
            steadyLargest = std::max (steadyLargest, largestStep (processInBlocks (*steady, input, 64)[0]));
        }

    auto swept = makeProcessor (rate, 64, { { levelIndex, 0.5f } });
    const auto output = processInBlocks (*swept, input, 64, [&] (int block) {
        // Range climbs from 0 to 199/200 over the run. Bite runs through 0 to 59/60 and falls back
        // to 0 at blocks 60, 120 and 180, so the sweep also contains the jump from its highest
        // setting straight to its lowest.
        setParameter (*swept, rangeIndex, (float) block / numBlocks);
        setParameter (*swept, biteIndex, (float) (block % 60) / 60.0f);
    });
    EXPECT_LT (largestStep (output[0]), 1.5 * steadyLargest);
}

TEST (TobrakSound, DisplayRingsCarryTheShapedSignalAndTheLowBand)
{
    // The rings get the channel average: a low sine in both channels gives the low band itself.
    // Without drive the shaped signal is silent; with drive it is not.
    for (float level : { 0.0f, 0.6f })
    {
        auto processor = makeProcessor (44100.0, blockSize, { { levelIndex, level } });
        // One 60 Hz cycle is 735 samples at 44.1 kHz, less than a 1024-sample frame, so the frame
        // holds a full cycle and the low ring's peak comes close to the sine's 0.5.
        const auto input = stereo (sine (60.0, 44100.0, 2048, 0.5));
        processInBlocks (*processor, input, blockSize);

        std::vector<float> frame (DisplayRing::size);
        // The frame is taken before the peak is read, because the peak is latched along with the
        // frame.
        ASSERT_TRUE (processor->getLowRing().takeFrame (frame.data()));
        EXPECT_NEAR (processor->getLowRing().getLatchedPeak(), 0.5, 0.05);
        ASSERT_TRUE (processor->getShapedRing().takeFrame (frame.data()));
        if (level == 0.0f)
            EXPECT_EQ (processor->getShapedRing().getLatchedPeak(), 0.0f);
        else
            EXPECT_GT (processor->getShapedRing().getLatchedPeak(), 0.1f);
    }
}

//==============================================================================
TEST (TobrakRobustness, NonFiniteInputSamplesCountAsZero)
{
    auto input = sine (90.0, rate, 4096, 0.8);
    auto withGarbage = input;
    const float garbage[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };
    // The bad values land at samples 100, 800 and 1500, in blocks 0, 3 and 5. The other input gets
    // a plain 0 at the same places, so equal outputs show that a bad sample is replaced before it
    // reaches any filter state.
    for (size_t i = 0; i < 3; ++i)
    {
        withGarbage[100 + 700 * i] = garbage[i];
        input[100 + 700 * i] = 0.0f;
    }
    auto a = makeProcessor (rate, blockSize, { { levelIndex, 0.8f } });
    auto b = makeProcessor (rate, blockSize, { { levelIndex, 0.8f } });
    const auto clean = processInBlocks (*a, stereo (input), blockSize);
    const auto dirty = processInBlocks (*b, stereo (withGarbage), blockSize);
    EXPECT_EQ (clean, dirty);
}

TEST (TobrakRobustness, OutputStaysFiniteAtOddRatesBlocksAndAutomation)
{
    struct Case { double sampleRate; int preparedBlock; int block; };
    // The rows mix extreme rates with blocks smaller and larger than the prepared size: 4096
    // samples after preparing for 512, 3000 after 64, and single samples at about 1.2 kHz, where
    // Nyquist is only some 617 Hz.
    const Case cases[] = { { 8000.0, 64, 64 }, { 1234.5678, 32, 1 }, { 384000.0, 512, 4096 },
                           { 44100.0, 64, 3000 }, { 22050.0, 128, 7 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.sampleRate << " block " << c.block);
        auto processor = makeProcessor (c.sampleRate, c.preparedBlock);
        const int length = 16384;
        std::vector<float> square ((size_t) length);
        for (int n = 0; n < length; ++n)
            square[(size_t) n] = ((n / 37) % 2) == 0 ? 1.0f : -1.0f;
        const auto random = noise (length, 1.0f, 3u);

        juce::Random automation (11);
        // The same processor takes the four signals in turn without being prepared again, so what
        // the filters and ramps hold after the loud signals carries over into the silence at the
        // end.
        for (const auto& signal : { square, random, std::vector<float> ((size_t) length, 1.0f), std::vector<float> ((size_t) length, 0.0f) })
        {
            const auto output = processInBlocks (*processor, stereo (signal), c.block, [&] (int) {
                for (int i = 0; i < numParameters; ++i)
                    setParameter (*processor, i, automation.nextFloat());
            });
            EXPECT_TRUE (allFinite (output));
        }
    }
}

TEST (TobrakRobustness, ZeroSampleAndZeroChannelBlocksChangeNothing)
{
    const auto input = stereo (sine (100.0, rate, 2048, 0.5));
    auto plain = makeProcessor (rate, blockSize);
    auto interrupted = makeProcessor (rate, blockSize);
    const auto expected = processInBlocks (*plain, input, blockSize);
    // Two kinds of empty call are slipped in at each block. The one with 64 samples but no
    // channels would show up if ramps or filters advanced by the sample count alone.
    const auto output = processInBlocks (*interrupted, input, blockSize, [&] (int) {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> empty (2, 0);
        interrupted->processBlock (empty, midi);
        juce::AudioBuffer<float> noChannels (0, 64);
        interrupted->processBlock (noChannels, midi);
    });
    EXPECT_EQ (output, expected);
}

TEST (TobrakRobustness, ProcessingWhileAnotherThreadRestoresStateAndSetsParameters)
{
    auto processor = makeProcessor (rate, 64);
    const auto blobA = blobOf ({ 0.9f, 0.7f, 0.1f, 0.5f, 0.0f });
    const auto blobB = blobOf ({ 0.2f, 0.1f, 0.8f, 0.9f, 1.0f });
    std::atomic<bool> done { false };
    std::atomic<bool> dirty { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        const auto input = noise (64, 0.8f, 5u);
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        while (! done.load())
        {
            // processBlock works in place, so the buffer must be refilled before each call;
            // otherwise the output of one block would be the input of the next.
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, input.data(), 64);
            {
                const juce::ScopedLock lock (processor->getCallbackLock()); // as a host's callback does
                processor->processBlock (buffer, midi);
            }
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 64; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        dirty = true;
            // Counted only after the block has been checked, so a count seen by the main thread
            // stands for blocks already tested for non-finite samples.
            ++blocks;
        }
    });

    juce::Random random (9);
    for (int round = 0; round < 300; ++round)
    {
        const auto& blob = (round % 2) == 0 ? blobA : blobB;
        restore (*processor, blob);
        setParameter (*processor, random.nextInt (numParameters), random.nextFloat());
        // Keeps the two threads interleaved: round n does not end before n blocks are done.
        // Without this wait, the 300 rounds could finish while the audio thread had hardly
        // started. The last round is 299, hence the lower bound checked at the end.
        while (blocks.load() < round)
            std::this_thread::yield();
    }
    // Round 299 restores blobB and then sets one random parameter. Restoring once more overwrites
    // that value, so the final state is known. Processing is still running at this point.
    restore (*processor, blobB);
    done = true;
    audio.join();

    EXPECT_GE (blocks.load(), 299);
    EXPECT_FALSE (dirty.load());
    EXPECT_EQ (stateOf (*processor), (std::vector<float> { 0.2f, 0.1f, 0.8f, 0.9f, 1.0f }));
}

//==============================================================================
TEST (TobrakHost, StateIsTheFiveValuesAsLittleEndianFloats)
{
    auto processor = makeProcessor (rate, blockSize);
    // Five different values, so two parameters stored in swapped order would be noticed.
    const std::vector<float> values { 0.1f, 0.9f, 0.25f, 0.5f, 1.0f };
    for (int i = 0; i < numParameters; ++i)
        setParameter (*processor, i, values[(size_t) i]);

    juce::MemoryBlock block;
    processor->getStateInformation (block);
    // This must stop the test on failure, because the memcmp below reads 20 bytes from the block.
    // Five floats of 4 bytes make 20.
    ASSERT_EQ (block.getSize(), 20u);
    const auto expected = blobOf (values);
    EXPECT_EQ (std::memcmp (block.getData(), expected.getData(), 20), 0);

    auto restored = makeProcessor (rate, blockSize);
    restored->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (currentValues (*restored), values);
    EXPECT_EQ (stateOf (*restored), values);
}

TEST (TobrakHost, ShortOrOddStateBlobsSetOnlyWhatTheyHold)
{
    const std::vector<float> before { 0.2f, 0.7f, 0.6f, 0.8f, 0.0f };
    // Six values, one more than there are parameters, so the 24-byte case can offer a surplus
    // float that has to be ignored.
    const std::vector<float> loaded { 0.9f, 0.1f, 0.05f, 0.3f, 1.0f, 0.5f };
    const auto blob = blobOf (loaded);

    struct Case { int size; int covered; };
    // The covered count is the number of whole floats, at most five: 7 bytes hold one, 19 hold
    // four, and 24 hold six of which five count. Left-over bytes change nothing, and neither does
    // a blob too short for one float.
    for (const auto& c : { Case { 0, 0 }, Case { 3, 0 }, Case { 4, 1 }, Case { 7, 1 }, Case { 8, 2 },
                           Case { 19, 4 }, Case { 20, 5 }, Case { 24, 5 } })
    {
        auto processor = makeProcessor (rate, blockSize);
        for (int i = 0; i < numParameters; ++i)
            setParameter (*processor, i, before[(size_t) i]);
        processor->setStateInformation (blob.getData(), c.size);

        auto expected = before;
        for (int i = 0; i < c.covered; ++i)
            expected[(size_t) i] = loaded[(size_t) i];
        EXPECT_EQ (currentValues (*processor), expected) << c.size << " bytes";
    }

    auto processor = makeProcessor (rate, blockSize);
    // A null pointer with a plausible size and a valid pointer with a negative size must both
    // leave the defaults in place.
    processor->setStateInformation (nullptr, 20);
    processor->setStateInformation (blob.getData(), -4);
    EXPECT_EQ (currentValues (*processor), (std::vector<float> { 0.3f, 0.3333f, 0.4f, 1.0f, 0.0f }));
}

TEST (TobrakHost, NonFiniteOrOutOfRangeStateValuesAreMadeSafe)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // By position: NaN, +inf and -inf become the defaults 0.3, 0.3333 and 0.4, then 7.5 becomes 1
    // and -2 becomes 0. The finite test has to come before the clamp, or +inf would end up as 1
    // instead of 0.3333.
    const auto blob = blobOf ({ nan, inf, -inf, 7.5f, -2.0f });
    auto processor = makeProcessor (rate, blockSize);
    restore (*processor, blob);
    // Non-finite values take the default; finite ones are clamped to 0..1.
    EXPECT_EQ (currentValues (*processor), (std::vector<float> { 0.3f, 0.3333f, 0.4f, 1.0f, 0.0f }));
}

TEST (TobrakHost, LoadedStateTakesEffectWithoutAFade)
{
    // A processor running unbypassed that loads a bypassed state sounds from the next sample
    // exactly like one that was bypassed all along.
    const auto input = stereo (plus (sine (50.0, rate, 8 * blockSize, 0.5), sine (2000.0, rate, 8 * blockSize, 0.2)));
    auto reference = makeProcessor (rate, blockSize, { { bypassIndex, 1.0f }, { levelIndex, 0.9f } });
    auto loading = makeProcessor (rate, blockSize, { { levelIndex, 0.9f } });
    // Level comes first and bypass last; the three values between them are the defaults, so after
    // loading both processors have equal settings.
    const auto blob = blobOf ({ 0.9f, 0.3333f, 0.4f, 1.0f, 1.0f });

    const auto expected = processInBlocks (*reference, input, blockSize);
    const auto output = processInBlocks (*loading, input, blockSize, [&] (int block) {
        if (block == 4)
            restore (*loading, blob);
    });
    // The exact match from sample 1024 on works because the bypassed signal is computed even while
    // bypass is off, so its filter state already agrees. Setting the bypass parameter, by
    // contrast, fades over a block.
    for (size_t n = 4 * blockSize; n < 8 * blockSize; ++n)
        ASSERT_EQ (output[0][n], expected[0][n]) << "sample " << n;
}

TEST (TobrakHost, StateRestoreNotifiesListenersAsynchronously)
{
    struct Listener : juce::ChangeListener
    {
        int calls = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    } listener;

    auto processor = makeProcessor (rate, blockSize);
    processor->addChangeListener (&listener);
    const auto blob = blobOf ({ 0.5f, 0.5f, 0.5f, 0.5f, 0.0f });
    restore (*processor, blob);
    EXPECT_EQ (listener.calls, 0); // nothing is called from the restoring thread
    // Delivers the pending change message here and now, so the test needs no running message loop.
    processor->dispatchPendingMessages();
    // The restore changes four values from their defaults, yet the listener is called just once.
    EXPECT_EQ (listener.calls, 1);
    processor->removeChangeListener (&listener);
}

TEST (TobrakHost, OnlyMonoAndStereoLayoutsWithEqualInputAndOutput)
{
    using Set = juce::AudioChannelSet;
    // The 5.1 and quadraphonic rows have equal input and output and are still refused, so matching
    // channel sets are not enough on their own.
    struct Case { Set input; Set output; bool supported; };
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
    };
    TobrakAudioProcessor processor;
    for (const auto& c : cases)
    {
        const auto layout = harvelin::testsupport::mainBuses (c.input, c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.supported)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (TobrakHost, IdentityProgramsAndTheOneBypassParameter)
{
    TobrakAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Tobrak");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Tobrak");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    const auto& parameters = processor.getParameters();
    // Stops the test on a wrong count, as the next check indexes the list with bypassIndex.
    ASSERT_EQ (parameters.size(), numParameters);
    EXPECT_EQ (processor.getBypassParameter(), parameters[bypassIndex]);
    int bypassCount = 0;
    for (auto* parameter : parameters)
        bypassCount += parameter->getName (100) == "Bypass" ? 1 : 0;
    // Hosts must find a single bypass control. It has to be the very object that
    // getBypassParameter returns, because JUCE's VST3 wrapper adds a bypass parameter of its own
    // when that method returns null.
    EXPECT_EQ (bypassCount, 1);
}
} // namespace tobrak::test
