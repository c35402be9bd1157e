#include "dsp/SampleRateReducer.h"

#include <dsp/VecMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace sarvo
{
namespace
{
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

/** A reducer at rest: host rate, reduced rate, jitter, filter mixes and Qs. */
SampleRateReducer reducerAt (double hostRate, float rate, float jitter, float preMix, float postMix,
                             float preQ = 0.707f, float postQ = 0.5f)
{
    SampleRateReducer reducer;
    reducer.setRate (rate, 1);
    reducer.setPreMix (preMix, 1);
    reducer.setPostMix (postMix, 1);
    reducer.setPreQ (preQ, 1);
    reducer.setPostQ (postQ, 1);
    reducer.setJitter (jitter);
    reducer.prepare (hostRate);
    return reducer;
}

/** Strictly rising input, so every capture shows as a new output value. */
float risingInput (int i) { return 0.001f * static_cast<float> (i + 1); }

TEST (SampleRateReducer, HoldFollowsTheInputAtTheHostRateWithFiltersOff)
{
    auto reducer = reducerAt (48000.0, 48000.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 256; ++i)
    {
        const float x = std::sin (0.05f * (float) i);
        const Vec4 out = reducer.process (VecMath::make (x, -x, 0.0f, 0.0f));
        ASSERT_EQ (out.get (0), x) << i; // the pre-filter runs, but mixed out it passes x unchanged
        ASSERT_EQ (out.get (1), -x) << i;
    }
}

TEST (SampleRateReducer, QuarterRateWithoutJitterCapturesEveryFourthSample)
{
    // phase starts at 0 and falls by exactly 0.25 per sample: captures at 0, then at 3, 7, 11...
    auto reducer = reducerAt (48000.0, 12000.0f, 0.0f, 0.0f, 0.0f);
    int lastCapture = 0;
    for (int i = 0; i < 400; ++i)
    {
        const int expectedCapture = i < 3 ? 0 : 3 + 4 * ((i - 3) / 4);
        const float out = reducer.process (VecMath::make (risingInput (i), 0.0f, 0.0f, 0.0f)).get (0);
        ASSERT_EQ (out, risingInput (expectedCapture)) << "sample " << i;
        lastCapture = expectedCapture;
    }
    EXPECT_EQ (lastCapture, 399);
}

TEST (SampleRateReducer, JitterShortensTheHoldsAtRandom)
{
    auto steady = reducerAt (48000.0, 12000.0f, 0.0f, 0.0f, 0.0f);
    auto jittered = reducerAt (48000.0, 12000.0f, 1.0f, 0.0f, 0.0f);
    int steadyChanges = 0, jitteredChanges = 0;
    float steadyLast = -1.0f, jitteredLast = -1.0f;
    const int numSamples = 4000;

    for (int i = 0; i < numSamples; ++i)
    {
        const Vec4 x = VecMath::make (risingInput (i), 0.0f, 0.0f, 0.0f);
        const float a = steady.process (x).get (0), b = jittered.process (x).get (0);
        steadyChanges += a != steadyLast;
        jitteredChanges += b != jitteredLast;
        steadyLast = a;
        jitteredLast = b;
    }
    EXPECT_EQ (steadyChanges, numSamples / 4 + 1); // the capture at sample 0, then every fourth
    // Holds of 1 - u samples' worth with u uniform: about twice as many captures.
    EXPECT_GT (jitteredChanges, numSamples / 4 + numSamples / 8);
    EXPECT_LE (jitteredChanges, numSamples);
}

TEST (SampleRateReducer, LowPassesStayStableWhereHalfTheRateMeetsTheDesign)
{
    // At host rates up to 40 kHz the reduced rate can equal the host rate, so fc = rate / 2 lands
    // on half the rate; the design is lowered to 0.49 times the rate and stays stable.
    for (const double hostRate : { 8000.0, 22050.0, 32000.0, 40000.0, 1234.5678 })
    {
        SCOPED_TRACE (hostRate);
        auto reducer = reducerAt (hostRate, (float) hostRate, 0.0f, 1.0f, 1.0f, 3.0f, 2.5f);
        std::mt19937 random (3u);
        std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
        float largest = 0.0f;
        for (int i = 0; i < 20000; ++i)
        {
            const float x = distribution (random);
            const Vec4 out = reducer.process (VecMath::make (x, x, 0.0f, 0.0f));
            largest = std::max (largest, std::abs (out.get (0)));
        }
        EXPECT_TRUE (std::isfinite (largest));
        EXPECT_LT (largest, 50.0f);

        // Both low-passes pass DC with unity gain.
        float settled = 0.0f;
        for (int i = 0; i < 20000; ++i)
            settled = reducer.process (VecMath::make (0.5f, 0.5f, 0.0f, 0.0f)).get (0);
        EXPECT_NEAR (settled, 0.5f, 1.0e-3f);
    }
}

TEST (SampleRateReducer, UnusableHostRatesKeep44100)
{
    for (const double bad : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity() })
    {
        SampleRateReducer reducer;
        reducer.prepare (bad);
        EXPECT_EQ (reducer.getHostRate(), 44100.0f);
        for (int i = 0; i < 64; ++i)
            EXPECT_TRUE (std::isfinite (reducer.process (VecMath::make (0.5f, -0.5f, 0.0f, 0.0f)).get (0)));
    }
}

TEST (SampleRateReducer, PrepareLimitsTheRateToTheHostRateAndClearsTheHold)
{
    auto reducer = reducerAt (96000.0, 96000.0f, 0.0f, 0.0f, 0.0f);
    reducer.process (VecMath::make (0.5f, 0.5f, 0.0f, 0.0f));
    reducer.prepare (44100.0);
    EXPECT_EQ (reducer.getRateTarget(), 44100.0f);
    EXPECT_EQ (reducer.getHeld().get (0), 0.0f);
}

TEST (SampleRateReducer, JitterIsKeptWithinZeroToOne)
{
    SampleRateReducer reducer;
    reducer.setJitter (5.0f);
    EXPECT_EQ (reducer.getJitter(), 1.0f);
    reducer.setJitter (-1.0f);
    EXPECT_EQ (reducer.getJitter(), 0.0f);
    reducer.setJitter (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (reducer.getJitter(), 0.0f);
}
} // namespace
} // namespace sarvo
