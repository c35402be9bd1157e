// The trigger detector, envelopes, thump oscillator, noise burst and the display hand-over, each
// on its own, against the design's formulas computed here in double precision.
#include "dsp/AREnvelope.h"
#include "dsp/IIRSection.h"
#include "dsp/NoiseBurst.h"
#include "dsp/ThumpOscillator.h"
#include "dsp/TransientExtractor.h"
#include "dsp/TriggerBandPass.h"
#include "dsp/UIBlockFifo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace lumeno
{
namespace
{
//==================================================================================================
// Band-pass width

TEST (TriggerBandPass, WidthInCentsBecomesTheQualityFactorOfThatBandwidth)
{
    // The second column is a hand-checkable value that pins the formula below as well as the
    // function under test. 1200 cents is one octave, so r = 2 and Q = sqrt (2) / (2 - 1) = 1.414.
    struct Case { float cents; double approximately; };
    for (const auto& c : { Case { 100.0f, 17.3 }, Case { 800.0f, 2.15 }, Case { 1200.0f, 1.414 }, Case { 12000.0f, 0.031 } })
    {
        const double r = std::pow (2.0, c.cents / 1200.0);
        const double q = std::sqrt (r) / (r - 1.0);
        EXPECT_FLOAT_EQ (bandPassQFromCents (c.cents), (float) q) << c.cents;
        EXPECT_NEAR (q, c.approximately, c.approximately * 0.01) << c.cents;
    }
}

TEST (TriggerBandPass, PassesItsCentreAndAttenuatesAnOctaveAway)
{
    const double rate = 48000.0;
    // Measures the steady-state gain of a unit sine through a fresh filter. Input and output peaks
    // compare directly because the sine has amplitude 1, and samples up to 24000 are left out so
    // that the start-up transient does not count.
    const auto gainAt = [&] (double frequency)
    {
        TriggerBandPass filter;
        double peak = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            // Designing again before each sample with unchanged values must not disturb the
            // running filter; a design that cleared the state here would spoil the gain measured
            // below.
            filter.design (rate, 400.0f, 800.0f);
            const float y = filter.process ((float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate));
            if (i > 24000)
                peak = std::max (peak, (double) std::abs (y));
        }
        return peak;
    };
    EXPECT_NEAR (gainAt (400.0), 1.0, 0.01);
    // 1600 Hz and 100 Hz lie two octaves above and below the 400 Hz centre.
    EXPECT_LT (gainAt (1600.0), 0.1);
    EXPECT_LT (gainAt (100.0), 0.1);
}

//==================================================================================================
// Transient extractor

struct ExtractorLaw
{
    // In dB, on the same scale as the level computed from the input.
    double threshold;
    // Static curve of a 100:1 compressor with a knee 3 dB wide, centred on the threshold; the
    // result is in dB and is zero or negative. At threshold -20 and level -20 the overshoot is
    // 1.5, giving 2.25 * -0.99 / 6 = -0.371 dB.
    double gainReduction (double x) const
    {
        // Keeps zero input away from log10, which would give minus infinity.
        if (x <= 0.0)
            return 0.0;
        const double level = 20.0 * std::log10 (x);
        if (level < threshold - 1.5)
            return 0.0;
        // Both branches meet at this edge: 1.5 * -0.99 = -1.485 here, and the knee formula gives 3
        // * 3 * -0.99 / 6 = -1.485 as well. The choice of >= therefore causes no step in the
        // curve.
        if (level >= threshold + 1.5)
            return (level - threshold) * (1.0 / 100.0 - 1.0);
        const double overshoot = level - threshold + 1.5;
        return overshoot * overshoot * (1.0 / 100.0 - 1.0) / 6.0;
    }
};

TEST (TransientExtractor, PrepareSetsTheAttackAndReleaseOfTheSmoothedReduction)
{
    TransientExtractor extractor;
    extractor.prepare (48000.0);
    // The constants are times in seconds, turned into one-pole step sizes. The attack is about
    // 109.2 samples at 48 kHz, so each step covers about 0.9 % of the remaining distance. A larger
    // coefficient means faster movement here, the reverse of AREnvelope's coefficients.
    EXPECT_NEAR (extractor.getAttackCoefficient(), 1.0 - std::exp (-1.0 / (0.0022758306 * 48000.0)), 1.0e-6);
    EXPECT_NEAR (extractor.getReleaseCoefficient(), 1.0 - std::exp (-1.0 / (0.015930815 * 48000.0)), 1.0e-6);
    EXPECT_EQ (extractor.getState(), 0.0f);
    EXPECT_EQ (extractor.getThreshold(), 0.0f);
}

// A new extractor starts with state 0, so one process call shows the static curve scaled by a
// single attack step. Each case needs its own extractor, since a second sample would start from
// the state the first one left.
TEST (TransientExtractor, FirstStepFollowsTheKneeAndStraightBranches)
{
    struct Case { float threshold; double levelDb; };
    const Case cases[] = {
        { -20.0f, -30.0 },  // below the knee: no reduction
        { -20.0f, -21.5 },  // exactly at the lower edge: the knee branch, which gives 0
        { -20.0f, -20.0 },  // inside the knee
        { -20.0f, -18.5 },  // exactly at the upper edge: the straight branch
        { -20.0f, -6.0 },   // far above
        { 0.0f, -1.0 },     // Trig Floor 100 %: only peaks above -1.5 dBFS
        { 0.0f, -2.0 },
    };

    for (const auto& c : cases)
    {
        TransientExtractor extractor;
        extractor.prepare (44100.0);
        extractor.setThreshold (c.threshold);
        const float x = (float) std::pow (10.0, c.levelDb / 20.0);

        const ExtractorLaw law { c.threshold };
        const double gr = law.gainReduction (x);
        // The smoothing runs on the square of the reduction, and the root is taken afterwards. For
        // threshold -20 and level -6, gr = -13.86 and y = 192.1; one attack step of about 0.00991
        // leaves a state of 1.90, whose root of 1.38 dB is a gain of about 0.853.
        const double y = gr * gr;
        const double state = y > 0.0 ? extractor.getAttackCoefficient() * y : 0.0;
        const double expected = std::pow (10.0, -std::sqrt (state) / 20.0);

        EXPECT_NEAR (extractor.process (x), expected, 1.0e-5) << c.threshold << " " << c.levelDb;
    }
}

TEST (TransientExtractor, SilenceLetsTheGainReturnToOneWithTheRelease)
{
    TransientExtractor extractor;
    extractor.prepare (44100.0);
    extractor.setThreshold (-40.0f);
    // 0.5 is about -6 dBFS, some 34 dB above the threshold, so these samples build up a clearly
    // non-zero state for the release to work on.
    for (int i = 0; i < 100; ++i)
        extractor.process (0.5f);
    const double loud = extractor.getState();
    ASSERT_GT (loud, 0.0);

    const double release = extractor.getReleaseCoefficient();
    // With silent input the target is 0, so each release step only multiplies the state by 1 -
    // release. The tolerance is relative because the state is a squared dB value and may be large.
    double expected = loud;
    for (int i = 0; i < 50; ++i)
    {
        extractor.process (0.0f);
        expected *= 1.0 - release;
    }
    EXPECT_NEAR (extractor.getState(), expected, expected * 1.0e-4);

    // Four seconds are about 251 release time constants. What is left of the state is far too
    // small to move a single-precision gain off 1, which is why the check can be exact.
    for (int i = 0; i < 44100 * 4; ++i)
        extractor.process (0.0f);
    EXPECT_EQ (extractor.process (0.0f), 1.0f);
}

//==================================================================================================
// Envelope follower

TEST (AREnvelope, CoefficientsComeFromWholeSamplesOfTheTimes)
{
    AREnvelope envelope;
    envelope.prepare (48000.0);
    envelope.setAttackTime (5.0f);
    envelope.setReleaseTime (0.7f); // 33.6 samples: 33
    // 5 ms at 48 kHz is exactly 240 samples. These coefficients are the share of the old distance
    // that is kept per sample, so a longer time gives a value closer to 1.
    EXPECT_NEAR (envelope.getAttackCoefficient(), std::exp (-1.0 / 240.0), 1.0e-6);
    EXPECT_NEAR (envelope.getReleaseCoefficient(), std::exp (-1.0 / 33.0), 1.0e-6);
}

TEST (AREnvelope, RisesWithTheAttackFallsWithTheReleaseAndStaysInRange)
{
    AREnvelope envelope;
    envelope.prepare (48000.0);
    envelope.setAttackTime (1.0f);
    envelope.setReleaseTime (10.0f);
    const double attack = std::exp (-1.0 / 48.0), release = std::exp (-1.0 / 480.0);

    // Double-precision model of the follower: each step keeps the coefficient's share of the
    // distance to the target. The first rising step goes from 0 to 0.8 * (1 - exp (-1 / 48)),
    // about 0.0165.
    double value = 0.0;
    for (int i = 0; i < 20; ++i)
    {
        value = 0.8 + attack * (value - 0.8);
        // The negative input must rise towards +0.8, which shows that the follower works on the
        // absolute value.
        EXPECT_NEAR (envelope.process (-0.8f), value, 1.0e-6);
        // Phase 0 is reported while the value rises, phase 1 while it falls.
        EXPECT_EQ (envelope.getPhase(), 0);
    }
    for (int i = 0; i < 20; ++i)
    {
        value = release * value;
        EXPECT_NEAR (envelope.process (0.0f), value, 1.0e-6);
        EXPECT_EQ (envelope.getPhase(), 1);
    }

    // Input far above full scale must be held at 1 during the rise and must settle on exactly 1,
    // not close to it.
    for (int i = 0; i < 1000; ++i)
        EXPECT_LE (envelope.process (50.0f), 1.0f);
    EXPECT_EQ (envelope.getValue(), 1.0f);
}

// A time of zero whole samples must give coefficient 0 and not a division by zero. Nothing of the
// old value is then kept, so the output equals the rectified input both when rising to 0.25 and
// when falling to 0.125.
TEST (AREnvelope, TimeShorterThanASampleFollowsTheInputAtOnce)
{
    AREnvelope envelope; // never prepared: the rate is 0
    envelope.setAttackTime (5.0f);
    envelope.setReleaseTime (5.0f);
    EXPECT_EQ (envelope.getAttackCoefficient(), 0.0f);
    EXPECT_EQ (envelope.process (0.25f), 0.25f);
    EXPECT_EQ (envelope.process (-0.125f), 0.125f);
}

//==================================================================================================
// Thump oscillator

TEST (ThumpOscillator, GlidesDownOverTheFallLengthAndRestartsUpOverTheRiseLength)
{
    ThumpOscillator thump;
    // The last two arguments are the rise and fall lengths in samples: the fall from 100 to 50 Hz
    // takes 20 steps of 2.5 Hz, while rises take 10 steps.
    thump.prepare (48000.0, 100.0f, 10, 20);
    EXPECT_EQ (thump.getFrequency(), 100.0f);
    thump.baseFrequency = 100.0f;
    thump.dropFrequency = 50.0f;

    for (int i = 1; i <= 4; ++i)
    {
        // The flag selects the target, dropFrequency when true and baseFrequency when false. The
        // amplitude is 0 because only the glide is checked here.
        thump.process (0.0f, true);
        EXPECT_NEAR (thump.getFrequency(), 100.0 - 2.5 * i, 1.0e-4);
    }
    // A new, higher target in mid-glide starts from the glide value (90 Hz), over the rise length.
    for (int i = 1; i <= 10; ++i)
    {
        // The step is worked out from where the glide stands: (100 - 90) / 10 = 1 Hz per sample.
        thump.process (0.0f, false);
        EXPECT_NEAR (thump.getFrequency(), 90.0 + i, 1.0e-4);
    }
    // One more call after the glide must sit on the target exactly, with no rounding left over
    // from the added steps, and the countdown must rest at 0 and not go below it.
    thump.process (0.0f, false);
    EXPECT_EQ (thump.getFrequency(), 100.0f);
    EXPECT_EQ (thump.getGlideCountdown(), 0);
}

TEST (ThumpOscillator, NoPitchDropKeepsTheBaseFrequencyAndZeroLengthsJump)
{
    ThumpOscillator thump;
    thump.prepare (44100.0, 70.0f, 0, 0);
    thump.baseFrequency = 70.0f;
    thump.dropFrequency = 70.0f;
    for (int i = 0; i < 100; ++i)
    {
        // The flag flips every 10 samples, but both targets are 70 Hz, so the frequency must stay
        // bit-exact through each change.
        thump.process (1.0f, (i / 10) % 2 == 0);
        ASSERT_EQ (thump.getFrequency(), 70.0f);
    }

    // With a fall length of 0 the new frequency applies in the same call. The finite check catches
    // a step computed by dividing by that length.
    thump.dropFrequency = 40.0f;
    const float y = thump.process (1.0f, true);
    EXPECT_EQ (thump.getFrequency(), 40.0f);
    EXPECT_TRUE (std::isfinite (y));
}

TEST (ThumpOscillator, ToneIsTheCosineAtTheCurrentFrequencyAboveTheLowCut)
{
    const double rate = 48000.0;
    ThumpOscillator thump;
    thump.prepare (rate, 200.0f, 10, 10);
    // With equal targets the flag has no influence on the pitch, and the tone is steady from the
    // first sample.
    thump.baseFrequency = thump.dropFrequency = 200.0f;

    // Two 20 Hz Butterworth high-pass sections leave a 200 Hz tone within a few hundredths.
    double peak = 0.0;
    int crossings = 0;
    float previous = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        const float y = thump.process (0.5f, false);
        if (i >= 24000)
        {
            peak = std::max (peak, (double) std::abs (y));
            // Counts upward zero crossings, one per cycle. The window may begin anywhere in a
            // cycle, so the count can be off by one.
            if (previous < 0.0f && y >= 0.0f)
                ++crossings;
        }
        previous = y;
        // The phase must wrap within the half-open range from 0 to 2 pi; twoPi itself is already
        // outside it.
        ASSERT_GE (thump.getPhase(), 0.0f);
        ASSERT_LT (thump.getPhase(), ThumpOscillator::twoPi);
    }
    EXPECT_NEAR (peak, 0.5, 0.02);
    EXPECT_NEAR (crossings, 100, 1); // 200 Hz over half a second
}

//==================================================================================================
// Noise burst

double correlation (const std::vector<float>& a, const std::vector<float>& b)
{
    // Normalised correlation without removing the mean, which suits noise centred on 0. It gives 1
    // for identical signals and near 0 for independent ones. The second vector must be at least as
    // long as the first, and neither may be all zeros, or the division is 0 / 0.
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ab += (double) a[i] * b[i];
        aa += (double) a[i] * a[i];
        bb += (double) b[i] * b[i];
    }
    return ab / std::sqrt (aa * bb);
}

// Calling processUnfiltered per sample and then filter once over the run must equal process. The
// low cut therefore has to carry its state from run to run, and the oscillator must not depend on
// the filtered output.
TEST (ThumpOscillator, UnfilteredRunThroughTheLowCutGivesTheSamplesOfProcess)
{
    ThumpOscillator bySample, byRun;
    for (auto* thump : { &bySample, &byRun })
    {
        thump->prepare (48000.0, 70.0f, 120, 600);
        thump->setLowCut (60.0f);
        thump->dropFrequency = 40.0f;
    }
    std::mt19937 random (11u);
    std::uniform_real_distribution<float> amplitude (0.0f, 1.0f);
    int sample = 0;
    // The lengths include 0 and 1 to cover empty and minimal runs. The flag flips every 50
    // samples, counted across runs, so glides start in the middle of a run and are interrupted
    // before their 120 or 600 samples are over.
    for (const int n : { 64, 1, 2, 0, 17, 64, 64 })
    {
        std::vector<float> run ((size_t) n), expected ((size_t) n);
        for (int j = 0; j < n; ++j, ++sample)
        {
            // Drawn once and given to both oscillators; a draw for each would feed them different
            // amplitudes.
            const float a = amplitude (random);
            const bool releasing = (sample / 50) % 2 == 1;
            expected[(size_t) j] = bySample.process (a, releasing);
            run[(size_t) j] = byRun.processUnfiltered (a, releasing);
        }
        byRun.filter (run.data(), n);
        for (int j = 0; j < n; ++j)
            ASSERT_EQ (run[(size_t) j], expected[(size_t) j]) << n << " " << j;
    }
}

TEST (NoiseBurst, WidthCrossFadesFromIdenticalToIndependentChannels)
{
    struct Case { float width; double correlationAtLeast, correlationAtMost; };
    // At width 0.5 each channel is half its own noise and half the shared noise. The shared part
    // then makes up half of the power, which gives a correlation near 0.5; the limits leave room
    // for the finite number of samples.
    for (const auto& c : { Case { 0.0f, 1.0, 1.0 }, Case { 1.0f, -0.05, 0.05 }, Case { 0.5f, 0.3, 0.7 } })
    {
        NoiseBurst burst;
        burst.setSeed (42);
        burst.prepare (48000.0);
        std::vector<float> left, right;
        for (int i = 0; i < 20000; ++i)
        {
            float out[2];
            burst.process (out, 0.5f, c.width);
            left.push_back (out[0]);
            right.push_back (out[1]);
            if (c.width == 0.0f)
            {
                ASSERT_EQ (out[0], out[1]);
            }
        }
        const double r = correlation (left, right);
        EXPECT_GE (r, c.correlationAtLeast - 1.0e-9) << c.width;
        EXPECT_LE (r, c.correlationAtMost + 1.0e-9) << c.width;
        // The gain has to be published before getLastGain is read.
        burst.publishLastGain();
        EXPECT_EQ (burst.getLastGain(), 0.5f);
    }
}

TEST (NoiseBurst, UnfilteredDrawsFollowTheWidthFormula)
{
    // With the cuts wide open the first sample is almost the raw formula (only the filters'
    // first-sample gains b0 apply).
    NoiseBurst burst;
    burst.setSeed (7);
    burst.prepare (48000.0);
    juce::Random random (7); // the framework's generator with the same seed
    // The draw order is part of the result: the first draw feeds the right channel, the second the
    // left and the third the shared part. Swapping them would change the sound of a given seed.
    const double d1 = random.nextFloat(), d2 = random.nextFloat(), d3 = random.nextFloat();
    const double gain = 0.8, width = 0.25;
    // A draw from 0 up to 1 becomes noise between -0.707 and 0.707. With gain 0.8 and width 0.25
    // the shared part is weighted 0.6 and each channel's own part 0.2.
    const double common = (d3 * 1.414 - 0.707) * gain * (1.0 - width);
    const double left = (d2 * 1.414 - 0.707) * gain * width + common;
    const double right = (d1 * 1.414 - 0.707) * gain * width + common;

    const auto lp = juce::IIRCoefficients::makeLowPass (48000.0, 20000.0);
    const auto hp = juce::IIRCoefficients::makeHighPass (48000.0, 20.0);
    // Both filters start with empty state, so the first output is the input times each filter's
    // b0, and the two factors multiply.
    const double b0 = (double) lp.coefficients[0] * hp.coefficients[0];

    float out[2];
    burst.process (out, (float) gain, (float) width);
    EXPECT_NEAR (out[0], left * b0, 1.0e-6);
    EXPECT_NEAR (out[1], right * b0, 1.0e-6);
}

TEST (NoiseBurst, SamplesAreTheFrameworkGeneratorThroughTheFrameworkFiltersBitForBit)
{
    // The expected noise is built here from the framework's own generator and filters, in the
    // formula's single-precision order; the burst must give the same bits sample by sample and
    // in runs of every length.
    constexpr double rate = 48000.0;
    // Small, negative and largest seeds show that all 64 bits of the seed reach the generator.
    for (const juce::int64 seed : { juce::int64 { 1 }, juce::int64 { -123456789 }, juce::int64 { 0x7fffffffffffffff } })
    {
        NoiseBurst burst;
        burst.setSeed (seed);
        burst.prepare (rate);
        burst.setLowCut (200.0f);
        burst.setHighCut (5000.0f);

        juce::Random random (seed);
        juce::IIRFilter highCut[2], lowCut[2];
        for (int c = 0; c < 2; ++c)
        {
            highCut[c].setCoefficients (juce::IIRCoefficients::makeLowPass (rate, 5000.0f));
            lowCut[c].setCoefficients (juce::IIRCoefficients::makeHighPass (rate, 200.0f));
        }
        const float width = 0.3f;
        // Advances the reference generator and filters by one sample, so it must be called exactly
        // once, and in the same order, for each sample the burst makes. One extra call would shift
        // all later comparisons.
        const auto expectedSample = [&] (float gain, float out[2])
        {
            const float d1 = random.nextFloat(), d2 = random.nextFloat(), d3 = random.nextFloat();
            const float common = (d3 * 1.414f - 0.707f) * gain * (1.0f - width);
            const float raw[2] = { (d2 * 1.414f - 0.707f) * gain * width + common, (d1 * 1.414f - 0.707f) * gain * width + common };
            // The high cut runs before the low cut. In exact arithmetic the order would not
            // matter, but the rounding differs, and the comparison is for equal bits.
            for (int c = 0; c < 2; ++c)
                out[c] = lowCut[c].processSingleSampleRaw (highCut[c].processSingleSampleRaw (raw[c]));
        };

        std::mt19937 gains (5u);
        std::uniform_real_distribution<float> gain (0.0f, 1.0f);
        for (int i = 0; i < 300; ++i)
        {
            const float g = gain (gains);
            float expected[2], got[2];
            expectedSample (g, expected);
            burst.process (got, g, width);
            ASSERT_EQ (got[0], expected[0]) << i;
            ASSERT_EQ (got[1], expected[1]) << i;
        }
        // The runs continue with the same burst after the single samples, so both forms of process
        // must share the generator position and the filter state.
        for (const int n : { 1, 2, 3, 64, 0, 37 })
        {
            // The extra element gives the empty run a real buffer to point to. Its unused gain
            // comes from a separate generator, so the noise sequence is not moved.
            std::vector<float> g ((size_t) n + 1), left ((size_t) n + 1), right ((size_t) n + 1);
            for (auto& v : g)
                v = gain (gains);
            burst.process (left.data(), right.data(), g.data(), width, n);
            for (int j = 0; j < n; ++j)
            {
                float expected[2];
                expectedSample (g[(size_t) j], expected);
                ASSERT_EQ (left[(size_t) j], expected[0]) << n << " " << j;
                ASSERT_EQ (right[(size_t) j], expected[1]) << n << " " << j;
            }
            // An empty run has no last gain, and n - 1 would wrap round to a huge index.
            if (n > 0)
            {
                burst.publishLastGain();
                EXPECT_EQ (burst.getLastGain(), g[(size_t) n - 1]);
            }
        }
    }
}

TEST (NoiseBurst, LowCutAboveHighCutLeavesANearSilentBand)
{
    NoiseBurst burst;
    burst.setSeed (3);
    burst.prepare (48000.0);
    burst.setLowCut (15000.0f);
    burst.setHighCut (100.0f);
    double energy = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        float out[2];
        burst.process (out, 1.0f, 1.0f);
        // Leaves out the first tenth of a second, in which the filters settle, so that the RMS
        // below describes the steady output.
        if (i > 4800)
            energy += (double) out[0] * out[0];
    }
    EXPECT_LT (std::sqrt (energy / 43200.0), 1.0e-3);
}

//==================================================================================================
// Display hand-over

TEST (UIBlockFifo, HandsOverCompleteBlocksOldestFirst)
{
    UIBlockFifo fifo;
    EXPECT_EQ (fifo.pull (nullptr, 0), 0); // never reset
    fifo.reset (8);
    EXPECT_EQ (fifo.getBlockLength(), 8);
    EXPECT_EQ (fifo.getCapacity(), 30);

    // A block is handed over when the sample after it arrives.
    for (int i = 0; i < 8; ++i)
        fifo.push ((float) i, 8);
    EXPECT_EQ (fifo.getNumReady(), 0);
    // Sample 8 completes the first block and sample 16 the second; sample 16 itself already
    // belongs to a third block, which is not ready.
    for (int i = 8; i < 17; ++i)
        fifo.push ((float) i, 8);
    EXPECT_EQ (fifo.getNumReady(), 2);

    for (int block = 0; block < 2; ++block)
    {
        // Filled with -1, a value that is never pushed, so a sample that pull failed to write
        // would show.
        std::vector<float> samples (8, -1.0f);
        ASSERT_EQ (fifo.pull (samples.data(), 8), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ (samples[(size_t) i], (float) (block * 8 + i));
    }
    EXPECT_EQ (fifo.pull (nullptr, 0), 0);
}

TEST (UIBlockFifo, FullRingDropsNewBlocksAndNeverOverwritesReadyOnes)
{
    UIBlockFifo fifo;
    fifo.reset (4);
    // 161 samples finish 40 blocks, the last sample being the one that hands over block 40. The
    // ring takes 29 of its 30 slots, and the later blocks are dropped.
    for (int i = 0; i < 4 * 40 + 1; ++i)
        fifo.push ((float) i, 4);
    EXPECT_EQ (fifo.getNumReady(), 29);

    float first[4] {};
    fifo.pull (first, 4);
    // The oldest block must still hold samples 0 to 3, which shows that dropping hits the new data
    // and not the waiting data.
    EXPECT_EQ (first[0], 0.0f);
    EXPECT_EQ (first[3], 3.0f);
}

TEST (UIBlockFifo, LengthZeroAndResetAreHarmless)
{
    UIBlockFifo fifo;
    fifo.reset (0);
    for (int i = 0; i < 100; ++i)
        fifo.push (1.0f, 0);
    EXPECT_EQ (fifo.getNumReady(), 0);

    fifo.reset (5000); // more than a buffer holds: clamped
    EXPECT_EQ (fifo.getBlockLength(), UIBlockFifo::maxBlockLength);

    fifo.reset (2);
    // Blocks become ready at the third, fifth and seventh sample, so 3 are waiting when the reset
    // discards them.
    for (int i = 0; i < 7; ++i)
        fifo.push (1.0f, 2);
    EXPECT_EQ (fifo.getNumReady(), 3);
    fifo.reset (2);
    EXPECT_EQ (fifo.getNumReady(), 0);
    float block[2] { 5.0f, 5.0f };
    EXPECT_EQ (fifo.pull (block, 2), 0);
}
} // namespace
} // namespace lumeno

namespace lumeno
{
namespace
{
TEST (IIRSection, StepsBitForBitLikeTheFrameworkFilter)
{
    const juce::IIRCoefficients designs[] = { juce::IIRCoefficients::makeBandPass (44100.0, 400.0, 2.0),
                                              juce::IIRCoefficients::makeHighPass (48000.0, 20.0),
                                              juce::IIRCoefficients::makeLowPass (96000.0, 20000.0) };
    for (const auto& design : designs)
    {
        juce::IIRFilter framework;
        IIRSection inlineSection;
        framework.setCoefficients (design);
        inlineSection.setDesign (design);
        // A fixed seed gives each design the same input, so a failing index can be reproduced.
        std::mt19937 random (3u);
        std::uniform_real_distribution<float> value (-1.0f, 1.0f);
        for (int i = 0; i < 20000; ++i)
        {
            // Loud, then long silence so that the output decays through the snap to 0.
            const float x = i < 2000 ? value (random) : 0.0f;
            const float expected = framework.processSingleSampleRaw (x);
            // Comparing through the whole decay means that the snap to 0 has to happen on the same
            // sample in both filters, not merely at some point.
            ASSERT_EQ (inlineSection.processSample (x), expected) << i;
        }
    }
}

TEST (IIRSection, CascadesAndLanesStepBitForBitLikeTheFrameworkFilter)
{
    const juce::IIRCoefficients designs[] = { juce::IIRCoefficients::makeBandPass (44100.0, 400.0, 2.0),
                                              juce::IIRCoefficients::makeHighPass (48000.0, 20.0),
                                              juce::IIRCoefficients::makeLowPass (96000.0, 20000.0),
                                              juce::IIRCoefficients::makeHighPass (48000.0, 3000.0) };
    std::mt19937 random (4u);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    // Draws from the generator only while the noise lasts, so each value must be fetched once and
    // shared by both sides of a comparison.
    const auto signal = [&] (int i) { return i < 700 ? value (random) : 0.0f; }; // then decays through the snap to 0

    // Two sections in series over runs of every length, in place and not.
    juce::IIRFilter frameworkA, frameworkB;
    IIRSection a, b;
    frameworkA.setCoefficients (designs[0]);
    frameworkB.setCoefficients (designs[3]);
    a.setDesign (designs[0]);
    b.setDesign (designs[3]);
    // Counts on across all runs. A round is 72 samples, so the noise ends during the tenth round
    // and the remaining rounds cover the decay.
    int sample = 0;
    for (int round = 0; round < 40; ++round)
        for (const int n : { 0, 1, 2, 5, 64 })
        {
            std::vector<float> in ((size_t) n), out ((size_t) n), expected ((size_t) n);
            for (int j = 0; j < n; ++j, ++sample)
            {
                in[(size_t) j] = signal (sample);
                expected[(size_t) j] = frameworkB.processSingleSampleRaw (frameworkA.processSingleSampleRaw (in[(size_t) j]));
            }
            if (round % 2 == 0)
            {
                processCascade (a, b, in.data(), out.data(), n);
            }
            else
            {
                // Odd rounds use one buffer as both input and output, so processCascade must read
                // each input sample before overwriting it.
                out = in;
                processCascade (a, b, out.data(), out.data(), n);
            }
            for (int j = 0; j < n; ++j)
                ASSERT_EQ (out[(size_t) j], expected[(size_t) j]) << round << " " << n << " " << j;
        }

    // Four independent lanes, loaded from and stored back to their sections.
    juce::IIRFilter framework[4];
    IIRSection sections[4];
    for (int lane = 0; lane < 4; ++lane)
    {
        framework[lane].setCoefficients (designs[lane]);
        sections[lane].setDesign (designs[lane]);
    }
    for (int i = 0; i < 3000; ++i)
    {
        float x[4];
        for (auto& v : x)
            v = signal (i);
        float expected[4];
        for (int lane = 0; lane < 4; ++lane)
            expected[lane] = framework[lane].processSingleSampleRaw (x[lane]);
        float got[4];
        // Every third sample goes through the sections one by one, the others through the lanes.
        // Mixing them shows that load and store carry the complete state both ways; without the
        // store, the next step would continue from old state.
        if (i % 3 == 0)
        {
            for (int lane = 0; lane < 4; ++lane)
                got[lane] = sections[lane].processSample (x[lane]);
        }
        else
        {
            IIRSectionLanes lanes;
            lanes.load (&sections[0], &sections[1], &sections[2], &sections[3]);
            // _mm_setr_ps puts its first argument into the lowest lane, so x[0] meets the state
            // loaded from sections[0].
            const __m128 y = lanes.process (_mm_setr_ps (x[0], x[1], x[2], x[3]));
            lanes.store (&sections[0], &sections[1], &sections[2], &sections[3]);
            got[0] = lane0Of (y);
            got[1] = lane1Of (y);
            got[2] = lane2Of (y);
            got[3] = lane3Of (y);
        }
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_EQ (got[lane], expected[lane]) << i << " " << lane;
    }
}
} // namespace
} // namespace lumeno

#include <atomic>
#include <thread>

namespace lumeno
{
namespace
{
TEST (UIBlockFifo, ReaderOnAnotherThreadOnlyEverSeesWholeBlocks)
{
    // The writer pushes a running count; every block the reader gets must hold consecutive
    // values, and blocks must arrive in order.
    UIBlockFifo fifo;
    fifo.reset (64);
    std::atomic<bool> done { false };

    std::thread writer ([&] {
        // The count stays below 192000, well within the range where a float holds each integer
        // exactly, so comparing consecutive values is reliable.
        for (int i = 0; i < 64 * 3000; ++i)
        {
            fifo.push ((float) i, 64);
            if (i % 256 == 0)
                std::this_thread::yield();
        }
        done = true;
    });

    int blocks = 0;
    float lastStart = -1.0f;
    bool whole = true, ordered = true;
    // done has to be read before the ready count. Once it is true no further push can follow, so a
    // count of 0 read afterwards is final; in the other order, blocks pushed between the two reads
    // could be missed.
    while (! done.load() || fifo.getNumReady() > 0)
    {
        fifo.pull ([&] (const float* samples, int length) {
            for (int i = 1; i < length; ++i)
                whole = whole && samples[i] == samples[0] + (float) i;
            // Tests for a later start and not for the next block, because a full ring drops blocks
            // and leaves gaps. lastStart begins at -1 so that a first block starting at 0 passes.
            ordered = ordered && samples[0] > lastStart;
            lastStart = samples[0];
            ++blocks;
        });
    }
    writer.join();

    EXPECT_TRUE (whole);
    EXPECT_TRUE (ordered);
    // Without at least one block the two flags above would be true without having tested anything.
    EXPECT_GT (blocks, 0);
}
} // namespace
} // namespace lumeno
