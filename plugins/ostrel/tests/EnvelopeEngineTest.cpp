// Unit tests of the envelope engine and its parts: tables, filters, glitch buffer, delay.
#include "dsp/EnvelopeEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <vector>

namespace ostrel
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    // |H(f)| of a cookbook low-pass or high-pass at design frequency f0, in double precision.
    double cookbookMagnitude (bool lowPass, double f0, double q, double rate, double f)
    {
        // All design values come from the normalized angle w0, so the reference is computed apart
        // from the filter's own float coefficients and rounding.
        const double w0 = 2.0 * pi * f0 / rate;
        const double alpha = std::sin (w0) / (2.0 * q);
        const double c = std::cos (w0);
        // For both types the numerator is symmetric, b0 = b2, and the gain at f0 itself equals q.
        // A low-pass with f0 1000 and q 3 therefore gives 3.0 when probed at 1000 Hz.
        const double b0 = lowPass ? (1.0 - c) / 2.0 : (1.0 + c) / 2.0;
        const double b1 = lowPass ? 1.0 - c : -(1.0 + c);
        const double b2 = b0;
        const double a0 = 1.0 + alpha, a1 = -2.0 * c, a2 = 1.0 - alpha;
        // z1 is a one-sample delay at frequency f, written as a point on the unit circle; its
        // square is the two-sample delay.
        const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * f / rate);
        const std::complex<double> z2 = z1 * z1;
        return std::abs ((b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2));
    }

    // Amplitude of the component at f in y[from, from + n), by correlation with sine and cosine
    // (n should span whole periods).
    double amplitudeAt (const std::vector<float>& y, size_t from, size_t n, double f, double rate)
    {
        // Correlating with sine and cosine and taking the root of the summed squares makes the
        // result independent of the component's phase, so the delay a filter adds doesn't matter.
        double s = 0.0, c = 0.0;
        for (size_t i = from; i < from + n; ++i)
        {
            s += y[i] * std::sin (2.0 * pi * f * static_cast<double> (i) / rate);
            c += y[i] * std::cos (2.0 * pi * f * static_cast<double> (i) / rate);
        }
        // Over whole periods the sum of sin² is n / 2, so a sine of amplitude A correlates to A *
        // n / 2, and the factor 2 / n brings back A.
        return 2.0 * std::sqrt (s * s + c * c) / static_cast<double> (n);
    }

    // Steady-state gain of a filter for a sine at f: one second, measured over the second half.
    double measuredGain (RbjBiquad& filter, double rate, double f)
    {
        // One second of frames makes the measured half hold whole periods for the probes used
        // here: 500 Hz at 44100 fills 22050 frames with 250 periods.
        const auto n = static_cast<size_t> (rate);
        std::vector<float> y (n);
        for (size_t i = 0; i < n; ++i)
        {
            float l = static_cast<float> (std::sin (2.0 * pi * f * static_cast<double> (i) / rate));
            float r = l;
            filter.process (l, r);
            y[i] = l;
        }
        // The first half is left out because it still holds the filter's start-up transient, which
        // would distort the steady-state amplitude.
        return amplitudeAt (y, n / 2, n / 2, f, rate);
    }
} // namespace

//==============================================================================
TEST (OstrelEnvelopeTable, InterpolatesBetweenPointsAndWrapsToTheFirst)
{
    EnvelopeTable table;
    for (int i = 0; i < EnvelopeTable::size; ++i)
        table.setPointAt (i, static_cast<float> (i) / 1000.0f);
    // Point 0 gets a value far from its neighbours, so a read that wraps can be told from one that
    // stays at the last point.
    table.setPointAt (0, 0.9f);

    // The table has 736 points, so this position lies a quarter of the way from point 100 to point
    // 101 and should read 0.10025.
    const double x = 100.25 / 736.0;
    EXPECT_NEAR (table.valueAt (x), 0.75 * 0.100 + 0.25 * 0.101, 1.0e-6);

    // Between the last point (0.735) and the first (0.9).
    const double f = 736.0 * 0.9999 - 735.0;
    // 0.9999 * 736 is 735.9264, so f is 0.9264 and the expected value is 0.0736 * 0.735 + 0.9264 *
    // 0.9, about 0.8879.
    EXPECT_NEAR (table.valueAt (0.9999), (1.0 - f) * 0.735 + f * 0.9, 1.0e-5);
}

TEST (OstrelEnvelopeTable, PositionsOutsideTheCycleGiveTheFirstPoint)
{
    EnvelopeTable table (0.25f);
    table.setPointAt (0, 0.5f);
    // Only point 0 holds 0.5 while the rest hold 0.25, so the result shows which point was read.
    // NaN and the infinities must be caught before the position becomes an index, as converting
    // them to an integer is undefined.
    for (double x : { 1.0, 1.5, -0.001, -1.0e9, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
        EXPECT_FLOAT_EQ (table.valueAt (x), 0.5f) << x;
    // The largest double below 1 is still inside the cycle. It lies between point 735 and the
    // wrapped point 0 with nearly all the weight on point 0, so the upper neighbour's index must
    // wrap and not run past the end.
    EXPECT_FLOAT_EQ (table.valueAt (std::nextafter (1.0, 0.0)), 0.5f);
}

TEST (OstrelEnvelopeTable, WritesGoToTheNearestPointAndAreLimited)
{
    EnvelopeTable table;
    EXPECT_FALSE (table.isDirty());

    // Writing and reading treat 1.0 differently: a write goes to point 735, while valueAt (1.0)
    // gives point 0.
    table.setPoint (1.0, 0.7f); // the right edge is the last point
    EXPECT_FLOAT_EQ (table.getPoint (735), 0.7f);
    // takeDirty returns the flag and clears it in one call, so one write is reported once.
    EXPECT_TRUE (table.takeDirty());
    EXPECT_FALSE (table.isDirty());

    // Position 10.4 rounds down to point 10 and 10.6 below rounds up to point 11. The values 3 and
    // -2 are limited to the range 0 to 1.
    table.setPoint (10.4 / 736.0, 3.0f);
    EXPECT_FLOAT_EQ (table.getPoint (10), 1.0f);
    table.setPoint (10.6 / 736.0, -2.0f);
    EXPECT_FLOAT_EQ (table.getPoint (11), 0.0f);
    table.setPoint (-5.0, 0.3f);
    EXPECT_FLOAT_EQ (table.getPoint (0), 0.3f);

    // The sum 0.3 + 0.9 is limited to 1.0 when stored and the excess is lost, so taking off 0.25
    // next gives 0.75 and not 0.95.
    table.addToPoint (0.0, 0.9f);
    EXPECT_FLOAT_EQ (table.getPoint (0), 1.0f);
    table.addToPoint (0.0, -0.25f);
    EXPECT_FLOAT_EQ (table.getPoint (0), 0.75f);

    table.fill (2.0f);
    for (int i = 0; i < EnvelopeTable::size; ++i)
        ASSERT_FLOAT_EQ (table.getPoint (i), 1.0f);
}

//==============================================================================
TEST (OstrelRbjBiquad, MatchesTheCookbookResponse)
{
    struct Case
    {
        RbjBiquad::Type type;
        double f0, q, rate, probe;
    };
    // The two cases that probe at f0 check the resonance peak, where the gain equals q (3.0 and
    // 2.0). The others check the slope or the pass band.
    const Case cases[] = {
        { RbjBiquad::lowPass, 1000.0, 0.707, 44100.0, 500.0 },
        { RbjBiquad::lowPass, 1000.0, 3.0, 44100.0, 1000.0 },
        { RbjBiquad::lowPass, 5000.0, 0.5, 48000.0, 8000.0 },
        { RbjBiquad::highPass, 1000.0, 0.707, 44100.0, 2000.0 },
        { RbjBiquad::highPass, 300.0, 2.0, 96000.0, 300.0 },
        { RbjBiquad::highPass, 40.0, 0.5, 44100.0, 1000.0 },
    };
    for (const auto& c : cases)
    {
        RbjBiquad filter (c.type, static_cast<float> (c.f0), static_cast<float> (c.q), 0.0f, static_cast<float> (c.rate));
        const double expected = cookbookMagnitude (c.type == RbjBiquad::lowPass, c.f0, c.q, c.rate, c.probe);
        // The tolerance is relative, 0.1 % of the expected gain, so strongly damped and resonant
        // cases are held to the same accuracy.
        EXPECT_NEAR (measuredGain (filter, c.rate, c.probe), expected, 1.0e-3 * expected)
            << "type " << c.type << " f0 " << c.f0 << " q " << c.q;
    }
}

TEST (OstrelRbjBiquad, DesignAtOrAboveHalfTheRateIsLoweredTo049TimesTheRate)
{
    struct Case
    {
        float frequency, rate, expectedDesign;
    };
    // 20000 at 40000 is exactly half the rate and already counts as too high, giving 19600. At
    // 1234.5678 half the rate is about 617.3 and the lowered value about 604.9, so 600 stays as it
    // is while 1000 is lowered.
    const Case cases[] = {
        { 20000.0f, 44100.0f, 20000.0f },
        { 20000.0f, 48000.0f, 20000.0f },
        { 20000.0f, 32000.0f, 0.49f * 32000.0f },
        { 20000.0f, 40000.0f, 0.49f * 40000.0f },
        { 10060.0f, 8000.0f, 0.49f * 8000.0f },
        { 1000.0f, 1234.5678f, 0.49f * 1234.5678f },
        { 600.0f, 1234.5678f, 600.0f },
    };
    for (const auto& c : cases)
    {
        // The filter starts at another frequency, so the checks below depend on setFrequency and
        // not only on the constructor.
        RbjBiquad filter (RbjBiquad::lowPass, 1000.0f, 0.5f, 0.0f, c.rate);
        filter.setFrequency (c.frequency);
        EXPECT_FLOAT_EQ (filter.getDesignFrequency(), c.expectedDesign) << c.frequency << " at " << c.rate;
        // The requested frequency is kept apart from the one used for the design, so the getter
        // returns what was asked for even when the design was lowered.
        EXPECT_FLOAT_EQ (filter.getFrequency(), c.frequency);

        // The lowered design is stable: an impulse dies away.
        float l = 1.0f, r = 1.0f;
        double tail = 0.0;
        for (int i = 0; i < 20000; ++i)
        {
            filter.process (l, r);
            if (i > 19000)
                tail = std::max (tail, static_cast<double> (std::abs (l)));
            // process overwrites its arguments with the output, so they must be zeroed each frame;
            // otherwise the filter would be fed its own output.
            l = r = 0.0f;
        }
        EXPECT_LT (tail, 1.0e-6) << c.frequency << " at " << c.rate;
    }
}

//==============================================================================
TEST (OstrelGlitchBuffer, ZeroDelayPassesTheInputThrough)
{
    GlitchBuffer glitch;
    glitch.setSampleRate (44100.0f);
    for (int i = 0; i < 1000; ++i)
    {
        // The right channel carries the negated signal, so swapped or mixed channels would fail
        // the check.
        const float x = static_cast<float> (std::sin (0.01 * i));
        float l = x, r = -x;
        glitch.process (l, r, 0.0);
        // The comparison is exact on purpose: with zero delay the sample must come back unchanged,
        // without interpolation or rounding.
        ASSERT_EQ (l, x);
        ASSERT_EQ (r, -x);
    }
}

TEST (OstrelGlitchBuffer, ReadDelayGlidesTowardsTheTarget)
{
    GlitchBuffer glitch;
    glitch.setSampleRate (44100.0f);
    float l = 0.0f, r = 0.0f;
    // 0.999^1000 is about 0.368, so the smoothed delay should have reached about 0.316 of its 0.5
    // target.
    for (int i = 0; i < 1000; ++i)
        glitch.process (l, r, 0.5);
    // One pole at 0.001 per sample: 1 - 0.999^1000 of the way after 1000 samples.
    EXPECT_NEAR (glitch.getSmoothedDelay(), 0.5 * (1.0 - std::pow (0.999, 1000.0)), 1.0e-9);
}

//==============================================================================
namespace
{
    // Runs an impulse into the delay and returns the wet output.
    std::vector<float> delayedImpulse (SyncedDelay& delay, int length)
    {
        // The delay is taken by reference and keeps its state, so echoes of what was fed in before
        // the call appear in the output too.
        std::vector<float> out ((size_t) length);
        for (int i = 0; i < length; ++i)
        {
            float l = i == 0 ? 1.0f : 0.0f, r = l;
            delay.process (l, r);
            out[(size_t) i] = l;
        }
        return out;
    }

    // Returns the index of the first sample whose absolute value exceeds the threshold, or -1 if
    // there is none. from must not be negative, as it is converted to an unsigned index.
    int firstAbove (const std::vector<float>& x, float threshold, int from = 0)
    {
        for (size_t i = (size_t) from; i < x.size(); ++i)
            if (std::abs (x[i]) > threshold)
                return static_cast<int> (i);
        return -1;
    }
} // namespace

TEST (OstrelSyncedDelay, EchoArrivesOneDelayLengthLater)
{
    SyncedDelay delay (0.1f, 44100.0f);
    ASSERT_EQ (delay.getCurrentLength(), 4410);
    const auto out = delayedImpulse (delay, 6000);
    // The threshold is tiny so that the very first non-silent frame is found, not the later peak
    // of an echo shaped by the loop filters.
    EXPECT_EQ (firstAbove (out, 1.0e-9f), 4410);
}

TEST (OstrelSyncedDelay, LengthIsLimitedToOneFrameAndTheCapacity)
{
    SyncedDelay delay (0.1f, 44100.0f);
    delay.setDelayTime (0.0f);
    // A length of 0 or less is raised to 1 frame, so a read always lies at least one frame behind
    // the write.
    EXPECT_EQ (delay.getTargetLength(), 1);
    delay.setDelayTime (-3.0f);
    EXPECT_EQ (delay.getTargetLength(), 1);
    // 1000 seconds would be 44.1 million frames, which is cut to the capacity.
    delay.setDelayTime (1000.0f);
    EXPECT_EQ (delay.getTargetLength(), SyncedDelay::capacity);
    // The target is still at the capacity from the call before, and a NaN time leaves it there.
    delay.setDelayTime (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (delay.getTargetLength(), SyncedDelay::capacity);

    // Runs audio at the shortest length, the longest and an ordinary one in turn.
    for (float seconds : { 0.0f, 1000.0f, 0.05f })
    {
        delay.setDelayTime (seconds);
        float l = 0.5f, r = 0.5f;
        // 3000 frames outlast the 1000-frame crossfade, so one length change can finish before the
        // next begins. Each output is fed back in as the next input.
        for (int i = 0; i < 3000; ++i)
        {
            delay.process (l, r);
            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r));
        }
    }
}

TEST (OstrelSyncedDelay, SameLengthKeepsTheBufferAndAnOngoingCrossfade)
{
    SyncedDelay delay (0.1f, 44100.0f);
    delay.setFeedbackTarget (0.0f);
    delay.setDelayTime (0.05f); // 2205 frames: starts a crossfade at the next frame
    float l = 0.0f, r = 0.0f;
    // A new length is taken up by process and not by setDelayTime, so one frame must run before
    // the crossfade shows.
    delay.process (l, r);
    ASSERT_TRUE (delay.isCrossfading());

    // Blocks of 64 frames, each telling the delay its (unchanged) time again.
    int crossfadeFrames = 1;
    // 30 blocks of 64 are 1920 frames, well past the crossfade's 1000. If setting the same time
    // restarted the fade, it would still be running at the end and the count would exceed the
    // upper limit.
    for (int block = 0; block < 30; ++block)
    {
        delay.setDelayTime (0.05f);
        for (int i = 0; i < 64; ++i)
        {
            l = r = 0.0f;
            delay.process (l, r);
            crossfadeFrames += delay.isCrossfading() ? 1 : 0;
        }
    }
    EXPECT_GE (crossfadeFrames, 998);
    EXPECT_LE (crossfadeFrames, 1001);

    // The same time again keeps the buffer: an echo written now still arrives.
    l = r = 1.0f;
    delay.process (l, r);
    delay.setDelayTime (0.05f);
    // The pulse went in one frame before out[0], so its echo after 2205 frames lands at out[2204].
    // The impulse sent by this call returns one frame later, at out[2205].
    const auto out = delayedImpulse (delay, 3000);
    EXPECT_GT (std::abs (out[2204]), 1.0e-3f);
}

TEST (OstrelSyncedDelay, LengthChangeCrossfadesFromOldEchoesIntoSilence)
{
    // Two delays fed the same sine; one changes its length, the other plays its echoes on.
    SyncedDelay changing (0.1f, 44100.0f), steady (0.1f, 44100.0f);
    for (auto* d : { &changing, &steady })
        d->setFeedbackTarget (0.0f);
    // 20000 frames are more than four times the 4410-frame length, so both buffers are full of the
    // sine before the change.
    for (int i = 0; i < 20000; ++i)
    {
        float l = static_cast<float> (std::sin (2.0 * pi * 441.0 * i / 44100.0)), r = l;
        float l2 = l, r2 = r;
        changing.process (l, r);
        steady.process (l2, r2);
    }

    changing.setDelayTime (0.2f); // 8820 frames
    // 3000 is less than 4410, so the steady delay still plays old echoes throughout and is a valid
    // reference. It is also less than 8820, so nothing written after the change can be heard yet.
    for (int i = 0; i < 3000; ++i)
    {
        float l = 0.0f, r = 0.0f, l2 = 0.0f, r2 = 0.0f;
        changing.process (l, r);
        steady.process (l2, r2);
        // Old echoes fade out linearly over 1000 frames; the new buffer starts silent.
        const double fade = i < 1000 ? 1.0 - 0.001 * i : 0.0;
        // At frame 250 the changing delay should give 0.75 of the steady one's output, and from
        // frame 1000 on nothing.
        ASSERT_NEAR (l, fade * l2, 1.0e-4) << i;
    }
}

TEST (OstrelSyncedDelay, ABufferTakenUpAgainReadsAsSilenceUntilWrittenAgain)
{
    SyncedDelay delay (0.2f, 44100.0f);
    delay.setFeedbackTarget (0.0f);
    // Feeds sine or silence and returns the loudest left output of that stretch. The delay is
    // captured by reference, so each call carries on from the state the last one left.
    const auto feed = [&delay] (int frames, bool sine)
    {
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i)
        {
            float l = sine ? static_cast<float> (std::sin (0.05 * i)) : 0.0f, r = l;
            delay.process (l, r);
            peak = std::max (peak, std::abs (l));
        }
        return peak;
    };
    // Long silences let the loop filters' own ringing die before each check, so anything heard
    // afterwards could only be old signal left in a buffer.
    constexpr float silent = 1.0e-6f;

    // 20000 frames pass the 8820-frame buffer more than twice, so no part of it is left unwritten.
    feed (20000, true); // the first buffer is full of signal
    delay.setDelayTime (0.1f);
    EXPECT_GT (feed (40000, false), 0.1f); // the old signal fades out, the loop rings down
    delay.setDelayTime (0.2f);              // back to the first buffer, still holding old signal
    // Any old signal in the buffer would be read within 8820 frames, so 20000 frames of silence
    // are enough to reveal it.
    EXPECT_LT (feed (20000, false), silent);

    // A short stay in a buffer: what it did not write in that stay is silence when it fades out.
    feed (20000, true);
    delay.setDelayTime (0.1f);
    feed (40000, false);
    // 300 frames is less than the 1000-frame crossfade, so the next length change comes while this
    // fade is still running. At most 300 of the 8820 frames have been written by then.
    delay.setDelayTime (0.2f); // the buffer with old signal, for 300 frames
    EXPECT_LT (feed (300, false), silent);
    delay.setDelayTime (0.15f); // and out again: it fades out from what those 300 frames wrote
    EXPECT_LT (feed (20000, false), silent);
}

TEST (OstrelSyncedDelay, ResonantFeedbackSaturatesInsteadOfRunningAway)
{
    SyncedDelay delay (0.01f, 44100.0f);
    delay.setFeedbackTarget (0.98f * 0.999f);
    // Both loop filters peak at 1000 Hz with a gain of about 3.3 each. Together with the feedback
    // of about 0.979 that is a loop gain of about 10.7, which would grow without bound if the loop
    // were linear.
    delay.getLoopHighPass().setFrequency (1000.0f);
    delay.getLoopHighPass().setQ (3.3f);
    delay.getLoopLowPass().setFrequency (1000.0f);
    delay.getLoopLowPass().setQ (3.3f);

    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 noise (7);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    float peak = 0.0f;
    for (int i = 0; i < 44100 * 5; ++i)
    {
        // One second of noise excites the loop, then four seconds of silence leave it to sound by
        // itself.
        float l = i < 44100 ? uniform (noise) : 0.0f, r = l;
        delay.process (l, r);
        ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << i;
        peak = std::max (peak, std::abs (l));
    }
    EXPECT_LE (peak, 4.0f);
    // The input never exceeds 1, so a higher peak must come from the loop.
    EXPECT_GT (peak, 1.0f); // it does resonate
}

//==============================================================================
TEST (OstrelEnvelopeEngine, VolumeDepthZeroLeavesUnityGain)
{
    EnvelopeEngine engine (120.0f, 44100.0f);
    engine.getTable (EnvelopeEngine::volumeTable).fill (0.0f);
    engine.getTable (EnvelopeEngine::glitchTable).fill (1.0f);
    // The volume gain is table * depth + (1 - depth), so at depth 0 it is 1 even though the table
    // holds 0. If the table still had an effect, the output would be silent.
    engine.setVolumeDepth (0.0f);
    engine.setLowCutQ (0.5f);
    engine.setHighCutQ (0.5f);
    // With the range starting at 20000 Hz the high cut sits there, which is the frequency the
    // expected gain below is worked out for.
    engine.setHighCutRangeMinimum (20000.0f);

    std::vector<float> y (44100);
    for (size_t i = 0; i < y.size(); ++i)
    {
        float l = static_cast<float> (std::sin (2.0 * pi * 1000.0 * static_cast<double> (i) / 44100.0)), r = l;
        // The phase must move from frame to frame, because the engine skips its glitch stage while
        // the phase stays the same.
        engine.processSample (l, r, static_cast<double> (i % 4410) / 4410.0);
        y[i] = l;
    }
    const double expected = cookbookMagnitude (true, 20000.0, 0.5, 44100.0, 1000.0)
                            * cookbookMagnitude (false, 40.0, 0.5, 44100.0, 1000.0);
    // The second half holds 500 whole periods of 1000 Hz and leaves out the time in which gain and
    // filters settle.
    EXPECT_NEAR (amplitudeAt (y, 22050, 22050, 1000.0, 44100.0), expected, 1.0e-4);
}

TEST (OstrelEnvelopeEngine, VolumeTableScalesTheSignalByDepth)
{
    EnvelopeEngine engine (120.0f, 44100.0f);
    engine.getTable (EnvelopeEngine::volumeTable).fill (0.25f);
    engine.getTable (EnvelopeEngine::glitchTable).fill (1.0f);
    // High cut at the top of its table and low cut at the bottom open both filters fully, to 20000
    // Hz and 40 Hz, as the expected product assumes.
    engine.getTable (EnvelopeEngine::highCutTable).fill (1.0f);
    engine.getTable (EnvelopeEngine::lowCutTable).fill (0.0f);
    engine.setVolumeDepth (0.5f); // target 0.25 * 0.5 + 0.5
    engine.setLowCutQ (0.5f);
    engine.setHighCutQ (0.5f);
    engine.setHighCutRangeMinimum (20000.0f);

    std::vector<float> y (44100);
    for (size_t i = 0; i < y.size(); ++i)
    {
        float l = static_cast<float> (std::sin (2.0 * pi * 1000.0 * static_cast<double> (i) / 44100.0)), r = l;
        engine.processSample (l, r, static_cast<double> (i % 1000) / 1000.0);
        y[i] = l;
    }
    const double filters = cookbookMagnitude (true, 20000.0, 0.5, 44100.0, 1000.0)
                           * cookbookMagnitude (false, 40.0, 0.5, 44100.0, 1000.0);
    // 0.625 is the settled volume gain, 0.25 * 0.5 + 0.5. The filters' own small loss at 1000 Hz
    // is multiplied in, as the tolerance is too tight to ignore it.
    EXPECT_NEAR (amplitudeAt (y, 22050, 22050, 1000.0, 44100.0), 0.625 * filters, 1.0e-4);
}

TEST (OstrelEnvelopeEngine, GlitchZeroWithRangeOneReplaysHalfASecondLate)
{
    EnvelopeEngine engine (120.0f, 44100.0f);
    engine.getTable (EnvelopeEngine::glitchTable).fill (0.0f);
    engine.getTable (EnvelopeEngine::volumeTable).fill (1.0f);
    // At 120 beats per minute a beat lasts 0.5 s, and a table value of 0 with range 1 delays the
    // read by that whole beat.
    engine.setGlitchRange (1.0f);
    engine.setHighCutRangeMinimum (20000.0f);

    // Let the read delay settle, then send a click.
    const int settle = 30000;
    // After 30000 frames the distance left to the 0.5 s target is 0.5 * 0.999^30000, around 5e-14
    // s. That is negligible, but enough for the truncated frame count to come out one lower.
    const int clickAt = settle + 100;
    std::vector<float> out (clickAt + 30000);
    for (int i = 0; i < static_cast<int> (out.size()); ++i)
    {
        float l = i == clickAt ? 1.0f : 0.0f, r = l;
        // The phase covers one cycle per 44100 frames and changes on every frame, so the glitch
        // stage keeps running and its delay keeps gliding.
        engine.processSample (l, r, (i % 44100) / 44100.0);
        out[(size_t) i] = l;
    }
    EXPECT_NEAR (engine.getGlitchBuffer().getSmoothedDelay(), 0.5, 1.0e-6);
    const int arrival = firstAbove (out, 0.01f, clickAt);
    // int(44100 * smoothed delay): 22050 once settled, one frame less while still gliding in.
    EXPECT_GE (arrival - clickAt, 22049);
    EXPECT_LE (arrival - clickAt, 22050);
}

TEST (OstrelEnvelopeEngine, UnchangedPhaseSkipsTheGlitchStage)
{
    EnvelopeEngine engine (120.0f, 44100.0f);
    engine.getTable (EnvelopeEngine::glitchTable).fill (0.0f);
    engine.getTable (EnvelopeEngine::volumeTable).fill (1.0f);
    engine.setHighCutRangeMinimum (20000.0f);
    // The same phase every sample: the ring buffer is neither written nor read.
    for (int i = 0; i < 5000; ++i)
    {
        float l = 1.0f, r = 1.0f;
        engine.processSample (l, r, 0.25);
    }
    // The first frame counts as a change of phase, so the stage runs once and the delay moves
    // 0.001 of the way to its 0.25 s target, to 0.00025. The other 4999 frames must leave it
    // there.
    EXPECT_NEAR (engine.getGlitchBuffer().getSmoothedDelay(), (1.0 - 0.999) * 0.25, 1.0e-12);
}

TEST (OstrelEnvelopeEngine, SampleRateChangesOnlyWithItsIntegerPart)
{
    EnvelopeEngine engine (120.0f, 44100.0f);
    engine.setSampleRate (48000.0f);
    EXPECT_FLOAT_EQ (engine.getSampleRate(), 48000.0f);
    // The delay time in seconds stays at 0.25, so the new rate must turn it into 12000 frames.
    EXPECT_EQ (engine.getDelay().getTargetLength(), static_cast<int> (0.25f * 48000.0f));

    // 48000.4 has the same integer part as the current rate, so the call changes nothing and the
    // stored rate stays exactly 48000.
    engine.setSampleRate (48000.4f);
    EXPECT_FLOAT_EQ (engine.getSampleRate(), 48000.0f);

    // Zero, negative, NaN and infinite rates are ignored, and the last good rate stays in force.
    for (float bad : { 0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        engine.setSampleRate (bad);
        EXPECT_FLOAT_EQ (engine.getSampleRate(), 48000.0f) << bad;
    }
}

TEST (OstrelEnvelopeEngine, TempoAndFactorSetTheDelayLength)
{
    EnvelopeEngine engine (120.0f, 44100.0f);
    EXPECT_EQ (engine.getDelay().getTargetLength(), 11025); // 0.5 beats at 120
    engine.setDelayFactor (0.75f);
    // 0.75 beats at 120 are 0.375 s, or 16537.5 frames, which is truncated to 16537. The target
    // follows the setter at once, without a frame being processed.
    EXPECT_EQ (engine.getDelay().getTargetLength(), static_cast<int> (60.0 / 120.0 * 0.75 * 44100.0));
    engine.setTempo (30.0f);
    engine.setDelayFactor (2.0f);
    // At 30 beats per minute a beat lasts 2 s, so two beats need 176400 frames. The delay's
    // capacity must be at least that large, or the length would be cut.
    EXPECT_EQ (engine.getDelay().getTargetLength(), 4 * 44100);
}

TEST (OstrelEnvelopeEngine, OutputStaysFiniteAtOddRatesWithWildEnvelopes)
{
    for (float rate : { 8000.0f, 1234.5678f, 32000.0f, 384000.0f })
    {
        // The engine is built at 44100 and then switched, so the odd rates go through
        // setSampleRate.
        EnvelopeEngine engine (120.0f, 44100.0f);
        engine.setSampleRate (rate);
        std::mt19937 noise (3);
        std::uniform_real_distribution<float> uniform (0.0f, 1.0f);
        // Random points make neighbouring values jump across the whole range, which moves the
        // filters, gain and read delay as abruptly as a table can.
        for (int t = 0; t < EnvelopeEngine::numTables; ++t)
            for (int i = 0; i < EnvelopeTable::size; ++i)
                engine.getTable (t).setPointAt (i, uniform (noise));
        engine.setHighCutQ (6.5f);
        engine.setLowCutQ (6.5f);
        engine.setDelayFeedback (0.979f);
        engine.setDelayLowCutQ (3.3f);
        engine.setDelayHighCutQ (3.3f);
        engine.setDelayFactor (0.25f);

        // Runs at least 20000 frames, and a full second where the rate is higher, such as 384000
        // frames at 384000.
        const int n = std::max (20000, static_cast<int> (rate));
        for (int i = 0; i < n; ++i)
        {
            float l = 2.0f * uniform (noise) - 1.0f, r = l;
            // One envelope cycle takes 0.3 s at any rate, for example 2400 frames at 8000.
            engine.processSample (l, r, std::fmod (i / (0.3 * rate), 1.0));
            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << rate << " " << i;
            // The bound is far above normal levels; it catches output that grows without limit
            // while still being finite.
            ASSERT_LT (std::abs (l), 100.0f);
        }
    }
}
} // namespace ostrel

namespace ostrel
{
TEST (OstrelEnvelopeEngine, FilterQSetBeforeTheFirstFrameAppliesAtOnceAndRampsOver5msOnceRunning)
{
    EnvelopeEngine engine (120.0f, 48000.0f);
    // No frame has been processed yet, so there is no sound that a jump could disturb and the
    // value is taken directly.
    engine.setHighCutQ (2.0f);
    EXPECT_EQ (engine.getHighCutFilter().getQ(), 2.0f);

    float left = 0.0f, right = 0.0f;
    engine.processSample (left, right, 0.0);
    engine.setHighCutQ (4.0f);
    EXPECT_EQ (engine.getHighCutFilter().getQ(), 2.0f); // nothing before the next frame
    // Frames 1 to 239 must lie strictly between the old and new values. The phase stays at 0 here,
    // so the ramp moves with each frame and not with the phase.
    for (int n = 1; n < 240; ++n)
    {
        engine.processSample (left, right, 0.0);
        const float q = engine.getHighCutFilter().getQ();
        ASSERT_GT (q, 2.0f) << n;
        ASSERT_LT (q, 4.0f) << n;
    }
    engine.processSample (left, right, 0.0); // 240 frames: 5 ms at 48 kHz
    // The check is exact: the ramp must end on the target itself, with no rounding error left from
    // its steps.
    EXPECT_EQ (engine.getHighCutFilter().getQ(), 4.0f);

    // Prepared afresh, the next setting applies at once again.
    engine.restart();
    // restart puts the engine back in its state before the first frame, so this value is not
    // ramped from 4.0.
    engine.setHighCutQ (1.0f);
    EXPECT_EQ (engine.getHighCutFilter().getQ(), 1.0f);
}
} // namespace ostrel
