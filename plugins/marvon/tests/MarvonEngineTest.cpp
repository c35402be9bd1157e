// Marvon's engine: the band split, the taps' delays, pre-delays, pan and gains, the dry/wet law,
// the parameter handling and the display records.
#include "MarvonTestSupport.h"

#include <algorithm>
#include <cstring>

namespace marvon::test
{
namespace
{
// Seconds turn into samples at this rate throughout the tests: 0.005 s is 220.5 samples and is
// used as 220.
constexpr float fs = 44100.0f;

// Rounding to float before the cosine matters: at mix 1 the float nearest pi/2 lies slightly above
// it, so the gain is about -4.4e-8, not zero. Tests at full wet account for that remnant instead
// of expecting silence.
float dryGainFor (double mix) { return std::cos ((float) (mix * pi * 0.5)); }
} // namespace

//==============================================================================
TEST (MarvonSplitter, CoefficientsFollowTheSineOfTheTruncatedFrequencies)
{
    struct Case
    {
        double frequency, rate, expectedFrequency, expectedRate;
    };
    // Both numbers are truncated to whole hertz before the sine. For 9100 Hz at 1234.5678 the
    // limit comes first, 0.49 x 1234.5678 = 604.94, and the sine then takes 604 over 1234. The
    // last two cases sit on either side of the limit: 4000 reaches half of 8000 and becomes 3920,
    // while 3999 passes unchanged.
    const Case cases[] = {
        { 1275.2135, 44100.0, 1275.0, 44100.0 },
        { 4347.6953, 44100.0, 4347.0, 44100.0 },
        { 20.9, 48000.0, 20.0, 48000.0 },
        { 9100.0, 96000.0, 9100.0, 96000.0 },
        { 9100.0, 1234.5678, 0.49 * 1234.5678, 1234.5678 },      // at or above half the rate: 0.49 fs
        { 4000.0, 8000.0, 0.49 * 8000.0, 8000.0 },
        { 3999.0, 8000.0, 3999.0, 8000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz at " << c.rate);
        const double expected = 2.0 * std::sin (pi * std::floor (c.expectedFrequency) / std::floor (c.expectedRate));
        EXPECT_DOUBLE_EQ (ThreeBandSplitter::coefficientFor (c.frequency, c.rate), expected);
    }

    MarvonProcessor engine (fs);
    // A newly built engine must already hold coefficients for its initial splits, before any
    // setParameter call.
    EXPECT_DOUBLE_EQ (engine.getSplitter().lowCoefficient, 2.0 * std::sin (pi * 1275.0 / 44100.0));
    EXPECT_DOUBLE_EQ (engine.getSplitter().midCoefficient, 2.0 * std::sin (pi * 4347.0 / 44100.0));

    // Either split recomputes both, and the band multipliers are 1.
    engine.setParameter (1, 360.25446f);
    engine.setParameter (2, 3741.4175f);
    // Checked only after the second split has been set, so recomputing for that one must not
    // disturb the coefficient of the first.
    EXPECT_DOUBLE_EQ (engine.getSplitter().lowCoefficient, 2.0 * std::sin (pi * 360.0 / 44100.0));
    EXPECT_DOUBLE_EQ (engine.getSplitter().midCoefficient, 2.0 * std::sin (pi * 3741.0 / 44100.0));
    EXPECT_EQ (engine.getSplitter().lowMultiplier, 1.0);
    EXPECT_EQ (engine.getSplitter().midMultiplier, 1.0);
    EXPECT_EQ (engine.getSplitter().highMultiplier, 1.0);
}

// The band split modelled in double: two cascades of four one-poles and the input three frames
// late; each band weighted by its gain, the high band also by the tap's high-cut gain.
struct BandModel
{
    // Truncates the frequencies and the rate as coefficientFor does, but has no 0.49 limit, so
    // both splits must stay below half the rate.
    BandModel (double lowHz, double midHz, double rate)
        : c1 (2.0 * std::sin (pi * std::floor (lowHz) / std::floor (rate))),
          c2 (2.0 * std::sin (pi * std::floor (midHz) / std::floor (rate)))
    {
    }

    // Returns the tap input for mono sample x.
    double next (double x, double gl, double gm, double gh, double hc)
    {
        double in = x;
        for (auto& s : low)
        {
            // Each pole passes on its value from after the update, so the four in a row add no
            // whole-frame delay of their own. The order of these two lines decides that.
            s += (in - s) * c1;
            in = s;
        }
        in = x;
        for (auto& s : mid)
        {
            s += (in - s) * c2;
            in = s;
        }
        // Read before the shift below, so that it is the sample from three calls ago: x0 comes
        // back on the fourth call, and the first three give zero. Shifting first would make it
        // two.
        const double d = delayed[2];
        delayed[2] = delayed[1];
        delayed[1] = delayed[0];
        delayed[0] = x;
        const double high = d - mid[3];
        const double midBand = mid[3] - low[3];
        // With all gains at 1 the cascades cancel: low + (mid - low) + (d - mid) = d, the input
        // three frames late. Any other weighting leaves filtered parts in the sum.
        return gl * low[3] + gm * midBand + hc * gh * high;
    }

    double c1, c2;
    // Starts from zero, like the engine it is compared with, so one model serves one run and must
    // be fed every frame in order.
    double low[4] {}, mid[4] {}, delayed[3] {};
};

// Feeds noise through a single tap and compares every frame with the band model, delayed by the
// same amounts. Noise excites all three bands at once, so an error in any weight shows in the left
// channel.
TEST (MarvonSplitter, TapHearsTheWeightedBandsWhichSumToTheInputThreeFramesEarlier)
{
    struct Case
    {
        float low, mid, high, highCut;
    };
    // Unit gains give the delayed input itself; the others weight the bands.
    const Case cases[] = { { 1.0f, 1.0f, 1.0f, 1.0f }, { 0.0f, 2.0f, 0.0f, 1.0f }, { 1.5f, 0.3f, 0.8f, 0.5f },
                           { 0.0f, 0.0f, 2.0f, 0.25f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.low << ", " << c.mid << ", " << c.high << ", hc " << c.highCut);
        MarvonProcessor engine (fs);
        silenceAllTaps (engine, 1.0f);
        engine.setParameter (1, 700.0f);
        engine.setParameter (2, 5000.0f);
        engine.setParameter (3, c.low);
        engine.setParameter (4, c.mid);
        engine.setParameter (5, c.high);

        // Tap 20 alone: the slowest LFO; full left; no feedback.
        const int tap = 20;
        TapSetting setting;
        // At pan -1 the left gain is (1 - 1) x k + 1 = 1 and the right gain 0. The echo therefore
        // reaches the left unscaled, and the right carries nothing but the dry remnant.
        setting.pan = -1.0f;
        setting.highCutGain = c.highCut;
        setting.delaySeconds = 0.002f;
        setting.predelayGain = 0.9f;
        setTap (engine, tap, setting);

        const size_t n = 3000;
        auto left = noise ((int) n, 0.5f, 11);
        auto right = noise ((int) n, 0.5f, 12);
        // runEngine overwrites its buffers with the output, so the input has to be copied first
        // for the prediction.
        const auto inLeft = left, inRight = right;
        runEngine (engine, left, right, 128);

        // Expected: the model's tap input, delayed by the feedback line (88 samples) and the
        // pre-delay of its frame, divided by (1 + 2) x 0.7, plus the dry input times cos(pi/2).
        BandModel model (700.0, 5000.0, fs);
        std::vector<double> tapInput (n);
        for (size_t i = 0; i < n; ++i)
        {
            // Summed and scaled in float before widening, which keeps the model's input rounded to
            // single precision; the filtering after it runs in double.
            const double x = (double) ((inLeft[i] + inRight[i]) * 0.7f);
            tapInput[i] = model.next (x, c.low, c.mid, c.high, c.highCut) * 0.9;
        }

        PredelayTiming timing (fs, tap, 0.0);
        const int feedbackDelay = (int) (0.002f * fs);
        double worst = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            // The pre-delay moves with the tap's LFO, so timing.next() has to be called exactly
            // once per frame, starting at frame 0. The fixed part is 0.002 s x 44100 = 88.2, cut
            // to 88.
            const long source = (long) i - feedbackDelay - timing.next();
            // A negative source is a time before the first input, when the tap can only give
            // silence.
            const double wet = source >= 0 ? tapInput[(size_t) source] / 2.1 : 0.0;
            worst = std::max (worst, std::abs (left[i] - (wet + dryGainFor (1.0) * inLeft[i])));
            EXPECT_NEAR (right[i], dryGainFor (1.0) * inRight[i], 1.0e-9) << "frame " << i;
        }
        // The largest error is gathered over the run, so a mismatch is reported once for each case
        // and not for thousands of frames.
        EXPECT_LT (worst, 2.0e-6);
    }
}

//==============================================================================
TEST (MarvonTaps, EachTapSoundsAtItsDelayAndPreDelayWithItsPanAndGain)
{
    struct Case
    {
        int tap;
        float pan, gain, delaySeconds, predelaySeconds;
    };
    const Case cases[] = {
        { 0, 0.0f, 1.0f, 0.01f, 0.0f },     { 8, 1.0f, 0.5f, 0.1f, 0.02f },     { 20, -1.0f, 0.8f, 0.25f, 0.3f },
        { 41, 0.5f, 0.7f, 0.4999f, 0.9f },  { 49, -0.3f, 1.0f, 0.001f, 1.0f },  { 13, 0.9f, 0.266f, 0.2744f, 0.4144f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "tap " << c.tap);
        MarvonProcessor engine (fs);
        silenceAllTaps (engine, 1.0f);
        TapSetting setting;
        setting.pan = c.pan;
        setting.predelayGain = c.gain;
        setting.delaySeconds = c.delaySeconds;
        setting.predelaySeconds = c.predelaySeconds;
        setTap (engine, c.tap, setting);

        // An impulse on the left: mono 0.7, reaching the tap three frames late.
        const size_t n = (size_t) (2.0f * fs);
        // Two seconds, 88200 frames, outlast the longest path here: tap 41 needs about 22045
        // samples of feedback line plus half of a 39790-sample pre-delay line.
        std::vector<float> left (n, 0.0f), right (n, 0.0f);
        left[0] = 1.0f;
        runEngine (engine, left, right, 512);
        // Takes the dry remnant of the impulse out of frame 0, so that the loop below can expect
        // the echo alone.
        left[0] -= dryGainFor (1.0);

        // Where the impulse comes out: the first frame whose delay reaches back to it.
        PredelayTiming timing (fs, c.tap, c.predelaySeconds);
        // The product is formed in double because 0.01f is a little below 0.01: it gives 440.99999
        // and is cut to 440. A float product would round to 441 and place the echo one frame late.
        const long feedbackDelay = (long) std::floor ((double) c.delaySeconds * fs);
        // More than one frame can match. Where the LFO lengthens the pre-delay by one sample from
        // one frame to the next, both frames read the same input sample and the impulse is heard
        // twice.
        std::vector<size_t> arrivals;
        for (size_t i = 0; i < n; ++i)
            if ((long) i - feedbackDelay - timing.next() == 3)
                arrivals.push_back (i);
        // If the moving delay skipped the impulse, every expected value would be zero and a silent
        // tap would pass, so each case must have an arrival.
        ASSERT_FALSE (arrivals.empty());

        const double k = MarvonProcessor::panCentreGain;
        const double p = c.pan;
        const double leftGain = p > 0 ? (1 - p) * k : (1 + p) * k - p;
        const double rightGain = p > 0 ? (1 - p) * k + p : (1 + p) * k;
        // The mono factor 0.7 times the tap's gain, over the divisor (1 + 2) x 0.7 for one counted
        // tap. Tap 20 with gain 0.8 gives 0.267.
        const double amplitude = 0.7 * c.gain / 2.1;

        for (size_t i = 0; i < n; ++i)
        {
            const bool arrives = std::find (arrivals.begin(), arrivals.end(), i) != arrivals.end();
            const double expectedLeft = arrives ? amplitude * leftGain : 0.0;
            const double expectedRight = arrives ? amplitude * rightGain : 0.0;
            ASSERT_NEAR (left[i], expectedLeft, 1.0e-6) << "frame " << i;
            ASSERT_NEAR (right[i], expectedRight, 1.0e-6) << "frame " << i;
        }
    }
}

// Sends one impulse into a tap with feedback 0.5 and looks at the expected frames and their direct
// neighbours, so an echo that drifts or spreads by one sample fails.
TEST (MarvonTaps, FeedbackRepeatsTheEchoEveryDelayTime)
{
    MarvonProcessor engine (fs);
    silenceAllTaps (engine, 1.0f);
    TapSetting setting;
    setting.feedback = 0.5f;
    setting.delaySeconds = 0.005f; // 220 samples
    setTap (engine, 20, setting);  // the slowest LFO: its pre-delay moves by under a sample here

    std::vector<float> left (2000, 0.0f), right (2000, 0.0f);
    left[0] = 1.0f;
    runEngine (engine, left, right);

    // Pre-delay line of 100 samples: 50 samples late. Echoes 220 apart, each half the last.
    const double first = 0.7 / 2.1 * MarvonProcessor::panCentreGain;
    for (int echo = 0; echo < 4; ++echo)
    {
        // The first echo has already made one trip through the feedback line, hence echo + 1:
        // frame 273, then 493, 713 and 933, at 1, 1/2, 1/4 and 1/8 of the first level.
        const size_t at = 3 + 50 + 220 * (size_t) (echo + 1);
        EXPECT_NEAR (right[at], first * std::pow (0.5, echo), 1.0e-6) << "echo " << echo;
        EXPECT_NEAR (right[at - 1], 0.0, 1.0e-7);
        EXPECT_NEAR (right[at + 1], 0.0, 1.0e-7);
    }
}

//==============================================================================
TEST (MarvonMix, EqualPowerLawBetweenDryAndWet)
{
    for (const float mix : { 0.0f, 0.25f, 0.64039f, 1.0f })
    {
        SCOPED_TRACE (mix);
        MarvonProcessor engine (fs);
        silenceAllTaps (engine, mix);
        TapSetting setting;
        setting.delaySeconds = 0.001f;
        setTap (engine, 20, setting);

        std::vector<float> left (400, 0.0f), right (400, 0.0f);
        left[0] = 1.0f;
        // Unequal channels separate the two paths: the dry part keeps 1 and -0.5 apart, while both
        // outputs get the same echo from (1 - 0.5) x 0.7 = 0.35.
        right[0] = -0.5f;
        runEngine (engine, left, right);

        const double dry = std::cos ((float) (mix * pi * 0.5));
        // The squares of the two gains add up to 1. At mix 0.25 they are about 0.924 dry and 0.383
        // wet.
        const double wet = std::cos ((float) ((1.0 - mix) * pi * 0.5));
        // The echo needs 97 frames, so frame 0 holds the dry signal alone.
        EXPECT_NEAR (left[0], dry, 1.0e-7);
        EXPECT_NEAR (right[0], -0.5 * dry, 1.0e-7);

        // The tap's echo of the mono sum 0.35, 3 + 44 + 50 frames on.
        const double echo = 0.35 / 2.1 * MarvonProcessor::panCentreGain * wet;
        EXPECT_NEAR (left[97], echo, 1.0e-7);
        EXPECT_NEAR (right[97], echo, 1.0e-7);
    }
}

TEST (MarvonMix, WithoutActiveTapsTheOutputIsTheDryInputTimesItsGain)
{
    MarvonProcessor engine (fs);
    silenceAllTaps (engine, 0.3f);
    auto left = noise (1000, 0.9f, 3), right = noise (1000, 0.9f, 4);
    const auto inLeft = left, inRight = right;
    runEngine (engine, left, right, 100);

    const float dry = std::cos ((float) (0.3 * pi * 0.5));
    for (size_t i = 0; i < left.size(); ++i)
    {
        // Compared exactly, not within a tolerance: even a tiny wet residue added to the output
        // would fail here.
        ASSERT_EQ (left[i], dry * inLeft[i]);
        ASSERT_EQ (right[i], dry * inRight[i]);
    }
}

TEST (MarvonMix, ActiveValueOfExactlyHalfRunsButIsNotCounted)
{
    struct Case
    {
        float active;
        bool runs;
        double divisor;
    };
    // Two different thresholds meet at 0.5: a tap runs from 0.5 upwards but is counted in the
    // divisor only above it. The divisor is (count + 2) x 0.7, so at exactly 0.5 the echo is 0.7 /
    // 1.4 = 0.5 times the centre gain, louder than the 0.333 of a counted tap.
    const Case cases[] = { { 0.49f, false, 1.4 }, { 0.5f, true, 1.4 }, { 0.51f, true, 2.1 }, { 1.0f, true, 2.1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.active);
        MarvonProcessor engine (fs);
        silenceAllTaps (engine, 1.0f);
        TapSetting setting;
        setting.delaySeconds = 0.001f;
        setting.active = c.active;
        setTap (engine, 20, setting);

        std::vector<float> left (200, 0.0f), right (200, 0.0f);
        left[0] = 1.0f;
        runEngine (engine, left, right);
        EXPECT_NEAR (right[97], c.runs ? 0.7 / c.divisor * MarvonProcessor::panCentreGain : 0.0, 1.0e-7);
    }
}

//==============================================================================
TEST (MarvonParameters, PanLawGivesMinusThreeDecibelsAtTheCentre)
{
    struct Case
    {
        float position;
        double left, right;
    };
    // Written out here and not taken from panCentreGain, so that a change to the engine's constant
    // is noticed.
    const double k = 0.70794576;
    const Case cases[] = { { -1.0f, 1.0, 0.0 },         { 0.0f, k, k },
                           { 1.0f, 0.0, 1.0 },          { 0.5f, 0.5 * k, 0.5 * k + 0.5 },
                           { -0.25f, 0.75 * k + 0.25, 0.75 * k } };

    MarvonProcessor engine (fs);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        engine.setParameter (tapType (3, 0), c.position);
        EXPECT_NEAR (engine.getLeftGain (3), c.left, 1.0e-7);
        EXPECT_NEAR (engine.getRightGain (3), c.right, 1.0e-7);
        EXPECT_EQ (engine.getTapDisplayRecords()[3].pan, c.position);
    }
}

TEST (MarvonParameters, DelayTimeIsHeldBelowCapacityAndClearsOnlyWhenItChanges)
{
    MarvonProcessor engine (fs);
    const auto& line = engine.getFeedbackLine (5);
    EXPECT_EQ (line.getCapacity(), 22050);

    struct Case
    {
        float seconds;
        int length;
    };
    // The length is seconds x 44100 cut to a whole number and held between 1 and one below the
    // capacity. So 0.5 s gives 22050, held at 22049; 0.001 s gives 44.1, cut to 44; zero and
    // negative times give 1.
    const Case cases[] = { { 0.7f, 22049 }, { 0.5f, 22049 }, { 0.25f, 11025 }, { 0.001f, 44 }, { 0.0f, 1 }, { -3.0f, 1 },
                           { 1.0e9f, 22049 } };
    for (const auto& c : cases)
    {
        engine.setParameter (tapType (5, 4), c.seconds);
        EXPECT_EQ (line.getLength(), c.length) << c.seconds << " s";
        // The record shows the time really in use, not the one asked for: 0.7 s reads back as
        // 22049 / 44100, about 0.49998 s.
        EXPECT_FLOAT_EQ (engine.getTapDisplayRecords()[5].delaySeconds, (float) c.length / fs);
    }

    // A recirculating echo survives the same setting again and stops at a new one.
    silenceAllTaps (engine, 1.0f);
    TapSetting setting;
    setting.feedback = 1.0f;
    setting.delaySeconds = 0.005f;
    setTap (engine, 20, setting);
    std::vector<float> left (1000, 0.0f), right (1000, 0.0f);
    left[0] = 1.0f;
    runEngine (engine, left, right);

    // Feeds silence and sums the squares of the right output. Each call moves the engine on by
    // that many frames, so the order of the measurements below is part of the test.
    const auto energyOfNext = [&engine] (int frames)
    {
        // From frame 100 on: what was already inside the 50-sample pre-delay has come out.
        std::vector<float> l ((size_t) frames, 0.0f), r ((size_t) frames, 0.0f);
        runEngine (engine, l, r);
        double sum = 0.0;
        for (size_t i = 100; i < r.size(); ++i)
            sum += (double) r[i] * r[i];
        return sum;
    };

    // The same length again must leave the line's contents alone. With feedback 1 each echo stays
    // at about 0.236, and the four or so within the measured frames carry about 0.2, well above
    // the limit.
    engine.setParameter (tapType (20, 4), 0.005f);
    EXPECT_GT (energyOfNext (1000), 0.01);
    engine.setParameter (tapType (20, 4), 0.006f);
    runThroughFade (engine); // the echoes fade out of the tap, then the line is cleared
    EXPECT_LT (energyOfNext (1000), 1.0e-20); // only the splitter's rounding residue
}

TEST (MarvonParameters, PreDelayIsHeldAtOneSecondAndAlwaysPlacesTheReadHalfALineAhead)
{
    MarvonProcessor engine (fs);
    const auto& line = engine.getPredelayLine (7);
    // One second plus 100: the line is always 100 samples longer than the pre-delay set.
    EXPECT_EQ (line.getCapacity(), 44200);
    // At construction: the initial pre-delay of the tap, read position half a line ahead.
    EXPECT_EQ (line.getLength(), (int) std::floor (0.081513 * fs + 100.0));
    EXPECT_EQ (line.getReadPosition(), line.getLength() / 2);
    EXPECT_EQ (line.getWritePosition(), 0);

    // Run a while so the positions are anywhere, then set pre-delays.
    silenceAllTaps (engine, 0.5f);
    // The tap is switched on so that its line runs and the positions move between the settings.
    engine.setParameter (tapType (7, 5), 1.0f);
    struct Case
    {
        float seconds;
        int length;
    };
    // Length is seconds x 44100 + 100, cut to a whole number: 0.0333 s gives 1468.53 + 100, so
    // 1568. Times above one second are held at 44200, negative ones at 100.
    const Case cases[] = { { 0.1f, 4510 }, { 2.0f, 44200 }, { 1.0f, 44200 }, { 0.0f, 100 }, { -1.0f, 100 }, { 0.0333f, 1568 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        auto l = noise (777, 0.5f, 5), r = noise (777, 0.5f, 6);
        runEngine (engine, l, r);
        engine.setParameter (tapType (7, 3), c.seconds);
        runThroughFade (engine); // the tap fades out before its line takes the new length
        EXPECT_EQ (line.getLength(), c.length);
        // The length is added before the remainder because the read position may be the smaller
        // one, and % on a negative int gives a negative result. Read 10 and write 2265 in a line
        // of 4510 give -2255 + 4510 = 2255, half the line.
        EXPECT_EQ ((line.getReadPosition() - line.getWritePosition() + c.length) % c.length, c.length / 2);
        EXPECT_FLOAT_EQ (engine.getTapDisplayRecords()[7].predelaySeconds, (float) (c.length - 100) / fs);
    }
}

TEST (MarvonParameters, NewPreDelayDropsWhatTheLineHeldWhetherItGrowsOrShrinks)
{
    // One value lengthens the 0.2 s line and the other shortens it.
    for (const float next : { 0.3f, 0.1f })
    {
        SCOPED_TRACE (next);
        MarvonProcessor engine (fs);
        silenceAllTaps (engine, 1.0f);
        TapSetting setting;
        setting.delaySeconds = 0.001f;
        setting.predelaySeconds = 0.2f; // about 0.1 s late
        setTap (engine, 20, setting);

        // The impulse enters the pre-delay line after about 47 frames and would come out some 4460
        // later, so after 2000 frames it is still inside when the new time is set.
        std::vector<float> left (2000, 0.0f), right (2000, 0.0f);
        left[0] = 1.0f;
        runEngine (engine, left, right);
        engine.setParameter (tapType (20, 3), next);

        // A full second is far longer than half of the longest new line, 6665 samples, so anything
        // left in it would be heard.
        std::vector<float> l ((size_t) fs, 0.0f), r ((size_t) fs, 0.0f);
        runEngine (engine, l, r);
        for (const float x : r)
            ASSERT_LT (std::abs (x), 1.0e-9f);
    }
}

TEST (MarvonParameters, LfoTableAndIncrementFollowDepthAndRate)
{
    MarvonProcessor engine (fs);
    for (const int tap : { 0, 24, 49 })
    {
        const auto& line = engine.getPredelayLine (tap);
        const auto& m = MarvonProcessor::tapModulation[tap];
        EXPECT_EQ (line.getDepth(), m.depthSamples);
        // The increment is in table steps per sample, with 4096 steps to a cycle: 1 Hz would give
        // 4096 / 44100, about 0.093.
        EXPECT_FLOAT_EQ (line.getIncrement(), (float) (m.rateHz / 44100.0 * 4096.0));
        // The start, the positive peak at 1024, the zero crossing at 2048, the entry just before
        // the trough, and the last entry, which stops one step short of repeating the first.
        for (const int i : { 0, 1, 1024, 2048, 3071, 4095 })
            EXPECT_NEAR (line.getTableEntry (i), m.depthSamples * std::sin (2.0 * pi * i / 4096.0), 1.0e-4);
    }
}

TEST (MarvonParameters, DisplayRecordsFollowEveryTapField)
{
    MarvonProcessor engine (fs);
    // Fetched before the change, so the test also shows that the records are updated in place.
    const TapDisplayRecord* records = engine.getTapDisplayRecords();
    setTap (engine, 33, { 0.25f, 0.6f, 0.7f, 0.05f, 0.123f, 1.0f, 0.45f });
    const auto& r = records[33];
    EXPECT_EQ (r.pan, 0.25f);
    EXPECT_EQ (r.highCutGain, 0.6f);
    EXPECT_EQ (r.feedback, 0.7f);
    EXPECT_FLOAT_EQ (r.predelaySeconds, (float) (std::floor (0.05f * fs + 100.0f) - 100.0f) / fs);
    EXPECT_FLOAT_EQ (r.delaySeconds, std::floor (0.123f * fs) / fs);
    EXPECT_EQ (r.active, 1.0f);
    EXPECT_EQ (r.predelayGain, 0.45f);

    // The fields are in parameter order, seven floats a record.
    float raw[7];
    // Copying the bytes tests the memory layout itself; a first or last field out of order would
    // put the wrong value at either end.
    std::memcpy (raw, &r, sizeof (raw));
    EXPECT_EQ (raw[0], 0.25f);
    EXPECT_EQ (raw[6], 0.45f);
}

TEST (MarvonParameters, UnknownTypesZoomAndNonFiniteValuesAreIgnored)
{
    MarvonProcessor engine (fs);
    // A copy is needed, since the pointer would show any change on both sides of the comparison.
    const auto before = std::vector<TapDisplayRecord> (engine.getTapDisplayRecords(), engine.getTapDisplayRecords() + 50);
    const float mix = engine.getMix();

    // The list goes down to the smallest int, where subtracting an offset from the type before
    // checking its range would overflow.
    for (const int type : { 6, 357, 358, 1000, -1, std::numeric_limits<int>::min() })
        engine.setParameter (type, 0.123f);
    engine.setParameter (0, std::numeric_limits<float>::quiet_NaN());
    engine.setParameter (tapType (2, 4), std::numeric_limits<float>::infinity());

    // This also catches a stored NaN, which compares unequal to everything.
    EXPECT_EQ (engine.getMix(), mix);
    EXPECT_EQ (std::memcmp (before.data(), engine.getTapDisplayRecords(), sizeof (TapDisplayRecord) * 50), 0);
}

TEST (MarvonEngine, NameAndProperties)
{
    MarvonProcessor engine (fs);
    EXPECT_STREQ (engine.getName(), "Marvon");
    EXPECT_FALSE (engine.getBoolProperty());
    EXPECT_EQ (engine.getFloatProperty(), 0.0f);
    EXPECT_EQ (engine.getIntProperty(), 0);
    engine.setIntProperty (42);
    EXPECT_EQ (engine.getIntProperty(), 42);
    EXPECT_TRUE (engine.getPropertyList().empty());
    EXPECT_EQ (engine.getPropertyHandle(), -1);
    EXPECT_EQ (engine.getSampleRate(), fs);

    // Through the engine base, as the processor's block callback sees it.
    harvelin::legacy_widgets::QDAEEffect& effect = engine;
    EXPECT_STREQ (effect.getName(), "Marvon");
}

TEST (MarvonEngine, SwappingContentsKeepsTheDisplayRecordsInPlace)
{
    MarvonProcessor engine (fs);
    // Held across the swap: the values have to move between the engines while the storage stays,
    // or a reader keeping this pointer would be left looking at the other engine's records.
    const TapDisplayRecord* records = engine.getTapDisplayRecords();
    MarvonProcessor other (96000.0f);
    other.setParameter (tapType (4, 4), 0.1f);

    engine.swapContents (other);
    EXPECT_EQ (engine.getTapDisplayRecords(), records);
    EXPECT_EQ (engine.getSampleRate(), 96000.0f);
    // 0.1 s at the other engine's 96000 Hz is 9600 samples, so the line has arrived together with
    // its rate.
    EXPECT_EQ (engine.getFeedbackLine (4).getLength(), 9600);
    EXPECT_FLOAT_EQ (records[4].delaySeconds, 0.1f);
    EXPECT_EQ (other.getSampleRate(), fs);
}

TEST (MarvonEngine, ProcessesNoMoreFramesThanTheBufferHolds)
{
    MarvonProcessor engine (fs);
    silenceAllTaps (engine, 1.0f); // the dry input at cos(pi/2): processed frames go near 0
    std::vector<float> frames (8, 1.0f);
    // The second argument counts bytes: a stereo frame of two floats takes 8, so 16 bytes hold two
    // frames although four are asked for. Samples 0 to 3 are processed and sample 4 keeps its
    // value.
    engine.process (frames.data(), 2 * 8, 4); // room for two frames only
    EXPECT_NEAR (frames[3], 0.0f, 1.0e-6f);
    EXPECT_EQ (frames[4], 1.0f);
    // An empty buffer and a null one must both return without touching memory, whatever the frame
    // count or the stated size.
    engine.process (frames.data(), 0, 4);
    engine.process (nullptr, 32, 4);
    EXPECT_EQ (frames[7], 1.0f);
}
} // namespace marvon::test
