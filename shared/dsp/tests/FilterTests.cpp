/*
 * Compares biquad, four-stage cascade and Linkwitz-Riley filters, which run four float lanes at
 * once, with reference filters worked out here in double precision. Reference coefficients come
 * from closed formulas, and a plain recursion turns them into impulse responses that the float
 * outputs must follow within a tolerance scaled by the response's peak. A second set of tests
 * demands bit-for-bit equality where two routes through the filter code have to give the same
 * numbers, such as a limited frequency against the lowered one. The remaining tests pin down
 * state: what a fresh filter holds, what a redesign leaves alone and what a reset clears.
 */
#include <dsp/Biquad.h>
#include <dsp/LinkwitzRiley.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <cstdint>
#include <cstring>
#include <vector>

namespace harvelin::dsp
{
namespace
{
constexpr double piD = 3.14159265358979323846;

/** Normalised biquad coefficients in double precision (a0 = 1). */
struct Reference
{
    // The feedback terms a1 and a2 are subtracted in the recursion, so other sign conventions must
    // be converted before they are stored here.
    double b0, b1, b2, a1, a2;
};

// Reference designs written in their textbook forms, independent of the toolkit's arrangement.
Reference rbjShelf (double fs, double f, double q, double gain, bool high)
{
    // The gain is a linear amplitude, not decibels. The shelf plateau comes out as A squared, so A
    // is the square root: a gain of 3.981072 gives A of about 1.995 and a plateau of about 12 dB.
    const double A = std::sqrt (gain), w = 2.0 * piD * f / fs, cw = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q), t = 2.0 * std::sqrt (A) * alpha;
    double b0, b1, b2, a0, a1, a2;
    if (high)
    {
        // At DC the b terms and the a terms both sum to 4A(1 - cw), which gives unity gain; at
        // half the rate their ratio is A squared, the requested gain.
        b0 = A * ((A + 1) + (A - 1) * cw + t);
        b1 = -2 * A * ((A - 1) + (A + 1) * cw);
        b2 = A * ((A + 1) + (A - 1) * cw - t);
        a0 = (A + 1) - (A - 1) * cw + t;
        a1 = 2 * ((A - 1) - (A + 1) * cw);
        a2 = (A + 1) - (A - 1) * cw - t;
    }
    else
    {
        // The low shelf mirrors the high one: the sign of cw flips throughout, and so does the
        // sign of b1 and a1, which puts the plateau at DC and unity gain at half the rate.
        b0 = A * ((A + 1) - (A - 1) * cw + t);
        b1 = 2 * A * ((A - 1) - (A + 1) * cw);
        b2 = A * ((A + 1) - (A - 1) * cw - t);
        a0 = (A + 1) + (A - 1) * cw + t;
        a1 = -2 * ((A - 1) + (A + 1) * cw);
        a2 = (A + 1) + (A - 1) * cw - t;
    }
    // Dividing by a0 lets the recursion leave out a factor on the current output.
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}

/** Bilinear second-order low- or high-pass, pre-warped: H(s) = 1/(s^2 + s/q + 1) or s^2/(...). */
Reference bilinear (double fs, double f, double q, bool high)
{
    // The tangent pre-warps the cutoff so that it lands exactly on f after the bilinear mapping.
    // For 12000 Hz at 48000 Hz, t is tan(pi/4) = 1, so a1 is 0, and with q = 0.9 a0 is about
    // 3.111. The frequency must stay below half the rate, where the tangent has its pole; no limit
    // is applied here.
    const double t = std::tan (piD * f / fs), tt = t * t;
    const double a0 = tt + t / q + 1.0;
    const double a1 = 2.0 * (tt - 1.0) / a0, a2 = (tt - t / q + 1.0) / a0;
    if (high)
        return { 1.0 / a0, -2.0 / a0, 1.0 / a0, a1, a2 };
    // Low-pass and high-pass share a1 and a2 and differ just in these numerators. The low-pass one
    // sums to 4tt/a0, the same as 1 + a1 + a2, so its gain at DC is 1.
    return { tt / a0, 2.0 * tt / a0, tt / a0, a1, a2 };
}

// Runs the input through the sections one after another, in place: the output of one section is
// the input of the next. An empty series returns the input unchanged.
std::vector<double> referenceResponse (const std::vector<Reference>& series, const std::vector<double>& input)
{
    std::vector<double> signal = input;
    for (const auto& c : series)
    {
        // The history starts at zero for every section, matching a float filter that begins from a
        // cleared state.
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& s : signal)
        {
            const double y = c.b0 * s + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
            // The order matters: the older values move back first, and x1 has to take the input
            // from s before s is overwritten with the output.
            x2 = x1; x1 = s; y2 = y1; y1 = y; s = y;
        }
    }
    return signal;
}

// The length must be at least 1, because the first element is written unconditionally.
std::vector<double> impulse (int length)
{
    std::vector<double> x (static_cast<size_t> (length), 0.0);
    x[0] = 1.0;
    return x;
}

// Largest absolute value, or 0 for an empty vector. It sets the scale of the tolerances, so quiet
// responses are held to a proportionally smaller error.
double peak (const std::vector<double>& h)
{
    double p = 0;
    for (double v : h)
        p = std::max (p, std::abs (v));
    return p;
}

/** Checks a filter's impulse response (delayed by `delay` samples) two ways: against the
    coefficients it actually runs, processed in double precision (tight: the processing
    structure and its float round-off), and against the textbook design in double precision
    (looser: float coefficients a few ulps off move slow poles, and the response drifts). */
void expectImpulseResponse (const std::vector<float>& actual, int delay, const std::vector<Reference>& textbook,
                            const std::vector<Reference>& designed, const std::string& label,
                            double processingTolerance = 1e-5)
{
    // The references start at the impulse and cover what remains after the delay: 512 recorded
    // samples with a delay of 3 need 509 reference samples.
    const int length = static_cast<int> (actual.size()) - delay;
    const auto exact = referenceResponse (textbook, impulse (length));
    const auto sameCoefficients = referenceResponse (designed, impulse (length));
    const double scale = peak (exact);
    for (int n = 0; n < static_cast<int> (actual.size()); ++n)
    {
        // For n below the delay this index wraps to a huge value. The conditionals on the next
        // line then pick 0.0 without indexing, which also requires the filter to be silent until
        // its delay has passed.
        const auto i = static_cast<size_t> (n - delay);
        const double e = n < delay ? 0.0 : exact[i], d = n < delay ? 0.0 : sameCoefficients[i];
        // A failed assertion here leaves this helper but not the calling test, so the caller goes
        // on to its next lane or design.
        ASSERT_NEAR (actual[static_cast<size_t> (n)], d, processingTolerance * scale) << label << ", same coefficients, sample " << n;
        ASSERT_NEAR (actual[static_cast<size_t> (n)], e, 1e-3 * scale) << label << ", textbook design, sample " << n;
    }
}

// Widens one lane's float coefficients to double, which is exact, so the reference recursion uses
// the very values the filter runs with.
Reference runningCoefficients (const BiquadCoefficients& c, int lane)
{
    return { c.b0.get (lane), c.b1.get (lane), c.b2.get (lane), c.a1.get (lane), c.a2.get (lane) };
}

// A section keeps one common gain and a middle factor instead of three numerators, and its
// feedback terms are added rather than subtracted. Multiplying out the gain and negating a1 and a2
// brings it to the Reference convention.
Reference runningCoefficients (const LinkwitzRileySection& s, int lane)
{
    const double g = s.gain.get (lane);
    return { g, g * s.middle.get (lane), g, -static_cast<double> (s.a1.get (lane)), -static_cast<double> (s.a2.get (lane)) };
}

// Copies the bytes instead of comparing floats, so +0 and -0 count as different and a NaN equals
// itself when its bits match.
std::uint32_t bitsOf (float f)
{
    std::uint32_t u;
    std::memcpy (&u, &f, sizeof u);
    return u;
}

// Uses non-fatal checks, so one run reports each lane that differs.
void expectSameBits (Vec4 a, Vec4 b, const char* what)
{
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ (bitsOf (a.get (lane)), bitsOf (b.get (lane))) << what << " lane " << lane;
}

void expectSameCoefficients (const BiquadCoefficients& a, const BiquadCoefficients& b)
{
    expectSameBits (a.b0, b.b0, "b0");
    expectSameBits (a.b1, b.b1, "b1");
    expectSameBits (a.b2, b.b2, "b2");
    expectSameBits (a.a1, b.a1, "a1");
    expectSameBits (a.a2, b.a2, "a2");
}

//==================================================================================================
// Biquad designs

enum class Design { highShelf, lowShelf, highPass, lowPass };

// Design input for one lane. The gain is linear, and the high-pass and low-pass designs ignore it.
struct LaneSetting
{
    float sampleRate, frequency, q, gain;
};

// Turns four per-lane settings into one vector per field. The member pointer picks the field, and
// lane i of each vector comes from lanes[i], so results can be compared with designReference lane
// by lane.
BiquadCoefficients designVec (Design d, const std::array<LaneSetting, 4>& lanes)
{
    const auto field = [&lanes] (float LaneSetting::*m) {
        return VecMath::make (lanes[0].*m, lanes[1].*m, lanes[2].*m, lanes[3].*m);
    };
    const Vec4 fs = field (&LaneSetting::sampleRate), f = field (&LaneSetting::frequency);
    const Vec4 q = field (&LaneSetting::q), g = field (&LaneSetting::gain);
    switch (d)
    {
        case Design::highShelf: return BiquadCoefficients::makeHighShelf (fs, f, q, g);
        case Design::lowShelf:  return BiquadCoefficients::makeLowShelf (fs, f, q, g);
        case Design::highPass:  return BiquadCoefficients::makeHighPass (fs, f, q);
        case Design::lowPass:   return BiquadCoefficients::makeLowPass (fs, f, q);
    }
    // Not reached for the four enumerators, which all return inside the switch; it gives the
    // function a value on the remaining path.
    return {};
}

// Scalar counterpart of designVec. The float settings are widened as they are, so both sides
// design from identical inputs and differ just in arithmetic.
Reference designReference (Design d, const LaneSetting& s)
{
    switch (d)
    {
        case Design::highShelf: return rbjShelf (s.sampleRate, s.frequency, s.q, s.gain, true);
        case Design::lowShelf:  return rbjShelf (s.sampleRate, s.frequency, s.q, s.gain, false);
        case Design::highPass:  return bilinear (s.sampleRate, s.frequency, s.q, true);
        case Design::lowPass:   return bilinear (s.sampleRate, s.frequency, s.q, false);
    }
    return {};
}

// The lanes differ in rate, frequency, q and gain, so a mix-up between lanes shows as a mismatch.
// Keep new entries well below half their rate: the reference formulas do not lower a frequency
// that is too high.
const std::array<LaneSetting, 4> designLanes = { {
    { 44100.0f, 1000.0f, 0.7071f, 3.981072f },   // +12 dB
    { 48000.0f, 8000.0f, 2.0f, 0.25118864f },    // -12 dB
    { 96000.0f, 150.0f, 0.5f, 1.4125376f },      // +3 dB
    { 1234.5678f, 300.0f, 1.0f, 0.5f },          // an odd host rate
} };

TEST (BiquadDesigns, ImpulseResponsesMatchDoublePrecisionReference)
{
    constexpr int length = 256;
    for (Design d : { Design::highShelf, Design::lowShelf, Design::highPass, Design::lowPass })
    {
        // A new filter for each design, so no state from the previous response leaks into this
        // one.
        BiquadVec filter;
        filter.setCoefficients (designVec (d, designLanes));
        EXPECT_TRUE (filter.hasCoefficients);

        const auto designed = filter.coefficients;
        std::array<std::vector<float>, 4> out;
        for (int n = 0; n < length; ++n)
        {
            // The same impulse goes into the four lanes; the outputs differ through the
            // coefficients alone.
            const Vec4 y = filter.process (VecMath::broadcast (n == 0 ? 1.0f : 0.0f));
            for (int lane = 0; lane < 4; ++lane)
                out[static_cast<size_t> (lane)].push_back (y.get (lane));
        }
        for (int lane = 0; lane < 4; ++lane)
            expectImpulseResponse (out[static_cast<size_t> (lane)], 0, { designReference (d, designLanes[static_cast<size_t> (lane)]) },
                                   { runningCoefficients (designed, lane) },
                                   "design " + std::to_string (static_cast<int> (d)) + " lane " + std::to_string (lane));
    }
}

TEST (BiquadDesigns, CoefficientsMatchTextbookDesignsInDoublePrecision)
{
    for (Design d : { Design::highShelf, Design::lowShelf, Design::highPass, Design::lowPass })
    {
        const auto c = designVec (d, designLanes);
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto r = designReference (d, designLanes[static_cast<size_t> (lane)]);
            const std::pair<float, double> pairs[] = { { c.b0.get (lane), r.b0 }, { c.b1.get (lane), r.b1 }, { c.b2.get (lane), r.b2 },
                                                       { c.a1.get (lane), r.a1 }, { c.a2.get (lane), r.a2 } };
            for (const auto& [actual, expected] : pairs)
                EXPECT_NEAR (actual, expected, 2e-6 * std::max (1.0, std::abs (expected)))
                    << "design " << static_cast<int> (d) << " lane " << lane;
        }
    }
}

// With a gain of 1, A is 1 and the numerator and denominator formulas coincide: b1 and a1 both
// become -4cw for the high shelf, for example. The sections then cancel to a plain pass-through,
// and the bit comparison requires both halves to round identically.
TEST (BiquadDesigns, ShelvesWithUnityGainAreFlat)
{
    auto lanes = designLanes;
    for (auto& l : lanes)
        l.gain = 1.0f;
    for (Design d : { Design::highShelf, Design::lowShelf })
    {
        const auto c = designVec (d, lanes);
        expectSameBits (c.b0, VecMath::one(), "b0");
        expectSameBits (c.b1, c.a1, "b1 = a1");
        expectSameBits (c.b2, c.a2, "b2 = a2");
    }
}

TEST (BiquadDesigns, FromRawDividesByA0)
{
    // 2 and 1 have exact reciprocals in float, while 3 and 0.7 do not, so rounding is exercised
    // too.
    const float a0[] = { 2.0f, 3.0f, 0.7f, 1.0f };
    const auto c = BiquadCoefficients::fromRaw (VecMath::broadcast (1.0f), VecMath::broadcast (2.0f), VecMath::broadcast (3.0f),
                                                VecMath::load (a0), VecMath::broadcast (-1.0f), VecMath::broadcast (0.5f));
    for (int lane = 0; lane < 4; ++lane)
    {
        // The expected value is a product with the rounded reciprocal, not a direct quotient. The
        // two can differ in the last bit, and the comparisons below are exact.
        const float inverse = 1.0f / a0[lane];
        EXPECT_EQ (c.b0.get (lane), 1.0f * inverse);
        EXPECT_EQ (c.b1.get (lane), 2.0f * inverse);
        EXPECT_EQ (c.b2.get (lane), 3.0f * inverse);
        EXPECT_EQ (c.a1.get (lane), -1.0f * inverse);
        EXPECT_EQ (c.a2.get (lane), 0.5f * inverse);
    }
}

TEST (BiquadDesigns, FrequencyAtOrAboveHalfTheRateIsLoweredTo049TimesTheRate)
{
    // The first two rates put the asked frequency exactly at half the rate (22050 of 44100, 20000
    // of 40000); the last two put it far above. The lowered targets are about 21609, 19600, 3920
    // and 605 Hz.
    const Vec4 fs = VecMath::make (44100.0f, 40000.0f, 8000.0f, 1234.5678f);
    const Vec4 lowered = fs * 0.49f;
    const Vec4 tooHigh = VecMath::make (22050.0f, 20000.0f, 20000.0f, 20000.0f);
    const Vec4 q = VecMath::broadcast (0.7071f), g = VecMath::broadcast (2.0f);

    expectSameCoefficients (BiquadCoefficients::makeLowPass (fs, tooHigh, q), BiquadCoefficients::makeLowPass (fs, lowered, q));
    expectSameCoefficients (BiquadCoefficients::makeHighPass (fs, tooHigh, q), BiquadCoefficients::makeHighPass (fs, lowered, q));
    expectSameCoefficients (BiquadCoefficients::makeHighShelf (fs, tooHigh, q, g), BiquadCoefficients::makeHighShelf (fs, lowered, q, g));
    expectSameCoefficients (BiquadCoefficients::makeLowShelf (fs, tooHigh, q, g), BiquadCoefficients::makeLowShelf (fs, lowered, q, g));

    // Just below half the rate the design is the exact one, not a lowered one.
    const Vec4 below = VecMath::make (22049.0f, 19999.0f, 3999.0f, 617.0f);
    // These frequencies lie between 0.49 times the rate and half of it, such as 22049 between
    // 21609 and 22050. A rule that capped at 0.49 times the rate, instead of acting from half the
    // rate upwards, would make both designs equal and fail here.
    const auto exact = BiquadCoefficients::makeLowPass (fs, below, q);
    const auto atLowered = BiquadCoefficients::makeLowPass (fs, lowered, q);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_NE (exact.a1.get (lane), atLowered.a1.get (lane));

    // The lowered designs are stable: a long noise-like input stays bounded.
    BiquadVec filter;
    filter.setCoefficients (BiquadCoefficients::makeLowPass (fs, tooHigh, q));
    float maxOut = 0;
    for (int n = 0; n < 20000; ++n)
    {
        // The remainder runs through 0 to 12 in steps of 2 modulo 13, so the input is a repeating
        // pattern within [-1, 1]: n = 0 gives -1 and n = 1 gives about -0.667. The largest
        // product, 19999 * 7919, still fits in a 32-bit int.
        const Vec4 y = filter.process (VecMath::broadcast ((n * 7919 % 13) / 6.0f - 1.0f));
        for (int lane = 0; lane < 4; ++lane)
            maxOut = std::max (maxOut, std::abs (y.get (lane)));
    }
    // The bound is loose on purpose of detecting growth: an unstable pole would pass it within the
    // run, while the exact level is not tested.
    EXPECT_LT (maxOut, 100.0f);
}

TEST (DesignFrequencyLimit, EachLaneIsLimitedExactlyAsTheScalarRuleLimitsIt)
{
    // Rows of four lanes: below, at and above half the rate, and odd rates, all bit for bit.
    struct Row { float frequency[4], rate[4]; };
    // The last row holds the extremes: a frequency far above the rate, zero, and 191999.98, the
    // float just below half of 384000, next to 192000, which is exactly half.
    const Row rows[] = {
        { { 20000.0f, 20000.0f, 19999.0f, 20.0f }, { 40000.0f, 44100.0f, 40000.0f, 8000.0f } },
        { { 22050.0f, 4000.0f, 617.28394f, 617.2839f }, { 44100.0f, 8000.0f, 1234.5678f, 1234.5678f } },
        { { 1.0e9f, 0.0f, 191999.98f, 192000.0f }, { 48000.0f, 8000.0f, 384000.0f, 384000.0f } },
    };
    for (const auto& row : rows)
    {
        const Vec4 f = VecMath::make (row.frequency[0], row.frequency[1], row.frequency[2], row.frequency[3]);
        const Vec4 fs = VecMath::make (row.rate[0], row.rate[1], row.rate[2], row.rate[3]);
        const Vec4 limited = limitDesignFrequency (f, fs);
        for (int lane = 0; lane < 4; ++lane)
        {
            // The scalar function is the yardstick, so a change to the limit has to be made in
            // both versions together.
            const float expected = plugin::limitDesignFrequency (row.frequency[lane], row.rate[lane]);
            const float actual = limited.get (lane);
            EXPECT_EQ (std::memcmp (&actual, &expected, sizeof (float)), 0)
                << row.frequency[lane] << " Hz at " << row.rate[lane] << " Hz: " << actual << " against " << expected;
        }
    }
}

//==================================================================================================
// BiquadVec and BiquadCascade4

TEST (BiquadVec, ZeroedFilterOutputsZero)
{
    // A default-constructed filter has zero coefficients and state. Comparing bits also demands
    // +0: a zero coefficient times a negative input is -0 on its own, which the sum with the zero
    // state has to turn into +0.
    BiquadVec filter;
    EXPECT_FALSE (filter.hasCoefficients);
    for (float x : { 1.0f, -3.0f, 1.0e30f, 0.5f })
    {
        const Vec4 y = filter.process (VecMath::make (x, -x, 2.0f * x, 0.0f));
        expectSameBits (y, VecMath::zero(), "output");
    }
}

TEST (BiquadVec, RedesignKeepsStateAndResetClearsIt)
{
    BiquadVec filter;
    filter.setCoefficients (BiquadCoefficients::makeLowPass (VecMath::broadcast (48000.0f), VecMath::broadcast (500.0f),
                                                             VecMath::broadcast (0.7071f)));
    // Ten samples of a constant input fill the state, so that keeping it and clearing it give
    // different results.
    for (int n = 0; n < 10; ++n)
        filter.process (VecMath::one());
    // Copies taken before the redesign. Clearing the state there would restart the filter from
    // silence in the middle of a signal.
    const Vec4 s1 = filter.s1, s2 = filter.s2;
    filter.setCoefficients (BiquadCoefficients::makeLowPass (VecMath::broadcast (48000.0f), VecMath::broadcast (900.0f),
                                                             VecMath::broadcast (0.7071f)));
    expectSameBits (filter.s1, s1, "s1");
    expectSameBits (filter.s2, s2, "s2");
    filter.reset();
    expectSameBits (filter.s1, VecMath::zero(), "s1");
    expectSameBits (filter.s2, VecMath::zero(), "s2");
}

TEST (BiquadCascade4, FlatStagesDelayAnImpulseByThreeSamples)
{
    BiquadCascade4 cascade;
    // Loads the same unity-gain shelf into the four stages. Its numerator equals its denominator,
    // so whatever delay appears comes from the cascade itself.
    cascade.setCoefficients (BiquadCoefficients::makeHighShelf (VecMath::broadcast (44100.0f), VecMath::broadcast (1000.0f),
                                                                VecMath::broadcast (0.7071f), VecMath::one()));
    const float height = 0.75f;
    std::vector<float> out;
    for (int n = 0; n < 8; ++n)
        out.push_back (cascade.processSample (n == 0 ? height : 0.0f));
    // The stages share one vector, and passing a sample from one stage to the next costs one
    // sample. Four stages have three such hand-overs, so the 0.75 fed in at n = 0 comes out at n =
    // 3.
    for (int n = 0; n < 8; ++n)
        EXPECT_NEAR (out[static_cast<size_t> (n)], n == BiquadCascade4::latencySamples ? height : 0.0f, 1e-6f) << n;
}

TEST (BiquadCascade4, FiltersAsFourBiquadsInSeriesThreeSamplesLate)
{
    // Four different stages, each designed in lane 0 and placed at its own lane.
    const Vec4 fs = VecMath::broadcast (48000.0f);
    // Inputs are broadcast, so a design is the same in its four lanes and lane 0 can stand for it.
    const BiquadCoefficients stages[] = {
        BiquadCoefficients::makeHighPass (fs, VecMath::broadcast (80.0f), VecMath::broadcast (0.7071f)),
        BiquadCoefficients::makeLowShelf (fs, VecMath::broadcast (200.0f), VecMath::broadcast (0.7071f), VecMath::broadcast (2.0f)),
        BiquadCoefficients::makeHighShelf (fs, VecMath::broadcast (6000.0f), VecMath::broadcast (0.7071f), VecMath::broadcast (0.5f)),
        BiquadCoefficients::makeLowPass (fs, VecMath::broadcast (12000.0f), VecMath::broadcast (0.9f)),
    };
    // The q values are float literals widened to double, so the references use exactly the q the
    // float designs receive, not the nearby decimal value.
    const Reference references[] = {
        bilinear (48000.0, 80.0, 0.7071f, true),
        rbjShelf (48000.0, 200.0, 0.7071f, 2.0, false),
        rbjShelf (48000.0, 6000.0, 0.7071f, 0.5, true),
        bilinear (48000.0, 12000.0, 0.9f, false),
    };

    BiquadCascade4 cascade;
    // Stages count from 1, the array from 0.
    for (int stage = 1; stage <= 4; ++stage)
        cascade.setStage (stage, stages[stage - 1]);
    // Stage s sits in lane 4 - s. This needs its own check, since linear sections in series have
    // the same ideal response in whatever order they run.
    EXPECT_EQ (cascade.coefficients.b0.get (3), stages[0].b0.get (0)); // stage 1 in lane 3
    EXPECT_EQ (cascade.coefficients.b0.get (0), stages[3].b0.get (0)); // stage 4 in lane 0

    constexpr int length = 512;
    std::vector<float> out;
    for (int n = 0; n < length; ++n)
        out.push_back (cascade.processSample (n == 0 ? 1.0f : 0.0f));
    std::vector<Reference> designed;
    for (const auto& stage : stages)
        designed.push_back (runningCoefficients (stage, 0));
    expectImpulseResponse (out, BiquadCascade4::latencySamples, { references[0], references[1], references[2], references[3] },
                           designed, "cascade");

    // The vector y holds stage outputs still on their way through the cascade. Left uncleared,
    // they would emerge in the samples after the reset.
    cascade.reset();
    expectSameBits (cascade.y, VecMath::zero(), "y");
    EXPECT_EQ (cascade.processSample (0.0f), 0.0f);
}

//==================================================================================================
// Linkwitz-Riley sections and crossovers

/** Amplitude of the component at `frequency` in a lane's output, by projecting one second of
    signal (after the filter settled) onto sine and cosine. */
struct ToneMeter
{
    // The projection is accurate when the window holds a whole number of cycles. One second does
    // so for the tones used here, which are whole numbers of hertz, from 25 to 8000.
    double rate, frequency;
    double sinSum = 0, cosSum = 0;
    int count = 0;

    void add (int n, double y)
    {
        const double phase = 2.0 * piD * frequency * n / rate;
        sinSum += y * std::sin (phase);
        cosSum += y * std::cos (phase);
        ++count;
    }
    // A sine of amplitude A sums to A * count / 2 against a matching sine, hence the factor 2 /
    // count. Combining both sums makes the result independent of phase. At least one sample must
    // have been added, since count is the divisor.
    double amplitude() const { return 2.0 * std::hypot (sinSum, cosSum) / count; }
};

TEST (LinkwitzRiley, CrossoverSumsFlatAndEachBranchIsSixDbDownAtTheCrossover)
{
    // Three lanes share a 1000 Hz crossover at different rates; the fourth returns to the first
    // rate with a crossover of 250 Hz.
    const float rates[] = { 44100.0f, 48000.0f, 96000.0f, 44100.0f };
    const float crossover[] = { 1000.0f, 1000.0f, 1000.0f, 250.0f };
    const double tones[] = { 1.0, 0.1, 0.5, 2.0, 8.0 }; // multiples of the crossover frequency

    for (double toneFactor : tones)
    {
        LinkwitzRileyFilter filter;
        filter.setSampleRate (VecMath::load (rates));
        filter.setCrossover (VecMath::load (crossover));
        // The mode is 0 in a fresh filter and 2 once a crossover has been designed.
        EXPECT_EQ (filter.mode, 2);

        std::vector<ToneMeter> low, high, sum;
        for (int lane = 0; lane < 4; ++lane)
        {
            const ToneMeter m { rates[lane], crossover[lane] * toneFactor };
            low.push_back (m); high.push_back (m); sum.push_back (m);
        }

        // The window is as long as one second at the highest rate, 96000. Lanes with lower rates
        // stop earlier inside the loop.
        const int settle = 48000, window = 96000;
        for (int n = 0; n < settle + window; ++n)
        {
            float in[4];
            for (int lane = 0; lane < 4; ++lane)
                in[lane] = static_cast<float> (std::sin (2.0 * piD * low[static_cast<size_t> (lane)].frequency * n / rates[lane]));
            LinkwitzRileyFilter copy = filter; // all-pass on a copy sees the same input and state
            const Vec4 allPass = copy.processAllPass (VecMath::load (in));
            // These calls move the original filter on by one sample, through separate low-pass and
            // high-pass sections. Running the all-pass on it as well would advance those sections
            // twice per input sample.
            const Vec4 lp = filter.processLowPass (VecMath::load (in));
            const Vec4 hp = filter.processHighPass (VecMath::load (in));
            expectSameBits (allPass, lp + hp, "all-pass");
            for (int lane = 0; lane < 4; ++lane)
            {
                // Each lane measures exactly one second of its own rate: at 44100 Hz it uses
                // samples 48000 to 92099.
                const int end = settle + static_cast<int> (rates[lane]);
                if (n < settle || n >= end)
                    continue;
                low[static_cast<size_t> (lane)].add (n, lp.get (lane));
                high[static_cast<size_t> (lane)].add (n, hp.get (lane));
                sum[static_cast<size_t> (lane)].add (n, allPass.get (lane));
            }
            // Stops at the first bad sample; otherwise one mismatch could be reported again for
            // each of the 144000 samples.
            if (HasFailure())
                return;
        }

        for (size_t lane = 0; lane < 4; ++lane)
        {
            // The input tone has amplitude 1, so the measured level in decibels is the filter's
            // gain.
            const double sumDb = 20.0 * std::log10 (sum[lane].amplitude());
            EXPECT_NEAR (sumDb, 0.0, 0.01) << "rate " << rates[lane] << " tone x" << toneFactor;
            if (toneFactor == 1.0)
            {
                // Each branch is two Butterworth sections in series, and each section passes
                // 1/sqrt(2) at the crossover. Together they pass 0.5, which is -6.0206 dB; the two
                // branches then add up to 1.
                EXPECT_NEAR (20.0 * std::log10 (low[lane].amplitude()), -6.0206, 0.02) << "rate " << rates[lane];
                EXPECT_NEAR (20.0 * std::log10 (high[lane].amplitude()), -6.0206, 0.02) << "rate " << rates[lane];
            }
        }
    }
}

TEST (LinkwitzRiley, ImpulseResponsesAreSquaredButterworthSections)
{
    const float rates[] = { 44100.0f, 48000.0f, 96000.0f, 1234.5678f };
    const float crossover[] = { 120.0f, 2500.0f, 15000.0f, 400.0f };
    LinkwitzRileyFilter filter;
    filter.setSampleRate (VecMath::load (rates));
    filter.setCrossover (VecMath::load (crossover));

    constexpr int length = 512;
    std::array<std::vector<float>, 4> lp, hp;
    for (int n = 0; n < length; ++n)
    {
        const Vec4 x = VecMath::broadcast (n == 0 ? 1.0f : 0.0f);
        // Both branches get the same impulse from the same filter object, which works because each
        // branch keeps its state in its own sections.
        const Vec4 l = filter.processLowPass (x), h = filter.processHighPass (x);
        for (int lane = 0; lane < 4; ++lane)
        {
            lp[static_cast<size_t> (lane)].push_back (l.get (lane));
            hp[static_cast<size_t> (lane)].push_back (h.get (lane));
        }
    }
    const double butterworthQ = 1.0 / std::sqrt (2.0);
    // Direct form II carries intermediate values about 1/gain larger than the output at low
    // cutoffs, so its float round-off is a few times that of the transposed form.
    const double directFormTolerance = 5e-5;
    for (int lane = 0; lane < 4; ++lane)
    {
        const auto lowSection = bilinear (rates[lane], crossover[lane], butterworthQ, false);
        const auto highSection = bilinear (rates[lane], crossover[lane], butterworthQ, true);
        // The textbook side lists the same section twice, while the running side reads both real
        // sections, so a wrong second section is caught too.
        expectImpulseResponse (lp[static_cast<size_t> (lane)], 0, { lowSection, lowSection },
                               { runningCoefficients (filter.lowPass1, lane), runningCoefficients (filter.lowPass2, lane) },
                               "low-pass lane " + std::to_string (lane), directFormTolerance);
        expectImpulseResponse (hp[static_cast<size_t> (lane)], 0, { highSection, highSection },
                               { runningCoefficients (filter.highPass1, lane), runningCoefficients (filter.highPass2, lane) },
                               "high-pass lane " + std::to_string (lane), directFormTolerance);
    }
}

TEST (LinkwitzRiley, UndesignedFilterIsSilentAt44100)
{
    LinkwitzRileyFilter filter;
    EXPECT_EQ (filter.mode, 0);
    // Besides the silent output, the fields themselves must be zero, so a stale or uninitialised
    // value is found even where it would not be heard.
    for (const auto* s : { &filter.lowPass1, &filter.lowPass2, &filter.highPass1, &filter.highPass2 })
    {
        expectSameBits (s->sampleRate, VecMath::broadcast (44100.0f), "sampleRate");
        for (const Vec4* v : { &s->w0, &s->w1, &s->w2, &s->a1, &s->a2, &s->gain, &s->middle,
                               &s->lowPassFrequency, &s->highPassFrequency })
            expectSameBits (*v, VecMath::zero(), "field");
    }
    for (int n = 0; n < 16; ++n)
    {
        expectSameBits (filter.processLowPass (VecMath::one()), VecMath::zero(), "low");
        expectSameBits (filter.processHighPass (VecMath::one()), VecMath::zero(), "high");
    }
}

TEST (LinkwitzRiley, SampleRateTakesEffectAtTheNextDesign)
{
    LinkwitzRileyFilter filter;
    filter.setCrossover (VecMath::broadcast (1000.0f));
    // A copy by value, so it keeps the old design while the filter is changed below.
    const LinkwitzRileySection before = filter.lowPass1;
    filter.setSampleRate (VecMath::broadcast (96000.0f));
    expectSameBits (filter.lowPass1.a1, before.a1, "a1 kept");
    expectSameBits (filter.lowPass1.gain, before.gain, "gain kept");

    // The crossover is the same as before, so the change in coefficients comes from the new rate
    // alone.
    filter.setCrossover (VecMath::broadcast (1000.0f));
    LinkwitzRileySection at96k;
    // The rate has to be set before the design call, which reads it to compute the coefficients.
    at96k.sampleRate = VecMath::broadcast (96000.0f);
    at96k.setLowPass (VecMath::broadcast (1000.0f));
    expectSameBits (filter.lowPass1.a1, at96k.a1, "a1 redesigned");
    expectSameBits (filter.lowPass1.gain, at96k.gain, "gain redesigned");
    expectSameBits (filter.lowPass1.lowPassFrequency, VecMath::broadcast (1000.0f), "frequency kept for the user");
}

TEST (LinkwitzRiley, DesignAtOrAboveHalfTheRateUsesNinetyEightPercentOfNyquist)
{
    const Vec4 rates = VecMath::make (40000.0f, 8000.0f, 1234.5678f, 44100.0f);
    const Vec4 asked = VecMath::make (20000.0f, 20000.0f, 20000.0f, 22050.0f);
    LinkwitzRileySection high, lowered;
    high.sampleRate = lowered.sampleRate = rates;
    high.setHighPass (asked);
    // 98 percent of half the rate is 0.49 times the rate, for example 21609 Hz at 44100 Hz.
    lowered.setHighPass (rates * 0.49f);
    expectSameBits (high.a1, lowered.a1, "a1");
    expectSameBits (high.a2, lowered.a2, "a2");
    expectSameBits (high.gain, lowered.gain, "gain");
    // The section remembers the frequency as requested, not the lowered one used in the design.
    expectSameBits (high.highPassFrequency, asked, "asked frequency kept");

    // Below half the rate, nothing changes: the section equals a fresh design at that frequency.
    LinkwitzRileySection low;
    low.setLowPass (VecMath::broadcast (22049.0f));
    // Comparing a low-pass with a high-pass works here because a1 does not depend on the type.
    // Both run at 44100 Hz, the default rate of the new section, so the difference stems from
    // 22049 against 21609 Hz.
    EXPECT_NE (low.a1.get (0), lowered.a1.get (3));

    LinkwitzRileyFilter filter;
    filter.setSampleRate (rates);
    filter.setCrossover (asked);
    for (int n = 0; n < 5000; ++n)
    {
        const Vec4 y = filter.processAllPass (VecMath::broadcast (n % 7 == 0 ? 1.0f : -0.25f));
        // The whole filter must stay finite and bounded at the lowered frequencies, not just match
        // in its coefficients.
        for (int lane = 0; lane < 4; ++lane)
            ASSERT_TRUE (std::isfinite (y.get (lane)) && std::abs (y.get (lane)) < 100.0f) << lane;
    }
}

TEST (LinkwitzRiley, RedesignKeepsStateAndResetClearsIt)
{
    LinkwitzRileyFilter filter;
    filter.setCrossover (VecMath::broadcast (500.0f));
    for (int n = 0; n < 10; ++n)
        filter.processAllPass (VecMath::one());
    // Taken from the second high-pass section, so the check also covers state behind the first
    // section of a branch.
    const Vec4 w1 = filter.highPass2.w1;
    filter.setCrossover (VecMath::broadcast (700.0f));
    expectSameBits (filter.highPass2.w1, w1, "w1");
    // The checks below look at one section of each branch, so a reset that skipped a branch would
    // show.
    filter.reset();
    expectSameBits (filter.highPass2.w1, VecMath::zero(), "w1");
    expectSameBits (filter.lowPass1.w0, VecMath::zero(), "w0");
}

} // namespace
} // namespace harvelin::dsp
