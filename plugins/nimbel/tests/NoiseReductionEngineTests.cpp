#include "dsp/BandExpanderGroup.h"
#include "dsp/LearnAccumulator.h"
#include "dsp/NoiseReductionEngine.h"
#include "dsp/SidechainHighPass.h"
#include "ReferenceFilterBank.h"

#include <TestSignals.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace nimbel
{
namespace
{
    constexpr double rate = 44100.0;

    /** An engine with look-ahead off, detector high-pass off and every band's threshold at
        profileDb (Threshold control 0), ready to reduce. */
    void prepareReducing (NoiseReductionEngine& engine, float profileDb)
    {
        std::array<float, 16> profile;
        profile.fill (profileDb);
        engine.setProfile (profile.data());
        engine.applyProfile();
        engine.setThreshold (0.0f);
        engine.setSidechainHighPassEnabled (false);
        engine.setLookahead (false);
    }

    /** Expected gain of a band whose steady detector level is `aboveDb` over its threshold:
        1 - 10^(-|g| / 20) with g from the expander's law (slope s, 8 dB knee). */
    double expectedBandGain (double aboveDb, double slope)
    {
        double g = 0.0;
        if (aboveDb >= 4.0)
            g = slope * aboveDb;
        else if (aboveDb >= -4.0)
            g = slope * (aboveDb + 4.0) * (aboveDb + 4.0) / 16.0;
        return 1.0 - std::pow (10.0, -std::abs (g) / 20.0);
    }
} // namespace

TEST (NoiseReductionEngine, LookaheadLengthIsTwentyMillisecondsOfTheRate)
{
    const struct { double rate; int samples; } cases[] = {
        { 44100.0, 882 }, { 48000.0, 960 }, { 96000.0, 1920 }, { 88200.0, 1764 }, { 192000.0, 3840 }, { 384000.0, 7680 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (NoiseReductionEngine::lookaheadSamplesFor (c.rate), c.samples) << c.rate;
        NoiseReductionEngine engine (c.rate);
        EXPECT_EQ (engine.getLatencySamples(), c.samples) << c.rate;
        engine.setLookahead (false);
        EXPECT_EQ (engine.getLatencySamples(), 0) << c.rate;
    }
}

TEST (NoiseReductionEngine, DryPathIsTheBandSumOfTheCrossoverTree)
{
    // With look-ahead off the dry output is the sum of the 16 bands, i.e. the all-pass response
    // of the tree (to single-precision accuracy); with it on, the same signal 882 samples later.
    NoiseReductionEngine direct (rate), delayed (rate);
    direct.setLookahead (false);
    test::ReferenceFilterBank reference (rate);

    const auto noise = harvelin::testsupport::noise (4000, 0.5f, 7);
    std::vector<float> directDry, delayedDry;
    double maxError = 0.0;

    for (float x : noise)
    {
        float pl, pr, dl, dr, ql, qr, el, er;
        direct.processSample (x, -x, pl, pr, dl, dr);
        delayed.processSample (x, -x, ql, qr, el, er);
        directDry.push_back (dl);
        delayedDry.push_back (el);

        double sum = 0.0;
        for (double band : reference.split (x))
            sum += band;
        maxError = std::max (maxError, std::abs (sum - dl));
        EXPECT_EQ (dr, -dl);
    }

    EXPECT_LT (maxError, 5.0e-4);
    for (std::size_t n = 0; n < noise.size(); ++n)
        EXPECT_EQ (delayedDry[n], n >= 882 ? directDry[n - 882] : 0.0f) << n;
}

TEST (NoiseReductionEngine, BypassDelaysBothChannelsByTheLatency)
{
    for (bool lookahead : { true, false })
    {
        NoiseReductionEngine engine (48000.0);
        engine.setLookahead (lookahead);
        const int latency = engine.getLatencySamples();
        const auto input = harvelin::testsupport::noise (3000, 1.0f, 3);
        for (std::size_t n = 0; n < input.size(); ++n)
        {
            float l = input[n], r = 2.0f * input[n];
            engine.processBypass (l, r);
            const float expected = n >= static_cast<std::size_t> (latency) ? input[n - static_cast<std::size_t> (latency)] : 0.0f;
            ASSERT_EQ (l, expected) << n;
            ASSERT_EQ (r, 2.0f * expected) << n;
        }
    }
}

TEST (NoiseReductionEngine, ThresholdControlScalesTheProfile)
{
    // Threshold +1 on a -60 dB profile puts T at -90 dB, 0 at -60 dB, -1 at -30 dB.
    const struct { float control; float thresholdDb; } cases[] = { { 1.0f, -90.0f }, { 0.0f, -60.0f }, { -1.0f, -30.0f }, { 0.5f, -75.0f } };
    NoiseReductionEngine engine (rate);
    prepareReducing (engine, -60.0f);
    for (const auto& c : cases)
    {
        engine.setThreshold (c.control);
        for (int i = 0; i < 16; ++i)
            EXPECT_FLOAT_EQ (engine.getThresholdDb (i), c.thresholdDb) << c.control;
    }
}

TEST (NoiseReductionEngine, NewProfileReachesThresholdsAtTheNextThresholdSetting)
{
    NoiseReductionEngine engine (rate);
    prepareReducing (engine, -40.0f);
    engine.setThreshold (0.5f);
    EXPECT_FLOAT_EQ (engine.getThresholdDb (5), -50.0f);

    std::array<float, 16> profile;
    profile.fill (-80.0f);
    engine.setProfile (profile.data());
    EXPECT_FLOAT_EQ (engine.getThresholdDb (5), -50.0f); // not recomputed by setProfile itself
    engine.setThreshold (0.5f);                          // same control value
    EXPECT_FLOAT_EQ (engine.getThresholdDb (5), -100.0f);
}

TEST (BandExpanderGroup, SteadyLevelsFollowTheExpanderLaw)
{
    // Four bands at once, each at its own distance from a -60 dB threshold: above the knee,
    // at its edges, inside it and below it. The law is continuous at both knee edges.
    const struct { float smooth; double above[4]; } cases[] = {
        { 0.0f, { 60.0, 30.0, 4.0, 8.0 } },
        { 0.0f, { 3.0, 0.0, -2.0, -4.0 } },
        { 0.0f, { -10.0, -3.999, 4.001, 20.0 } },
        { 1.0f, { 60.0, 30.0, 4.0, -2.0 } },
        { 0.5f, { 12.0, 1.0, -1.0, -20.0 } },
    };
    for (const auto& c : cases)
    {
        BandExpanderGroup group;
        group.setSampleRate (44100.0f);
        const double ratio = c.smooth * 5.0 * 0.7 + 1.5;
        group.setExpansionRatio (static_cast<float> (ratio));
        group.setThreshold (harvelin::dsp::VecMath::broadcast (-60.0f));

        float levels[4];
        for (int lane = 0; lane < 4; ++lane)
            levels[lane] = static_cast<float> (std::pow (10.0, (-60.0 + c.above[lane]) / 20.0));
        const auto x = harvelin::dsp::VecMath::load (levels);

        harvelin::dsp::Vec4 G;
        for (int n = 0; n < 44100; ++n)
            G = group.computeGain (x);

        for (int lane = 0; lane < 4; ++lane)
            EXPECT_NEAR (1.0 - G.get (lane), expectedBandGain (c.above[lane], 1.0 / ratio - 1.0), 1.0e-5)
                << c.above[lane] << " dB, smooth " << c.smooth;
    }
}

TEST (BandExpanderGroup, SilentDetectorReleasesToFullReduction)
{
    // Detector 0 (or below, after the detector high-pass) gives g = 0: the envelope falls with
    // the release coefficient and the band is muted.
    BandExpanderGroup group;
    group.setThreshold (harvelin::dsp::VecMath::broadcast (-60.0f));
    const auto loud = harvelin::dsp::VecMath::broadcast (0.5f);
    const auto quiet = harvelin::dsp::VecMath::make (0.0f, -0.1f, -0.0f, 0.0f);
    for (int n = 0; n < 4410; ++n)
        group.computeGain (loud);
    harvelin::dsp::Vec4 G = group.computeGain (quiet);
    EXPECT_LT (G.get (0), 0.5f); // still open one sample later: release, not a jump
    for (int n = 0; n < 88200; ++n)
        G = group.computeGain (quiet);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NEAR (G.get (lane), 1.0f, 1.0e-6f) << lane;
}

TEST (SidechainHighPass, FollowsTheButterworthDesignDownToTheBottomOfTheRange)
{
    // The detector high-pass against the same second-order Butterworth design in double
    // precision (h = tan (pi f / rate)), fed with ten seconds of a rectified band level (noise
    // around 1e-3), in all four lanes. Below 0.01 Hz the design is that of 0.01 Hz.
    const struct { double rate; float hertz; } cases[] = {
        { 44100.0, 50.0f }, { 44100.0, 200.0f }, { 44100.0, 1.0f }, { 44100.0, 0.005f },
        { 96000.0, 0.5f }, { 192000.0, 8.0f }, { 384000.0, 0.02f },
    };
    for (const auto& c : cases)
    {
        SidechainHighPass filter;
        filter.reset();
        filter.design (harvelin::dsp::VecMath::broadcast (static_cast<float> (c.rate)), c.hertz);

        const double h = std::tan (M_PI * std::max (static_cast<double> (c.hertz), 0.01) / c.rate);
        const double m = 1.0 + std::sqrt (2.0) * h + h * h;
        const double b0 = 1.0 / m, b1 = -2.0 / m, b2 = 1.0 / m;
        const double f1 = -2.0 * (h * h - 1.0) / m, f2 = -(1.0 - std::sqrt (2.0) * h + h * h) / m;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

        const auto noise = harvelin::testsupport::noise (static_cast<int> (10.0 * c.rate), 1.0e-3f, 17);
        double maxError = 0.0;
        for (float n : noise)
        {
            const float x = 1.0e-3f + n;
            const double y = b0 * x + b1 * x1 + b2 * x2 + f1 * y1 + f2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            const auto out = filter.process (harvelin::dsp::VecMath::broadcast (x));
            for (int lane = 0; lane < 4; ++lane)
                maxError = std::max (maxError, std::abs (static_cast<double> (out.get (lane)) - y));
        }
        EXPECT_LT (maxError, 1.0e-6) << c.rate << " Hz, high-pass at " << c.hertz << " Hz";
    }
}

TEST (NoiseReductionEngine, SteadyBandAboveTheKneeFollowsTheExpanderLaw)
{
    // DC lands in band 0 (gain 1 through the tree, to single-precision accuracy, about 1e-3 at
    // that low corner); with both channels equal its detector is the DC level.
    const struct { double aboveDb; float smooth; } cases[] = { { 60.0, 0.0f }, { 30.0, 0.0f }, { 30.0, 1.0f }, { 12.0, 0.5f } };
    for (const auto& c : cases)
    {
        NoiseReductionEngine engine (rate);
        prepareReducing (engine, -60.0f);
        engine.setSmooth (c.smooth);
        const double ratio = c.smooth * 5.0 * 0.7 + 1.5;
        const float level = static_cast<float> (std::pow (10.0, (-60.0 + c.aboveDb) / 20.0));

        float pl = 0, pr = 0, dl, dr;
        for (int n = 0; n < 2 * 44100; ++n)
            engine.processSample (level, level, pl, pr, dl, dr);

        const double expected = level * expectedBandGain (c.aboveDb, 1.0 / ratio - 1.0);
        EXPECT_NEAR (pl, expected, 1.0e-3 * expected) << c.aboveDb << " dB, smooth " << c.smooth;
        EXPECT_EQ (pl, pr);
    }
}

TEST (NoiseReductionEngine, SixtyDecibelsAboveThresholdPassesNinetyPercent)
{
    // With the default ratio 1.5 (s = -1/3): g = -20 dB, G = 0.1, the band keeps 0.9.
    NoiseReductionEngine engine (rate);
    prepareReducing (engine, -70.0f);
    const float level = static_cast<float> (std::pow (10.0, -10.0 / 20.0));
    float pl = 0, pr, dl = 0, dr;
    for (int n = 0; n < 44100; ++n)
        engine.processSample (level, level, pl, pr, dl, dr);
    EXPECT_NEAR (pl / level, 0.9, 1.0e-3);
}

TEST (NoiseReductionEngine, BandsBelowTheKneeAreMuted)
{
    // A 0 dB profile with Threshold 0 puts T at 0 dB: noise far below it decays to silence.
    NoiseReductionEngine engine (rate);
    prepareReducing (engine, 0.0f);
    const auto noise = harvelin::testsupport::noise (44100, 0.05f, 11);
    double tail = 0.0;
    for (std::size_t n = 0; n < noise.size(); ++n)
    {
        float pl, pr, dl, dr;
        engine.processSample (noise[n], noise[n], pl, pr, dl, dr);
        if (n >= 22050)
            tail = std::max (tail, static_cast<double> (std::abs (pl)));
    }
    EXPECT_LT (tail, 1.0e-6);
}

TEST (NoiseReductionEngine, LearningGivesTheBandRmsProfile)
{
    // For every band b: stereo noise scaled so that band b has RMS 0.1 in both channels learns
    // 20 log10 (0.1 / sqrt 2) = -23.01 dB there; every other band learns
    // 20 log10 ((rms left + rms right) / (2 sqrt 2)), stored at group-order index
    // i with band 4 * (i % 4) + i / 4.
    const auto noiseLeft = harvelin::testsupport::noise (44100, 1.0f, 21);
    const auto noiseRight = harvelin::testsupport::noise (44100, 1.0f, 22);
    const auto rmsLeft = test::ReferenceFilterBank::bandRms (noiseLeft, rate);
    const auto rmsRight = test::ReferenceFilterBank::bandRms (noiseRight, rate);

    for (int band = 0; band < 16; ++band)
    {
        const double scaleLeft = 0.1 / rmsLeft[static_cast<std::size_t> (band)];
        const double scaleRight = 0.1 / rmsRight[static_cast<std::size_t> (band)];

        NoiseReductionEngine engine (rate);
        engine.resetLearning();
        for (std::size_t n = 0; n < noiseLeft.size(); ++n)
            engine.accumulateLearning (static_cast<float> (noiseLeft[n] * scaleLeft), static_cast<float> (noiseRight[n] * scaleRight));
        engine.finishLearning (2);
        EXPECT_TRUE (engine.isProfileApplied());

        for (int i = 0; i < 16; ++i)
        {
            const auto b = static_cast<std::size_t> (test::bandOfProfileIndex (i));
            const double expected = 20.0 * std::log10 ((rmsLeft[b] * scaleLeft + rmsRight[b] * scaleRight) / (2.0 * std::sqrt (2.0)));
            EXPECT_NEAR (engine.getProfileValue (i), expected, 0.01) << "band " << band << ", index " << i;
            if (static_cast<int> (b) == band)
            {
                EXPECT_NEAR (engine.getProfileValue (i), -23.0103, 0.01);
            }
        }
    }
}

TEST (NoiseReductionEngine, SilenceLearnsMinusOneHundredDecibels)
{
    NoiseReductionEngine engine (rate);
    engine.resetLearning();
    for (int n = 0; n < 44100; ++n)
        engine.accumulateLearning (0.0f, 0.0f);
    engine.finishLearning (2);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (engine.getProfileValue (i), -100.0f);

    // Finishing without a single sample is silence too.
    engine.resetLearning();
    engine.finishLearning (2);
    EXPECT_EQ (engine.getProfileValue (3), -100.0f);
}

TEST (LearnAccumulator, StaysExactOverMinutesOfNoise)
{
    // Eight minutes at 44.1 kHz of band values 0.3 (left) and 0.1 (right): levels 0.3 / sqrt 2
    // and 0.1 / sqrt 2 per channel, averaged. Single-precision sums would have stopped growing
    // after about six minutes.
    LearnAccumulator accumulator;
    EXPECT_EQ (accumulator.level (0, 2), 0.0);
    const auto left = harvelin::dsp::VecMath::broadcast (0.3f);
    const auto right = harvelin::dsp::VecMath::broadcast (0.1f);
    for (int n = 0; n < 8 * 60 * 44100; ++n)
        accumulator.add (left, right);

    const double l = static_cast<double> (0.3f), r = static_cast<double> (0.1f);
    EXPECT_NEAR (accumulator.level (2, 2), (l + r) / (2.0 * std::sqrt (2.0)), 1.0e-9);
    EXPECT_NEAR (accumulator.level (2, 1), l / std::sqrt (2.0), 1.0e-9);
    accumulator.reset();
    EXPECT_EQ (accumulator.level (2, 2), 0.0);
}

TEST (NoiseReductionEngine, MonoLearningUsesOneChannel)
{
    const auto noise = harvelin::testsupport::noise (22050, 1.0f, 5);
    const auto rms = test::ReferenceFilterBank::bandRms (noise, rate);
    NoiseReductionEngine engine (rate);
    engine.resetLearning();
    for (float x : noise)
        engine.accumulateLearning (x, x);
    engine.finishLearning (1);
    for (int i = 0; i < 16; ++i)
    {
        const auto b = static_cast<std::size_t> (test::bandOfProfileIndex (i));
        EXPECT_NEAR (engine.getProfileValue (i), 20.0 * std::log10 (rms[b] / std::sqrt (2.0)), 0.01) << i;
    }
}

TEST (NoiseReductionEngine, ResetLearningClearsProfileAndThresholds)
{
    NoiseReductionEngine engine (rate);
    prepareReducing (engine, -50.0f);
    engine.resetLearning();
    EXPECT_FALSE (engine.isProfileApplied());
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (engine.getProfileValue (i), 0.0f);
        EXPECT_EQ (engine.getThresholdDb (i), 0.0f);
    }
}

TEST (NoiseReductionEngine, SampleRateChangeKeepsLookaheadChoice)
{
    NoiseReductionEngine engine (rate);
    engine.setLookahead (false);
    engine.setSampleRate (96000.0);
    engine.designFilterBank();
    EXPECT_EQ (engine.getLatencySamples(), 0);
    EXPECT_EQ (engine.getLookaheadLength(), 1920);

    // Bypass then has no delay either.
    float l = 0.25f, r = -0.5f;
    engine.processBypass (l, r);
    EXPECT_EQ (l, 0.25f);
    EXPECT_EQ (r, -0.5f);
}

} // namespace nimbel
