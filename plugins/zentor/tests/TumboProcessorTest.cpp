// Zentor's engine on its own: knee curve and static gain curve, delays, rates, band designs,
// compressor sets and meters.
#include "dsp/TumboProcessor.h"
#include "ZentorTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zentor::test
{
namespace
{
// The knee curve's formulas in double: gain change in dB for a level in dB.
double kneeGainDb (double e, double ratio, double threshold, double width)
{
    // The knee spans width dB centred on the threshold. For ratio 4, threshold −20 and width 8.4
    // it runs from −24.2 to −15.8 dB, and a level of −40 dB gets no change.
    if (threshold - width / 2.0 > e)
        return 0.0;
    // Above the knee each dB over the threshold is scaled by 1/ratio − 1. With ratio 4 that is
    // −0.75, so −10 dB gets −7.5 dB.
    if (e >= threshold + width / 2.0)
        return (e - threshold) * (1.0 / ratio - 1.0);
    // d is the distance from the knee's start. At the threshold d is 4.2, giving 17.64 · −0.75 /
    // 16.8 = −0.7875 dB. At the upper edge d equals width and the result is −3.15 dB, the same as
    // the straight line gives there, so the curve has no step.
    const double d = e - threshold + width / 2.0;
    return d * d * (1.0 / ratio - 1.0) / (2.0 * width);
}

// The same formulas in single precision, operation by operation, for exact comparisons.
float kneeGainFloat (float x, float ratio, float threshold, float width)
{
    // Silence returns before the logarithm, which would be minus infinity.
    if (x == 0.0f)
        return 0.0f;
    // The order of operations matters from here on: an algebraically equal rewrite can round
    // differently and break the exact comparison in ShortcutsGiveExactlyTheFormulaValue.
    const float e = 20.0f * std::log10 (std::abs (x));
    if (threshold - width / 2.0f > e)
        return 0.0f;
    if (e >= threshold + width / 2.0f)
        return (e - threshold) * (1.0f / ratio - 1.0f);
    const float d = e - threshold + width / 2.0f;
    return d * d * (1.0f / ratio - 1.0f) / (2.0f * width);
}

// Runs interleaved stereo through the engine in place, in pieces of up to 256 frames; 9600 frames
// make 37 full pieces and one of 128. The engine's state carries over between pieces and between
// calls.
void processFrames (TumboProcessor& engine, std::vector<float>& frames)
{
    juce::ScopedNoDenormals noDenormals;
    for (size_t start = 0; start < frames.size() / 2; start += 256)
        engine.process (frames.data() + 2 * start, (int) std::min<size_t> (256, frames.size() / 2 - start));
}

std::vector<float> interleavedNoise (int frames, float peak, unsigned seed)
{
    return noise (2 * frames, peak, seed);
}

// from counts samples, not frames, so half of frames.size() skips the first half of the time. An
// empty range gives 0.
float peakOf (const std::vector<float>& frames, size_t from = 0)
{
    float peak = 0.0f;
    for (size_t i = from; i < frames.size(); ++i)
        peak = std::max (peak, std::abs (frames[i]));
    return peak;
}
} // namespace

//==============================================================================
TEST (ZentorKneeCurve, GainChangeFollowsTheKneeFormulas)
{
    struct Case
    {
        float ratio, threshold, width, levelDb;
    };
    const Case cases[] = {
        { 4.0f, -20.0f, 8.4f, -40.0f },  // below the knee
        { 4.0f, -20.0f, 8.4f, -24.1f },  // at the knee's start
        { 4.0f, -20.0f, 8.4f, -20.0f },  // inside the knee, at the threshold
        { 4.0f, -20.0f, 8.4f, -17.0f },  // inside the knee
        { 4.0f, -20.0f, 8.4f, -10.0f },  // above the knee
        { 21.0f, -48.0f, 10.4f, -3.0f }, // hardest setting
        { 1.0f, -30.0f, 7.4f, -6.0f },   // ratio 1 never reduces
        { std::numeric_limits<float>::max(), 0.0f, 3.0f, 1.0f }, // the output stage above its knee
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.ratio << " " << c.threshold << " " << c.levelDb);
        KneeCurve curve;
        curve.set (c.ratio, c.threshold, c.width);
        // The expected value uses the exact dB level while the curve sees x rounded to float; the
        // tolerance absorbs that difference.
        const double x = std::pow (10.0, c.levelDb / 20.0);
        const double expected = kneeGainDb (c.levelDb, c.ratio, c.threshold, c.width);
        EXPECT_NEAR (curve.gainChange ((float) x), expected, 1.0e-4);
        // Only the magnitude counts, so a negative sample must get the same gain change.
        EXPECT_NEAR (curve.gainChange ((float) -x), expected, 1.0e-4);
        EXPECT_LE (curve.gainChange ((float) x), 0.0f);
    }
    KneeCurve curve;
    curve.set (4.0f, -20.0f, 8.4f);
    EXPECT_EQ (curve.gainChange (0.0f), 0.0f);
}

TEST (ZentorKneeCurve, ShortcutsGiveExactlyTheFormulaValue)
{
    // Ratio 1 makes the slope 0, and the largest float makes 1/ratio vanish so that the slope is
    // −1.
    const float settings[][3] = { { 4.0f, -20.0f, 8.4f }, { 1.0f, -10.0f, 10.0f }, { 21.0f, -48.0f, 7.4f },
                                  { std::numeric_limits<float>::max(), 0.0f, 3.0f } };
    for (const auto& s : settings)
    {
        KneeCurve curve;
        curve.set (s[0], s[1], s[2]);
        // Levels from −140 dB to +12 dB, densest around the knee start.
        for (double db = -140.0; db < 12.0; db += 0.001)
        {
            const auto x = (float) std::pow (10.0, db / 20.0);
            // Each setting is checked at about 152000 levels, so ASSERT stops at the first
            // mismatch and prints its level instead of logging thousands.
            ASSERT_EQ (curve.gainChange (x), kneeGainFloat (x, s[0], s[1], s[2])) << db;
        }
    }
}

TEST (ZentorBandCompressor, StaticCurveMatchesTheKneeFormulas)
{
    // A steady level L = R = x settles at the gain 10^(g(x)/20); below −1.5 dBFS the output stage
    // leaves the result alone.
    const float ratio = 4.0f, threshold = -20.0f, knee = 8.4f;
    // The first two levels lie below the knee's start at −24.2 dB and expect gain 1. At −12 dB the
    // change is 8 · −0.75 = −6 dB, a gain of about 0.501; at −3 dB the output falls to −15.75 dB.
    for (double levelDb : { -40.0, -24.5, -22.0, -20.0, -17.0, -12.0, -6.0, -3.0 })
    {
        SCOPED_TRACE (levelDb);
        BandCompressor compressor;
        compressor.configure (48000.0f, 0.0f, 0.0f, ratio, threshold, knee, 0.001f, 0.002f, 3.0f);
        const auto x = (float) std::pow (10.0, levelDb / 20.0);
        float left = 0.0f, right = 0.0f, gain = 0.0f;
        // 20000 samples at 48 kHz last about 417 ms, long enough for the gain to settle.
        for (int n = 0; n < 20000; ++n)
        {
            // process writes its result through both references, so the input has to be restored
            // every time or the compressor would be fed its own output.
            left = x;
            right = x;
            gain = compressor.process (left, right);
        }
        const double expectedGain = std::pow (10.0, kneeGainDb (levelDb, ratio, threshold, knee) / 20.0);
        EXPECT_NEAR (gain, expectedGain, 2.0e-5 * expectedGain);
        EXPECT_NEAR (left, x * expectedGain, 2.0e-5 * x * expectedGain);
        EXPECT_EQ (left, right);
    }
}

TEST (ZentorBandCompressor, OutputStageHoldsPeaksNearFullScale)
{
    BandCompressor compressor;
    compressor.configure (48000.0f, 0.0f, 0.0f, 1.0f, 0.0f, 10.0f, 0.001f, 0.001f, 3.0f);
    // With a knee from −1.5 to +1.5 dB, 0.84 (about −1.51 dB) is just below it and stays
    // unchanged, 1.0 drops by 2.25 / 6 = 0.375 dB, and 2.0 and 8.0 both come out at 1.0. The sign
    // is kept, so −3.0 gives −1.0.
    for (double v : { 0.1, 0.5, 0.84, 0.9, 1.0, 2.0, 8.0, -3.0 })
    {
        const double e = 20.0 * std::log10 (std::abs (v));
        // The huge ratio makes 1/ratio vanish, so above the knee the whole excess is removed.
        const double expected = v * std::pow (10.0, kneeGainDb (e, 1.0e300, 0.0, 3.0) / 20.0);
        EXPECT_NEAR (compressor.outputStage ((float) v), expected, 2.0e-6 * std::abs (v)) << v;
        // The formula itself never exceeds 1.0, so 1.2 is a loose ceiling.
        EXPECT_LE (std::abs (compressor.outputStage ((float) v)), 1.2f);
    }
    EXPECT_EQ (compressor.outputStage (0.5f), 0.5f); // below −1.5 dBFS: untouched
}

TEST (ZentorBandCompressor, AttackAndReleaseCoefficientsFollowTheTimeFormula)
{
    for (float seconds : { 0.0f, 0.001f, 0.01f, 0.0910332f })
    {
        // Zero seconds is written out as 1, a full step per sample, which is the formula's limit.
        // For 0.001 s the exponent is −1/44.1 and the coefficient about 0.0224.
        const double expected = seconds == 0.0f ? 1.0 : 1.0 - std::exp (-1.0 / (44100.0 * seconds));
        EXPECT_NEAR (GainDetector::coefficientFor (44100, seconds), expected, 1.0e-6) << seconds;
    }
}

//==============================================================================
TEST (ZentorEngine, LookaheadDelaysAt44100)
{
    TumboProcessor engine (44100.0);
    // For each band the detector delay and the look-ahead add up to the audio delay of 882
    // samples, which is 20 ms at 44.1 kHz: 476 + 406 and 635 + 247.
    const int detectorDelay[3] = { 0, 476, 635 };
    const int lookahead[3] = { 882, 406, 247 };
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_EQ (engine.getLookaheadCompressor (b).getDelaySamples(), 882);
        EXPECT_EQ (engine.getLookaheadCompressor (b).getDetectorDelaySamples(), detectorDelay[b]);
        EXPECT_EQ (engine.getLookaheadCompressor (b).getLookaheadSamples(), lookahead[b]);
        EXPECT_EQ (engine.getDirectCompressor (b).getDelaySamples(), 0);
    }
    // The arguments are look-ahead, then limiter. The limiter adds its own 882 samples only while
    // the look-ahead is on.
    EXPECT_EQ (engine.getDelaySamples (true, true), 1764);
    EXPECT_EQ (engine.getDelaySamples (true, false), 882);
    EXPECT_EQ (engine.getDelaySamples (false, true), 0);
    EXPECT_EQ (engine.getDelaySamples (false, false), 0);
}

TEST (ZentorEngine, SampleRateRules)
{
    struct Case
    {
        double newRate;
        float expected;
    };
    const Case cases[] = {
        { 0.0, 44100.0f },        { -48000.0, 44100.0f },  { std::numeric_limits<double>::quiet_NaN(), 44100.0f },
        { std::numeric_limits<double>::infinity(), 44100.0f }, { 44100.9, 44100.0f }, { 44099.5, 44100.0f },
        { 48000.0, 48000.0f },    { 16000.0, 16000.0f },   { 1234.5678, 1234.5678f }, { 21999.0, 21999.0f },
        { 22000.0, 22000.0f },    { 22050.0, 22050.0f },   { 8000.0, 8000.0f },       { 384000.0, 384000.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.newRate);
        TumboProcessor engine (44100.0);
        engine.setSampleRate (c.newRate);
        EXPECT_EQ (engine.getSampleRate(), c.expected);
        EXPECT_EQ (engine.getLookaheadCompressor (0).getDelaySamples(), (int) std::ceil (c.expected * 0.02f));
    }
    EXPECT_EQ (TumboProcessor (8000.0).getSampleRate(), 8000.0f);
    EXPECT_EQ (TumboProcessor (11025.0).getLookaheadCompressor (0).getDelaySamples(), 221);
    EXPECT_EQ (TumboProcessor (std::numeric_limits<double>::quiet_NaN()).getSampleRate(), 22050.0f);
}

TEST (ZentorEngine, DelayIsCappedAtTheLineLength)
{
    TumboProcessor engine (44100.0);
    // 20 ms at this rate would be 12000 samples, more than the 9999 the line allows; with the
    // limiter the cap counts twice.
    engine.setSampleRate (600000.0);
    EXPECT_EQ (engine.getLookaheadCompressor (0).getDelaySamples(), 9999);
    EXPECT_EQ (engine.getDelaySamples (true, true), 19998);
}

TEST (ZentorEngine, BandEdgesAtOrAboveHalfTheRateAreLowered)
{
    struct Case
    {
        double rate, expectedTop;
    };
    const Case cases[] = { { 8000.0, 0.49 * 8000.0 },   { 11025.0, 0.49 * 11025.0 }, { 16000.0, 0.49 * 16000.0 },
                           { 22050.0, 0.49 * 22050.0 }, { 32000.0, 0.49 * 32000.0 }, { 40000.0, 0.49 * 40000.0 },
                           { 44100.0, 20000.0 },        { 96000.0, 20000.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        TumboProcessor engine (c.rate);
        const BandPassModel model (3500.0, c.expectedTop, c.rate);
        for (int i = 0; i < 4; ++i)
        {
            const auto s = engine.getBandFilter (TumboProcessor::high).getSection (i);
            EXPECT_DOUBLE_EQ (s.A, model.sections[i].A);
            EXPECT_DOUBLE_EQ (s.d1, model.sections[i].d1);
            EXPECT_DOUBLE_EQ (s.d2, model.sections[i].d2);
            EXPECT_DOUBLE_EQ (s.d3, model.sections[i].d3);
            EXPECT_DOUBLE_EQ (s.d4, model.sections[i].d4);
        }

        // Stable: full-scale noise stays bounded without the limiter.
        engine.setLimiter (0.0f);
        auto frames = interleavedNoise ((int) c.rate / 2, 1.0f, 4);
        processFrames (engine, frames);
        EXPECT_LT (peakOf (frames), 4.0f);
    }
}

TEST (ZentorEngine, NarrowLowBandsStayStableAtHighRates)
{
    // Clustered poles near DC: a fourth-order recursion leaves the unit circle here.
    for (double rate : { 192000.0, 384000.0 })
        for (float mid : { 20.5f, 21.0f, 25.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " " << mid);
            TumboProcessor engine (rate);
            engine.setLimiter (0.0f);
            engine.setLowSplit (20.0f);
            engine.setMidSplit (mid);
            // Two seconds of noise: the splits first have to ramp from their initial values down
            // to the targets.
            auto frames = interleavedNoise ((int) rate * 2, 1.0f, 5);
            processFrames (engine, frames);
            // peakOf passes over NaN, since std::max keeps its first argument when the comparison
            // is false, so finiteness is checked on its own.
            for (float x : frames)
                ASSERT_TRUE (std::isfinite (x));
            // Only the second half counts, which leaves out the ramp and its transients.
            EXPECT_LT (peakOf (frames, frames.size() / 2), 4.0f);
        }
}

TEST (ZentorEngine, PeakingFiltersFollowTheSplitTargetsAtOnce)
{
    TumboProcessor engine (48000.0);
    engine.setLowSplit (250.0f);
    engine.setMidSplit (4000.0f);
    EXPECT_EQ (engine.getPeakingFilter (0).getFrequency(), 250.0f);
    EXPECT_EQ (engine.getPeakingFilter (1).getFrequency(), 4000.0f);
    const PeakingModel model (250.0, 48000.0);
    const auto c = engine.getPeakingFilter (0).getCoefficients();
    EXPECT_NEAR (c.b0, model.b0, 1.0e-6);
    EXPECT_NEAR (c.b1, model.b1, 1.0e-6);
    EXPECT_NEAR (c.b2, model.b2, 1.0e-6);
    EXPECT_NEAR (c.a1, model.a1, 1.0e-6);
    EXPECT_NEAR (c.a2, model.a2, 1.0e-6);
    // The band splits ramp: one frame moves them a fiftieth of the way.
    std::vector<float> frame (2, 0.0f);
    processFrames (engine, frame);
    // The low split starts at 400 Hz, so one frame toward 250 Hz brings it to 397, although the
    // peaking filter is already at 250.
    EXPECT_NEAR (engine.getCurrentLowSplit(), 400.0 - 150.0 / 50.0, 1.0e-3);
}

TEST (ZentorEngine, LowSplitAtOrAboveMidSplitEmptiesTheMidBand)
{
    TumboProcessor engine (44100.0);
    EXPECT_FALSE (engine.hasEmptyBand());
    engine.setLowSplit (3000.0f);
    engine.setMidSplit (2000.0f);
    std::vector<float> frames (2 * 100, 0.0f);
    // The setters move only the targets; frames have to be processed before the ramped splits
    // cross and the mid band empties. Silence is enough, because emptiness depends on the splits
    // and not on the signal.
    processFrames (engine, frames);
    EXPECT_TRUE (engine.hasEmptyBand());
    EXPECT_TRUE (engine.getBandFilter (TumboProcessor::mid).isEmpty());
    EXPECT_FALSE (engine.getBandFilter (TumboProcessor::low).isEmpty());
}

//==============================================================================
TEST (ZentorEngine, SwitchingTheLookaheadBackOnReplaysNoStaleAudio)
{
    TumboProcessor engine (48000.0);
    auto loud = interleavedNoise (4800, 0.5f, 1);
    processFrames (engine, loud); // the look-ahead lines now hold 20 ms of noise

    engine.setLookahead (0.0f);
    std::vector<float> silence (2 * 48000, 0.0f);
    processFrames (engine, silence); // filter tails die away through the direct set
    // Without this check the test could pass without the look-ahead set ever having been left.
    ASSERT_FALSE (engine.isLookaheadSelected());

    engine.setLookahead (1.0f);
    // 100 ms is longer than the 40 ms of look-ahead and limiter delay together, so any old noise
    // left in a line would come out within this stretch.
    std::vector<float> after (2 * 4800, 0.0f);
    processFrames (engine, after);
    EXPECT_LT (peakOf (after), 1.0e-4f);
}

TEST (ZentorEngine, SwitchingTheLimiterOnReplaysNoStaleAudio)
{
    TumboProcessor engine (48000.0);
    auto loud = interleavedNoise (4800, 0.5f, 2);
    processFrames (engine, loud); // the limiter's line holds the last 20 ms of output

    engine.setLimiter (0.0f);
    std::vector<float> silence (2 * 48000, 0.0f);
    // One second of silence lets the filters and the band delays run empty while the limiter is
    // off, so whatever is heard later could only come from the limiter's line.
    processFrames (engine, silence);

    engine.setLimiter (1.0f);
    std::vector<float> after (2 * 4800, 0.0f);
    processFrames (engine, after);
    EXPECT_LT (peakOf (after), 1.0e-4f);
}

TEST (ZentorEngine, MetersHoldPeaksUntilRead)
{
    TumboProcessor engine (48000.0);
    engine.setThreshold (TumboProcessor::low, -40.0f);
    engine.setBypass (TumboProcessor::high, 1.0f);
    auto frames = interleavedNoise (9600, 0.5f, 3);
    // The engine works in place, so the input is copied for computing its peak afterwards.
    auto input = frames;
    processFrames (engine, frames);

    // The meters follow the magnitude of left plus right, not the louder channel: 0.3 and 0.4 read
    // 0.7. Summing in float the same way allows the exact comparison below.
    float inputPeak = 0.0f;
    for (size_t n = 0; n < input.size(); n += 2)
        inputPeak = std::max (inputPeak, std::abs (input[n] + input[n + 1]));
    float outputPeak = 0.0f;
    for (size_t n = 0; n < frames.size(); n += 2)
        outputPeak = std::max (outputPeak, std::abs (frames[n] + frames[n + 1]));

    EXPECT_EQ (engine.takeInputPeak(), inputPeak);
    // Reading a meter also clears it, so a second read with no processing in between gives 0.
    EXPECT_EQ (engine.takeInputPeak(), 0.0f);
    EXPECT_EQ (engine.takeOutputPeak(), outputPeak);
    EXPECT_EQ (engine.takeOutputPeak(), 0.0f);
    const float lowReduction = engine.takeGainReduction (TumboProcessor::low);
    EXPECT_GT (lowReduction, 0.5f); // −40 dB threshold on a loud band
    EXPECT_LT (lowReduction, 1.0f);
    // A bypassed band reports no reduction, yet its level meter keeps working, as the loop below
    // checks for all three bands.
    EXPECT_EQ (engine.takeGainReduction (TumboProcessor::high), 0.0f);
    for (int b = 0; b < 3; ++b)
    {
        const float level = engine.takeBandLevel (b);
        EXPECT_GT (level, 0.0f);
        EXPECT_LE (level, 1.0f);
        EXPECT_EQ (engine.takeBandLevel (b), 0.0f);
    }
}
} // namespace zentor::test

namespace zentor::test
{
TEST (ZentorEngine, RedesigningOnlyMovedBandsMatchesRedesigningEveryFrame)
{
    TumboProcessor skipping (48000.0), everyFrame (48000.0);
    everyFrame.setRedesignEveryFrameForTesting (true);
    auto frames = interleavedNoise (48000, 0.5f, 12);
    auto same = frames;

    // Splits moving together, one at a time, and standing still, in blocks of 37 frames.
    const float lowTargets[] = { 300.0f, 300.0f, 1200.0f, 1200.0f, 80.0f, 2500.0f, 2500.0f };
    // Read as pairs, step 1 moves only the mid split, step 2 only the low one, step 5 both, and
    // step 6 neither. Step 3 puts the mid split at 900 Hz under a low split of 1200 Hz, so the run
    // also passes through an empty mid band.
    const float midTargets[] = { 3000.0f, 4500.0f, 4500.0f, 900.0f, 900.0f, 2600.0f, 2600.0f };
    juce::ScopedNoDenormals noDenormals;
    int block = 0;
    // 1297 full blocks fit; the last 11 frames stay unprocessed in both copies and so compare
    // equal.
    for (size_t start = 0; start + 37 <= frames.size() / 2; start += 37, ++block)
    {
        // Each step lasts 40 blocks, or 1480 frames, and the seven steps repeat more than four
        // times over the run.
        const int step = (block / 40) % 7;
        for (auto* engine : { &skipping, &everyFrame })
        {
            engine->setLowSplit (lowTargets[step]);
            engine->setMidSplit (midTargets[step]);
        }
        skipping.process (frames.data() + 2 * start, 37);
        everyFrame.process (same.data() + 2 * start, 37);
    }
    // The outputs must match exactly, since skipping a redesign is only allowed when it changes
    // nothing. A NaN would fail as well, because it never equals itself.
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_EQ (frames[i], same[i]) << i;
}
} // namespace zentor::test

//==============================================================================
// Moves while the engine runs: nothing reaches the sound in one frame.

namespace zentor::test
{
namespace
{
// The largest step between two neighbouring output samples (left channel) of a 1 kHz tone
// through the engine: over the frames before a change, over the first 1024 after it and over the
// last 2048 of the frames after it, once the change has settled.
struct Steps
{
    float before = 0.0f, after = 0.0f, settled = 0.0f;

    float steady() const noexcept { return std::max ({ before, settled, 1.0e-4f }); }
};

Steps largestStepsAround (TumboProcessor& engine, const std::function<void()>& change, int framesAfter = 4096)
{
    const double rate = engine.getSampleRate();
    int n = 0;
    const auto tone = [&] (int frames)
    {
        std::vector<float> f (2 * (size_t) frames);
        for (int i = 0; i < frames; ++i, ++n)
            f[2 * (size_t) i] = f[2 * (size_t) i + 1] = (float) (0.25 * std::sin (2.0 * pi * 1000.0 * n / rate));
        return f;
    };
    const auto largestStep = [] (const std::vector<float>& f, size_t from, size_t to)
    {
        float largest = 0.0f;
        for (size_t i = 2 * std::max<size_t> (from, 1); i < 2 * to; i += 2)
            largest = std::max (largest, std::abs (f[i] - f[i - 2]));
        return largest;
    };

    auto warmUp = tone (8192); // through the look-ahead delays and the compressors' attack
    processFrames (engine, warmUp);
    auto steady = tone (4096);
    processFrames (engine, steady);
    change();
    auto moved = tone (framesAfter);
    processFrames (engine, moved);
    const size_t movedFrames = moved.size() / 2;
    const float across = std::abs (moved[0] - steady[steady.size() - 2]); // the block boundary
    return { largestStep (steady, 1, steady.size() / 2), std::max (across, largestStep (moved, 1, 1024)),
             largestStep (moved, movedFrames - 2048, movedFrames) };
}
} // namespace

TEST (ZentorEngine, SwitchesMovedWhileRunningFadeInsteadOfCutting)
{
    // Each switch once on and once off; the 1 kHz tone lies in the mid band.
    struct Case
    {
        const char* what;
        std::function<void (TumboProcessor&, float)> set;
    };
    const Case cases[] = {
        { "mid mute", [] (TumboProcessor& e, float v) { e.setMute (TumboProcessor::mid, v); } },
        { "mid bypass", [] (TumboProcessor& e, float v) { e.setBypass (TumboProcessor::mid, v); } },
        { "limiter", [] (TumboProcessor& e, float v) { e.setLimiter (v); } },
        { "look-ahead", [] (TumboProcessor& e, float v) { e.setLookahead (v); } },
    };
    for (const auto& c : cases)
        for (const float from : { 1.0f, 0.0f })
        {
            SCOPED_TRACE (std::string (c.what) + (from == 1.0f ? " off" : " on"));
            TumboProcessor engine (44100.0);
            engine.setThreshold (TumboProcessor::mid, -6.0f); // the tone is compressed
            c.set (engine, from);
            const auto steps = largestStepsAround (engine, [&] { c.set (engine, 1.0f - from); });
            // A cut of the tone or a jump in its delay is a step of up to 0.5; the fades add
            // little to the tone's own largest step.
            EXPECT_LT (steps.after, 1.5f * steps.steady());
        }
}

TEST (ZentorEngine, SplitMovedWhileRunningGlidesWithItsPeakingFilterFollowing)
{
    TumboProcessor engine (44100.0);
    std::vector<float> frames (2 * 256, 0.0f);
    processFrames (engine, frames); // running from here on

    engine.setMidSplit (2000.0f);
    processFrames (engine, frames);
    // 256 frames into a 20 ms glide: on the way, with the filter where the split is.
    const float split = engine.getCurrentMidSplit();
    EXPECT_LT (split, 3500.0f);
    EXPECT_GT (split, 2000.0f);
    EXPECT_EQ (engine.getPeakingFilter (1).getFrequency(), split);

    for (int i = 0; i < 4; ++i)
        processFrames (engine, frames);
    EXPECT_EQ (engine.getCurrentMidSplit(), 2000.0f);
    EXPECT_EQ (engine.getPeakingFilter (1).getFrequency(), 2000.0f);
}

TEST (ZentorEngine, HighBandStaysContinuousAsItsEdgeCrossesAQuarterOfTheRate)
{
    // At 44.1 kHz the high band (mid split to 20 kHz) is centred on a quarter of the rate when
    // its lower edge passes 2050 Hz, where its stages' pole pairs would trade places. Heard alone
    // on a 1 kHz tone (its stop band), a glide across must not ring out.
    for (const auto& [from, to] : { std::pair { 1800.0f, 2300.0f }, std::pair { 2300.0f, 1800.0f } })
    {
        SCOPED_TRACE (std::to_string (from) + " to " + std::to_string (to) + " Hz");
        TumboProcessor engine (44100.0);
        engine.setLookahead (0.0f);
        engine.setLimiter (0.0f);
        for (int b = 0; b < TumboProcessor::numBands; ++b)
        {
            engine.setRatio (b, 1.0f);
            engine.setMute (b, b == TumboProcessor::high ? 0.0f : 1.0f);
        }
        engine.setMidSplit (from);
        const auto steps = largestStepsAround (engine, [&] { engine.setMidSplit (to); });
        // The tone leaks through the stop band at a few thousandths; a swap rang at tenths.
        EXPECT_LT (steps.after, 3.0f * steps.steady());
    }
}
} // namespace zentor::test
