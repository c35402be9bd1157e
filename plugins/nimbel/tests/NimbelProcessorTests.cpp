/*
 * These tests drive the whole processor through its public interface and compare its output with a
 * delayed input, with a reference filter bank or with a level. Each builds its own processor,
 * moves parameters, pushes signals through in blocks and then checks samples, latency or the learn
 * state. That state reads 0 while input passes through, 2 while Learn is held and 6 once reduction
 * runs, and it follows a Learn move when the next block is processed. So the order is set the
 * parameter, process, then check. Reported latency is different: it follows the Lookahead
 * parameter with no block in between.
 */
#include "NimbelTestSupport.h"
#include "ReferenceFilterBank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nimbel
{
namespace
{
    using Signal = std::vector<std::vector<float>>;

    // The right channel takes seed + 1000. The seeds passed in this file stay below 1000, so one
    // call's right channel never shares a seed with another call's left one, and a swap of
    // channels would show up.
    Signal stereoNoise (int numSamples, unsigned seed, float amplitude)
    {
        return { test::noise (numSamples, amplitude, seed), test::noise (numSamples, amplitude, seed + 1000) };
    }

    // Root mean square of x from index `from` to the end, which lets callers skip a settling
    // phase. `from` must be below x.size(): at the size itself the result is 0 / 0, and above it
    // the unsigned subtraction wraps.
    double rms (const std::vector<float>& x, std::size_t from)
    {
        // Summed in double, since tens of thousands of small squares added in float would lose
        // precision.
        double sum = 0.0;
        for (std::size_t n = from; n < x.size(); ++n)
            sum += static_cast<double> (x[n]) * x[n];
        return std::sqrt (sum / static_cast<double> (x.size() - from));
    }

    /** Every output sample equals the input `latency` samples earlier (0 before that). */
    void expectDelayedCopy (const Signal& input, const Signal& output, int latency, std::size_t from = 0)
    {
        // The comparison is exact, so it also proves that no gain or filter touched the samples. A
        // failing ASSERT leaves this helper only; the calling test carries on with its next
        // statement.
        for (std::size_t c = 0; c < input.size(); ++c)
            for (std::size_t n = from; n < input[c].size(); ++n)
            {
                // With a latency of 882, sample 881 must still be 0 and sample 882 must equal
                // input[c][0]. Testing n first keeps the unsigned subtraction from wrapping.
                const float expected = n >= static_cast<std::size_t> (latency) ? input[c][n - static_cast<std::size_t> (latency)] : 0.0f;
                ASSERT_EQ (output[c][n], expected) << "channel " << c << ", sample " << n;
            }
    }

    /** The largest difference between a learn release's block `output` and its expected value:
        the band sum of `tree` fed with `input` faded in over the first N = min (size, 1024)
        samples, faded in again (out[k] = tree (x[k] * k / N) * k / N). */
    double maxErrorFromFadedBandSum (test::ReferenceFilterBank& tree, const std::vector<float>& input,
                                     const std::vector<float>& output)
    {
        // The caller owns the tree's history: a tree that was fed earlier audio models filters
        // that kept running, a new one models filters at rest. The call advances the tree by the
        // whole block.
        const int size = static_cast<int> (input.size());
        const int fade = std::min (size, 1024);
        double maxError = 0.0;
        for (int k = 0; k < size; ++k)
        {
            // In a block of 512 the fade spans the block, so k = 256 gives 0.5. In a block of 2048
            // it ends at k = 1024 and the rest has gain 1. At k = 0 the gain is 0, so the expected
            // output is exactly 0.
            const double gain = k < fade ? static_cast<double> (k) / fade : 1.0;
            double sum = 0.0;
            // The filters have memory, so split must run once per sample and in order, also where
            // the gain is 0.
            for (double band : tree.split (input[static_cast<std::size_t> (k)] * gain))
                sum += band;
            // The gain is applied a second time here, after the filters. Halfway through the fade
            // the signal has therefore been halved on both sides of the tree.
            maxError = std::max (maxError, std::abs (output[static_cast<std::size_t> (k)] - sum * gain));
        }
        return maxError;
    }
} // namespace

// Pins what hosts and saved sessions depend on: order, IDs, display names, ranges and defaults.
TEST (NimbelProcessor, PublishesTheTenParametersInTableOrder)
{
    // ID and display name are separate columns because two rows differ: "Edge" is shown as
    // "Smooth" and "High" as "Treble". Limits and defaults are real values, not normalised ones.
    const struct { const char* id; const char* name; float min, max, def; } rows[] = {
        { "Threshold", "Threshold", -1, 1, 0 }, { "Attack", "Attack", 0.1f, 800, 10 }, { "Release", "Release", 1, 800, 100 },
        { "Edge", "Smooth", 0, 1, 0 }, { "High", "Treble", 0, 6, 1.5f }, { "HPF", "HPF", 0, 200, 50 },
        { "Lookahead", "Lookahead", 0, 1, 1 }, { "Mix", "Mix", 0, 1, 1 }, { "Learn", "Learn", 0, 1, 0 }, { "Gain", "Gain", -12, 12, 0 },
    };

    NimbelAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 10);
    for (int i = 0; i < 10; ++i)
    {
        const auto& row = rows[i];
        // The processor hands out base class pointers; the ID and the range need the ranged type.
        // The assertion stops the test before a failed cast is dereferenced.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), juce::String (row.id));
        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_EQ (parameter->getLabel(), juce::String());
        EXPECT_FLOAT_EQ (parameter->getNormalisableRange().start, row.min);
        EXPECT_FLOAT_EQ (parameter->getNormalisableRange().end, row.max);
        // This holds only if the default sits at its linear place in the range: 50 in 0..200 gives
        // 0.25, and 0 in -12..12 gives 0.5. A skewed range would move such values.
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), (row.def - row.min) / (row.max - row.min)) << row.id;
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue());
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), row.def);
    }
    // Index 1 is Attack, whose default of 10 is written with seven decimals and no unit.
    EXPECT_EQ (parameters[1]->getText (parameters[1]->getDefaultValue(), 0), "10.0000000");
    EXPECT_EQ (processor.getName(), "Nimbel");
    EXPECT_EQ (processor.getProgramName (0), "Nimbel");
    EXPECT_TRUE (processor.hasEditor());
}

// The look-ahead lasts 20 ms at the engine's rate: 0.02 * 44100 = 882 and 0.02 * 192000 = 3840
// samples.
TEST (NimbelProcessor, ReportsTheLookaheadAsLatency)
{
    // The engine never runs below 44.1 kHz, so lower rates keep 882 samples.
    const struct { double rate; int latency; } cases[] = {
        { 44100.0, 882 }, { 48000.0, 960 }, { 96000.0, 1920 }, { 192000.0, 3840 }, { 22050.0, 882 }, { 8000.0, 882 }, { 1234.5678, 882 },
    };
    for (const auto& c : cases)
    {
        auto processor = test::makeProcessor (c.rate, 256);
        EXPECT_EQ (processor->getLatencySamples(), c.latency) << c.rate;
        // No block is processed between the move and the reading, so the new latency must be
        // reported at once. Switching off and on again also shows that the old value comes back.
        test::setNormalised (*processor, lookaheadIndex, 0.0f);
        EXPECT_EQ (processor->getLatencySamples(), 0) << c.rate;
        test::setNormalised (*processor, lookaheadIndex, 1.0f);
        EXPECT_EQ (processor->getLatencySamples(), c.latency) << c.rate;
    }
}

// Until a profile is learned the controls of the reduction must have no effect, not even a
// rounding error. The cases combine mono and stereo, both look-ahead settings and extreme values
// of the three controls.
TEST (NimbelProcessor, BeforeLearningOutputIsTheInputDelayedWhateverGainMixAndTrebleSay)
{
    const struct { int channels; bool lookahead; float gainDb, mix, trebleDb; } cases[] = {
        { 2, true, 0.0f, 1.0f, 1.5f }, { 2, true, 12.0f, 0.25f, 6.0f }, { 2, false, -12.0f, 0.0f, 0.0f },
        { 1, true, 6.0f, 0.5f, 3.0f }, { 1, false, 12.0f, 1.0f, 6.0f },
    };
    for (const auto& c : cases)
    {
        auto processor = test::makeProcessor (48000.0, 256, c.channels);
        test::setReal (*processor, gainIndex, c.gainDb);
        test::setReal (*processor, mixIndex, c.mix);
        test::setReal (*processor, trebleIndex, c.trebleDb);
        test::setNormalised (*processor, lookaheadIndex, c.lookahead ? 1.0f : 0.0f);
        // Read after Lookahead is set, because that parameter decides the delay expected below.
        const int latency = processor->getLatencySamples();
        EXPECT_EQ (latency, c.lookahead ? 960 : 0);

        // 5000 samples are well past the longest delay of 960, so most of the comparison is
        // against real audio, not the leading zeros. The length is no multiple of 256 either.
        Signal input = stereoNoise (5000, 40, 0.8f);
        // The noise has two channels; a mono case keeps the first.
        input.resize (static_cast<std::size_t> (c.channels));
        const auto output = test::processSignal (*processor, input, 256);
        expectDelayedCopy (input, output, latency);
        EXPECT_EQ (processor->getLearnState(), 0);
    }
}

// A host lines tracks up by the reported latency, so bypassing must not shift the audio in time.
// With look-ahead on, the bypassed path still has to delay by 882 samples.
TEST (NimbelProcessor, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    for (bool lookahead : { true, false })
    {
        auto processor = test::makeProcessor (44100.0, 128);
        test::setNormalised (*processor, lookaheadIndex, lookahead ? 1.0f : 0.0f);
        const auto input = stereoNoise (3000, 8, 0.5f);
        // The last argument selects the bypassed processing call.
        const auto output = test::processSignal (*processor, input, 128, true);
        expectDelayedCopy (input, output, processor->getLatencySamples());
    }
}

TEST (NimbelProcessor, ResumingFromBypassNeverReplaysAudioFromBeforeTheBypass)
{
    // Reducing, a loud tone, then more than the latency of silence while bypassed: once the
    // bypass ends, silence in is silence out (nothing the bands held from before the bypass).
    for (bool lookahead : { true, false })
    {
        auto processor = test::makeProcessor (44100.0, 256);
        test::setNormalised (*processor, lookaheadIndex, lookahead ? 1.0f : 0.0f);
        // Learning from noise of amplitude 0.01 puts the thresholds far below the 0.5 tone that
        // follows, so the tone gets through the reduction.
        test::learnNoise (*processor, stereoNoise (22050, 30, 0.01f), 256);
        ASSERT_EQ (processor->getLearnState(), 6);

        Signal tone (2, std::vector<float> (8192));
        // 0.05 radians per sample is about 351 Hz at 44.1 kHz.
        for (std::size_t n = 0; n < tone[0].size(); ++n)
            tone[0][n] = tone[1][n] = 0.5f * static_cast<float> (std::sin (0.05 * static_cast<double> (n)));
        const auto loud = test::processSignal (*processor, tone, 256);
        // Makes sure that loud audio really went through the bands. Had the tone been suppressed,
        // the silence checked below would prove nothing. An untouched sine of amplitude 0.5 has an
        // RMS of about 0.35.
        ASSERT_GT (rms (loud[0], 4096), 0.1);

        // 4096 samples exceed the look-ahead of 882, so the delay line holds nothing but silence
        // by the end of the bypass. What could still sound afterwards is the memory of the
        // filters.
        const Signal silence (2, std::vector<float> (4096));
        test::processSignal (*processor, silence, 256, true);
        const auto resumed = test::processSignal (*processor, silence, 256);
        EXPECT_EQ (processor->getLearnState(), 6);
        // Compared with exactly 0, without a tolerance, so even a faint decaying filter tail
        // fails.
        for (std::size_t c = 0; c < 2; ++c)
            for (std::size_t n = 0; n < resumed[c].size(); ++n)
                ASSERT_EQ (resumed[c][n], 0.0f) << "lookahead " << lookahead << ", channel " << c << ", sample " << n;
    }
}

// Pressing Learn switches to the delayed input, and the first block after the press rises from 0
// so that the switch does not click.
TEST (NimbelProcessor, LearnPressBlockFadesInTheDelayedInput)
{
    // The sizes cover a single sample (fade of 1, so that sample is 0), a fade over the whole
    // block (300 and 1024) and a fade that ends inside the block (2048).
    for (int blockSize : { 1, 300, 1024, 2048 })
    {
        auto processor = test::makeProcessor (44100.0, blockSize);
        const int latency = processor->getLatencySamples();
        // More than the 882 samples of latency, so the index before + k - latency below starts at
        // 1118 and never goes negative.
        const int before = 2000;
        const auto input = stereoNoise (before + blockSize, 50, 0.5f);

        Signal head { { input[0].begin(), input[0].begin() + before }, { input[1].begin(), input[1].begin() + before } };
        Signal tail { { input[0].begin() + before, input[0].end() }, { input[1].begin() + before, input[1].end() } };
        // Blocks of 500 are longer than the size prepared for in the cases of 1 and 300, so this
        // also exercises oversized blocks.
        test::processSignal (*processor, head, 500);

        test::setNormalised (*processor, learnIndex, 1.0f);
        // The tail is exactly one block, so the press and the complete fade fall within this call.
        const auto output = test::processSignal (*processor, tail, blockSize);
        EXPECT_EQ (processor->getLearnState(), 2) << blockSize;

        const int fade = std::min (blockSize, 1024);
        for (std::size_t c = 0; c < 2; ++c)
            for (int k = 0; k < blockSize; ++k)
            {
                const float delayed = input[c][static_cast<std::size_t> (before + k - latency)];
                // Computed in float and compared within a few units in the last place, since the
                // product may round differently.
                const float gain = k < fade ? static_cast<float> (k) / static_cast<float> (fade) : 1.0f;
                ASSERT_FLOAT_EQ (output[c][static_cast<std::size_t> (k)], delayed * gain) << blockSize << " " << k;
            }
    }
}

// Follows a full learning cycle: press, hold, release and press again.
TEST (NimbelProcessor, LearnReleaseBlockFinishesLearningAndFadesIn)
{
    auto processor = test::makeProcessor (44100.0, 512);
    test::setNormalised (*processor, learnIndex, 1.0f);
    test::processSignal (*processor, stereoNoise (44100, 60, 0.3f), 512);
    // During the pass the state is 2 but nothing counts as learned yet; that comes with the block
    // that sees the release.
    EXPECT_EQ (processor->getLearnState(), 2);
    EXPECT_FALSE (processor->isLearned());

    test::setNormalised (*processor, learnIndex, 0.0f);
    const auto output = test::processSignal (*processor, stereoNoise (512, 61, 0.3f), 512);
    EXPECT_EQ (processor->getLearnState(), 6);
    EXPECT_TRUE (processor->isLearned());
    // The fade starts at gain 0, so the first sample is exactly 0 in both channels.
    EXPECT_EQ (output[0][0], 0.0f);
    EXPECT_EQ (output[1][0], 0.0f);

    // A new press while reducing starts a new learning pass.
    test::setNormalised (*processor, learnIndex, 1.0f);
    test::processSignal (*processor, stereoNoise (512, 62, 0.3f), 512);
    EXPECT_EQ (processor->getLearnState(), 2);
}

TEST (NimbelProcessor, LearnReleaseBlockFadesInBothItsInputAndItsOutput)
{
    // Mix 0 and no look-ahead: the release block's output is the band sum of the crossover tree
    // (which ran through the learning pass) fed with the faded input, faded again.
    for (int blockSize : { 512, 2048 })
    {
        auto processor = test::makeProcessor (44100.0, blockSize);
        test::setNormalised (*processor, lookaheadIndex, 0.0f);
        // Mix 0 leaves the dry path, which is still split into bands and summed. That makes the
        // output predictable without modelling the detectors.
        test::setReal (*processor, mixIndex, 0.0f);
        // One silent block runs with these settings before the press, so the learning signal meets
        // a processor that is already running and whose filters hold no sound.
        test::processSignal (*processor, Signal (2, std::vector<float> (static_cast<std::size_t> (blockSize))), blockSize);

        const auto learning = stereoNoise (8 * blockSize, 63, 0.3f);
        const auto release = stereoNoise (blockSize, 64, 0.3f);
        test::setNormalised (*processor, learnIndex, 1.0f);
        test::processSignal (*processor, learning, blockSize);
        test::setNormalised (*processor, learnIndex, 0.0f);
        const auto output = test::processSignal (*processor, release, blockSize);
        ASSERT_EQ (processor->getLearnState(), 6);

        for (std::size_t c = 0; c < 2; ++c)
        {
            // Each channel needs its own tree, because the filters remember what they were fed.
            // The learning signal goes in without a fade, which leaves the tree where the
            // processor's filters stand at the release.
            test::ReferenceFilterBank tree (44100.0);
            for (float x : learning[c])
                tree.split (x);
            // The bound is about 1/600 of the noise amplitude of 0.3, leaving room for rounding
            // while a missing or single fade would exceed it.
            EXPECT_LT (maxErrorFromFadedBandSum (tree, release[c], output[c]), 5.0e-4) << "block " << blockSize << ", channel " << c;
        }
    }
}

TEST (NimbelProcessor, LearnedStateLoadedWhilePlayingStartsLikeALearnRelease)
{
    // Passing the input through, the processor loads a learned state: reduction starts at the
    // next block from clean crossover filters (nothing of the audio they split before comes
    // back), with the block's input and output faded in as on a learn release, so the band sum
    // does not set in abruptly. Mix 0 and no look-ahead: the faded band sum of a tree that starts
    // at rest.
    for (int blockSize : { 512, 2048 })
    {
        auto processor = test::makeProcessor (44100.0, blockSize);
        test::setNormalised (*processor, lookaheadIndex, 0.0f);
        test::setReal (*processor, mixIndex, 0.0f);
        test::learnNoise (*processor, stereoNoise (8 * blockSize, 65, 0.3f), blockSize);
        // Reduction runs on noise here so that the crossover filters hold audio, which must not
        // come back later.
        test::processSignal (*processor, stereoNoise (4 * blockSize, 66, 0.3f), blockSize);
        ASSERT_EQ (processor->getLearnState(), 6);

        // Byte 0 of a state is the learned flag. Clearing it in a copy gives two states that
        // differ in nothing but that flag.
        auto learned = test::stateOf (*processor);
        auto unlearned = learned;
        unlearned[0] = 0;
        harvelin::testsupport::restore (*processor, unlearned);
        test::processSignal (*processor, stereoNoise (4 * blockSize, 67, 0.3f), blockSize);
        // Confirms that the input is passing through, so the restore below really starts reduction
        // anew.
        ASSERT_EQ (processor->getLearnState(), 0);

        harvelin::testsupport::restore (*processor, learned);
        const auto block = stereoNoise (blockSize, 68, 0.3f);
        const auto output = test::processSignal (*processor, block, blockSize);
        ASSERT_EQ (processor->getLearnState(), 6);

        for (std::size_t c = 0; c < 2; ++c)
        {
            // Unlike the learn release test, this tree gets no earlier audio: it matches only if
            // the processor cleared its filters when reduction started.
            test::ReferenceFilterBank tree (44100.0);
            EXPECT_LT (maxErrorFromFadedBandSum (tree, block[c], output[c]), 5.0e-4) << "block " << blockSize << ", channel " << c;
        }
    }
}

TEST (NimbelProcessor, NoiseAtTheLearnedLevelIsReduced)
{
    auto processor = test::makeProcessor (44100.0, 256);
    test::learnNoise (*processor, stereoNoise (44100, 70, 0.25f), 256);
    ASSERT_TRUE (processor->isLearned());

    // Two seconds at the learned amplitude, but from other seeds, so the reduction must come from
    // the level and not from a repeated signal.
    const auto input = stereoNoise (2 * 44100, 71, 0.25f);
    const auto output = test::processSignal (*processor, input, 256);
    for (std::size_t c = 0; c < 2; ++c)
    {
        // Only the second second is measured, after the look-ahead and the detectors have settled.
        // -10 dB means that less than about 0.32 of the input's RMS is left.
        const double reductionDb = 20.0 * std::log10 (rms (output[c], 44100) / rms (input[c], 44100));
        EXPECT_LT (reductionDb, -10.0) << c;
        for (float x : output[c])
            ASSERT_TRUE (std::isfinite (x));
    }
}

TEST (NimbelProcessor, ToneThirtyDecibelsAboveTheThresholdPassesWithTheLawsGain)
{
    // DC is band 0's tone (the whole tree has gain 1 at DC and the shelf leaves it alone). 30 dB
    // above its learned threshold the expander's law keeps 1 - 10^(-10 / 20) of it (ratio 1.5).
    auto processor = test::makeProcessor (44100.0, 256);
    test::learnNoise (*processor, stereoNoise (44100, 80, 0.25f), 256);
    // Set after learning, so the profile itself was measured with the default high-pass.
    test::setReal (*processor, hpfIndex, 0.0f); // no detector high-pass: the detector sees DC

    const auto blob = test::stateOf (*processor);
    // Offset 1 is the first profile value, right after the flag byte. With Threshold at its
    // default of 0 the profile value is the threshold itself.
    const float thresholdDb = test::floatAt (blob, 1); // index 0 = band 0
    ASSERT_LT (thresholdDb, -20.0f);
    // A threshold of -40 dB would give a level of 10^(-10 / 20) = 0.316.
    const double level = std::pow (10.0, (thresholdDb + 30.0) / 20.0);

    const Signal input (2, std::vector<float> (2 * 44100, static_cast<float> (level)));
    const auto output = test::processSignal (*processor, input, 256);
    // The factor is 1 - 0.316 = 0.684, so the level of 0.316 from the example would come out as
    // about 0.216.
    const double expected = level * (1.0 - std::pow (10.0, -10.0 / 20.0));
    // The last sample of two seconds is used, when the gain has settled. The tolerance is 0.2
    // percent of the expected value.
    EXPECT_NEAR (output[0].back(), expected, 2.0e-3 * expected);
    EXPECT_NEAR (output[1].back(), expected, 2.0e-3 * expected);
}

TEST (NimbelProcessor, GainScalesTheReducedOutput)
{
    auto quiet = test::makeProcessor (44100.0, 256);
    auto loud = test::makeProcessor (44100.0, 256);
    const auto noise = stereoNoise (22050, 90, 0.25f);
    for (auto* p : { quiet.get(), loud.get() })
    {
        test::setReal (*p, mixIndex, 0.5f); // both the reduced and the dry path reach the output
        test::learnNoise (*p, noise, 256);
    }
    // Gain moves only after both processors have learned the same noise, so their profiles and
    // filters are identical and Gain is the single difference.
    test::setReal (*loud, gainIndex, 6.0f);

    const auto input = stereoNoise (4096, 91, 0.25f);
    const auto a = test::processSignal (*quiet, input, 256);
    const auto b = test::processSignal (*loud, input, 256);
    // Uses the shared conversion, about 1.995 for 6 dB, because the comparison below is exact and
    // needs the same float factor.
    const float g = harvelin::dsp::dbToGain (6.0f);
    // Exact equality requires Gain to be the last multiplication, after reduced and dry signals
    // are mixed. Applied to one path alone it would fail at Mix 0.5.
    for (std::size_t n = 512; n < a[0].size(); ++n) // after the 256-sample Gain ramp
        ASSERT_EQ (b[0][n], a[0][n] * g) << n;
}

TEST (NimbelProcessor, NonFiniteHugeAndSubnormalInputSamplesActAsSilence)
{
    auto clean = test::makeProcessor (44100.0, 256);
    auto dirty = test::makeProcessor (44100.0, 256);
    const auto noise = stereoNoise (22050, 100, 0.25f);
    test::learnNoise (*clean, noise, 256);
    test::learnNoise (*dirty, noise, 256);

    // Both signals start out equal. At the chosen places one gets a bad value and the other a 0.
    auto zeroed = stereoNoise (8192, 101, 0.5f);
    auto poisoned = zeroed;
    // 1.0e-42 is subnormal for a float, while 3.0e35 and -1.0e31 are finite but far beyond any
    // audio level.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1.0e-42f, 3.0e35f, -1.0e31f };
    for (std::size_t i = 0; i < 40; ++i)
    {
        // Positions run from 37 to 7720 and stay inside the 8192 samples. Steps of 197 move them
        // around within the 256-sample blocks.
        const std::size_t at = 37 + i * 197;
        // Even i goes to the left channel, which gets NaN, minus infinity and 3.0e35; odd i sends
        // the other three values to the right.
        poisoned[i % 2][at] = bad[i % std::size (bad)];
        zeroed[i % 2][at] = 0.0f;
    }

    const auto a = test::processSignal (*clean, zeroed, 256);
    const auto b = test::processSignal (*dirty, poisoned, 256);
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t n = 0; n < a[c].size(); ++n)
        {
            ASSERT_TRUE (std::isfinite (b[c][n]));
            // One bad value that reached a filter or detector would make later samples differ, so
            // the whole output is compared exactly.
            ASSERT_EQ (a[c][n], b[c][n]) << c << " " << n;
        }
}

TEST (NimbelProcessor, LowDetectorHighPassSettingsReduceLikeTheDefault)
{
    // The detector high-pass low in the HPF range (its poles within 1e-4 of z = 1) takes only
    // the lowest frequencies out of the band levels, as the default 50 Hz does: over seconds of
    // noise the output stays finite and within 1 dB of the default's level. (Settings below
    // about 0.3 Hz settle on the level step from the learned noise over longer than this.)
    const struct { double rate; float hpfHz; } cases[] = {
        { 44100.0, 1.0f }, { 96000.0, 0.5f }, { 192000.0, 8.0f }, { 192000.0, 2.0f },
    };
    for (const auto& c : cases)
    {
        const auto input = stereoNoise (static_cast<int> (4.0 * c.rate), 131, 0.3f);
        double levels[2] {};
        // Variant 0 uses the low setting and variant 1 the default 50 Hz; everything else, noise
        // included, is the same.
        for (int variant = 0; variant < 2; ++variant)
        {
            auto processor = test::makeProcessor (c.rate, 512);
            // The learned noise is 30 times weaker than the test signal, almost 30 dB, so the
            // signal lies well above the thresholds.
            test::learnNoise (*processor, stereoNoise (4096, 130, 0.01f), 512);
            test::setReal (*processor, hpfIndex, variant == 0 ? c.hpfHz : 50.0f);
            ASSERT_TRUE (processor->isLearned());

            const auto output = test::processSignal (*processor, input, 512);
            for (std::size_t n = 0; n < output[0].size(); ++n)
                ASSERT_TRUE (std::isfinite (output[0][n]) && std::isfinite (output[1][n]))
                    << c.rate << " Hz, HPF " << c.hpfHz << ", sample " << n;
            // The first two of the four seconds are skipped, as a very low high-pass takes long to
            // settle.
            levels[variant] = rms (output[0], output[0].size() / 2);
        }
        EXPECT_NEAR (20.0 * std::log10 (levels[0] / levels[1]), 0.0, 1.0) << c.rate << " Hz, HPF " << c.hpfHz;
    }
}

TEST (NimbelProcessor, SurvivesOddBlocksAndRates)
{
    // A low and fractional rate. The latency stays at 882, as the engine does not go below 44.1
    // kHz.
    auto processor = test::makeProcessor (1234.5678, 64);
    EXPECT_EQ (processor->getLatencySamples(), 882);
    test::learnNoise (*processor, stereoNoise (4000, 110, 0.25f), 64);
    EXPECT_TRUE (processor->isLearned());

    juce::MidiBuffer midi;
    // An empty block, tiny blocks and one of 10000 samples, far beyond the 64 prepared for, on one
    // running processor. Single samples after the long block check that it left usable state
    // behind.
    for (int n : { 0, 1, 2, 10000, 1 })
    {
        juce::AudioBuffer<float> buffer (2, n);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.01f * static_cast<float> (i)));
        processor->processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
    }

    // A host's parameter flush: no channels at all.
    juce::AudioBuffer<float> empty (0, 0);
    processor->processBlock (empty, midi);
    processor->processBlockBypassed (empty, midi);

    // Rate and block changes without a release.
    processor->setRateAndBufferSizeDetails (96000.0, 32);
    processor->prepareToPlay (96000.0, 32);
    EXPECT_EQ (processor->getLatencySamples(), 1920);
    // Preparing again changes the latency but must keep the learned profile.
    EXPECT_TRUE (processor->isLearned());
}

TEST (NimbelProcessor, FollowsAHostRateChangeThatCameWithoutPrepare)
{
    // A new host rate seen at the start of a block re-prepares the engine (rates above 44 kHz);
    // lower rates keep the 44.1 kHz engine.
    auto processor = test::makeProcessor (44100.0, 256);
    const Signal block = stereoNoise (256, 120, 0.2f);

    // Only the rate is announced; prepareToPlay is left out on purpose, so the change has to be
    // noticed while processing.
    processor->setRateAndBufferSizeDetails (96000.0, 256);
    test::processSignal (*processor, block, 256);
    EXPECT_EQ (processor->getEngine().getSampleRate(), 96000.0);
    EXPECT_EQ (processor->getEngine().getLatencySamples(), 1920);

    processor->setRateAndBufferSizeDetails (22050.0, 256);
    test::processSignal (*processor, block, 256);
    // 22050 Hz leaves the engine as it stands, which here is the 96 kHz one from the step before.
    EXPECT_EQ (processor->getEngine().getSampleRate(), 96000.0);
}

TEST (NimbelProcessor, SupportsMatchingMonoAndStereoLayouts)
{
    NimbelAudioProcessor processor;
    using harvelin::testsupport::mainBuses;
    EXPECT_TRUE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    // Equal input and output are not enough: 5.1 on both sides is refused, as is mono paired with
    // stereo.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (mainBuses (juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1())));
}

} // namespace nimbel
