/*
 * Checks four-lane float arithmetic, the approximated elementary functions built on it, and the
 * scalar decibel conversions. Lane results are mostly compared bit for bit, which fixes the sign
 * of zero and the NaN pattern as well as the value. The approximations run as parameterised tests,
 * once per denormal mode, and are measured against the double-precision standard library or
 * against their own results for simpler input. Several tests record edge behaviour that differs
 * from the standard functions, so a change in clamping or masking shows up here even when ordinary
 * accuracy is unaffected.
 */
#include <dsp/VecMath.h>

#include "DenormalMode.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace harvelin::dsp
{
namespace
{
using test::DenormalMode;
using test::ScopedDenormalMode;

// Copies the bytes because reading a float through an integer pointer is undefined behaviour.
// Comparing the patterns tells -0 from +0 and lets a NaN equal itself, neither of which float
// comparison does.
std::uint32_t bitsOf (float f)
{
    std::uint32_t u;
    std::memcpy (&u, &f, sizeof u);
    return u;
}

// The inverse of bitsOf, used for values that are awkward to write as literals, such as the
// smallest subnormal or a NaN with every bit set.
float floatFromBits (std::uint32_t u)
{
    float f;
    std::memcpy (&f, &u, sizeof f);
    return f;
}

/** Spacing of floats at |x| (the float ulp), for |x| in the normal range. */
double floatUlp (double x)
{
    // frexp returns a mantissa in [0.5, 1), so 1.0 has exponent 1 and the spacing is 2^(1 - 24) =
    // 2^-23. Raising the input to at least FLT_MIN makes zero give 2^-149 instead of a spacing of
    // 0, which callers could not divide by.
    int exponent = 0;
    std::frexp (std::max (std::abs (x), static_cast<double> (FLT_MIN)), &exponent);
    return std::ldexp (1.0, exponent - 24);
}

// A lane passes only with the identical bit pattern, so an expected 0.0f rejects -0. The streamed
// floats are there for reading a failure; two values that print alike can still differ in bits.
void expectLanes (Vec4 v, float l0, float l1, float l2, float l3)
{
    EXPECT_EQ (bitsOf (v.get (0)), bitsOf (l0)) << v.get (0) << " vs " << l0;
    EXPECT_EQ (bitsOf (v.get (1)), bitsOf (l1)) << v.get (1) << " vs " << l1;
    EXPECT_EQ (bitsOf (v.get (2)), bitsOf (l2)) << v.get (2) << " vs " << l2;
    EXPECT_EQ (bitsOf (v.get (3)), bitsOf (l3)) << v.get (3) << " vs " << l3;
}

//==================================================================================================
// Lane operations

TEST (Vec4Operations, ArithmeticIsLaneByLaneWithScalarsBroadcast)
{
    // The operands are small whole numbers, and b holds powers of two, so even the quotients are
    // exact and bitwise comparison is fair.
    const Vec4 a = VecMath::make (1.0f, 2.0f, 3.0f, 4.0f);
    const Vec4 b = VecMath::make (8.0f, 4.0f, 2.0f, 1.0f);
    expectLanes (a + b, 9.0f, 6.0f, 5.0f, 5.0f);
    expectLanes (a - b, -7.0f, -2.0f, 1.0f, 3.0f);
    expectLanes (a * b, 8.0f, 8.0f, 6.0f, 4.0f);
    expectLanes (a / b, 0.125f, 0.5f, 1.5f, 4.0f);
    expectLanes (a + 1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
    expectLanes (1.0f + a, 2.0f, 3.0f, 4.0f, 5.0f);
    expectLanes (a - 1.0f, 0.0f, 1.0f, 2.0f, 3.0f);
    expectLanes (1.0f - a, 0.0f, -1.0f, -2.0f, -3.0f);
    expectLanes (a * 2.0f, 2.0f, 4.0f, 6.0f, 8.0f);
    expectLanes (2.0f * a, 2.0f, 4.0f, 6.0f, 8.0f);
    expectLanes (8.0f / b, 1.0f, 2.0f, 4.0f, 8.0f);
    expectLanes (-a, -1.0f, -2.0f, -3.0f, -4.0f);
    expectLanes (-VecMath::zero(), 0.0f, 0.0f, 0.0f, 0.0f); // 0 - 0 is +0

    Vec4 c = a;
    // Each compound assignment returns the updated vector and also changes c, so the lines build
    // on each other: lane 0 goes 1 + 8 = 9, then 9 * 8 = 72, then 72 * 0.5 = 36.
    expectLanes (c += b, 9.0f, 6.0f, 5.0f, 5.0f);
    expectLanes (c *= b, 72.0f, 24.0f, 10.0f, 5.0f);
    expectLanes (c *= 0.5f, 36.0f, 12.0f, 5.0f, 2.5f);
    // Reads c itself, to show that the operators changed the object and did not merely return the
    // right result.
    expectLanes (c, 36.0f, 12.0f, 5.0f, 2.5f);
}

TEST (Vec4Operations, ConstructionAndLaneAccess)
{
    expectLanes (VecMath::broadcast (3.5f), 3.5f, 3.5f, 3.5f, 3.5f);
    expectLanes (VecMath::zero(), 0.0f, 0.0f, 0.0f, 0.0f);
    expectLanes (VecMath::one(), 1.0f, 1.0f, 1.0f, 1.0f);
    expectLanes (Vec4(), 0.0f, 0.0f, 0.0f, 0.0f);
    // Requires the four-value form to be usable in a constant expression.
    constexpr Vec4 constant { 1.0f, 2.0f, 3.0f, 4.0f };
    expectLanes (constant, 1.0f, 2.0f, 3.0f, 4.0f);

    Vec4 v = VecMath::make (1.0f, 2.0f, 3.0f, 4.0f);
    v.set (2, 7.0f);
    expectLanes (v, 1.0f, 2.0f, 7.0f, 4.0f);
    EXPECT_EQ (v.first(), 1.0f);

    float memory[4] {};
    VecMath::store (memory, v);
    expectLanes (VecMath::load (memory), 1.0f, 2.0f, 7.0f, 4.0f);
}

TEST (Vec4Operations, ShiftInDropsLaneZeroAndEntersLaneThree)
{
    expectLanes (VecMath::shiftIn (VecMath::make (1.0f, 2.0f, 3.0f, 4.0f), 5.0f), 2.0f, 3.0f, 4.0f, 5.0f);
}

TEST (Vec4Operations, SumLanesAddsPairsInOrder)
{
    EXPECT_EQ (VecMath::sumLanes (VecMath::make (1.0f, 2.0f, 3.0f, 4.0f)), 10.0f);
    // (1e8 + 1) + (-1e8 + 1) = 1e8 + -1e8 = 0 in float; a left-to-right sum would give 1.
    EXPECT_EQ (VecMath::sumLanes (VecMath::make (1.0e8f, 1.0f, -1.0e8f, 1.0f)), 0.0f);
}

TEST (Vec4Operations, MulAddRoundsProductBeforeSum)
{
    const float a = 1.0f + std::ldexp (1.0f, -12);
    const float c = -(1.0f + std::ldexp (1.0f, -11));
    // a*a = 1 + 2^-11 + 2^-24 rounds to 1 + 2^-11, so the unfused result is exactly 0
    // (a fused multiply-add would give 2^-24).
    const Vec4 r = VecMath::mulAdd (VecMath::broadcast (a), VecMath::broadcast (a), VecMath::broadcast (c));
    expectLanes (r, 0.0f, 0.0f, 0.0f, 0.0f);
}

TEST (Vec4Operations, AbsClearsOnlyTheSignBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The negative zero and negated NaN lanes show that only the sign is touched: one must become
    // +0, and the other must keep its NaN payload.
    const Vec4 r = VecMath::abs (VecMath::make (-2.0f, -0.0f, 3.0f, -nan));
    EXPECT_EQ (r.get (0), 2.0f);
    EXPECT_EQ (bitsOf (r.get (1)), 0u);
    EXPECT_EQ (r.get (2), 3.0f);
    EXPECT_EQ (bitsOf (r.get (3)), bitsOf (nan));
    // The root of 2 is inexact, so this lane requires the same rounding as std::sqrt, not just a
    // close value.
    expectLanes (VecMath::sqrt (VecMath::make (4.0f, 9.0f, 0.0f, 2.0f)), 2.0f, 3.0f, 0.0f, std::sqrt (2.0f));
}

TEST (Vec4Operations, SelectsTakeValueOnlyWhereOrderedComparisonHolds)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Against 2, the lanes are below, equal, above and unordered. The equal lane is what separates
    // the strict comparison from the inclusive ones.
    const Vec4 a = VecMath::make (1.0f, 2.0f, 3.0f, nan);
    const Vec4 b = VecMath::broadcast (2.0f);
    const Vec4 value = VecMath::broadcast (9.0f);
    const Vec4 start = VecMath::make (-1.0f, -2.0f, -3.0f, -4.0f);

    // Holding the selects as function pointers runs them all on the same input. Only three
    // expected lanes are listed because the fourth is the same for each: it keeps its start value
    // of -4.
    struct Case { void (*select) (Vec4&, Vec4, Vec4, Vec4); float l0, l1, l2; };
    const Case cases[] = {
        { VecMath::setWhereLess, 9.0f, -2.0f, -3.0f },
        { VecMath::setWhereLessOrEqual, 9.0f, 9.0f, -3.0f },
        { VecMath::setWhereGreaterOrEqual, -1.0f, 9.0f, 9.0f },
    };
    for (const auto& c : cases)
    {
        Vec4 target = start;
        c.select (target, a, b, value);
        expectLanes (target, c.l0, c.l1, c.l2, -4.0f); // the NaN lane never takes the value
    }
}

//==================================================================================================
// Approximations: run with denormals flushed and kept.

class VecMathApproximation : public ::testing::TestWithParam<DenormalMode>
{
protected:
    // Being a fixture member, this is constructed before the test body runs and destroyed after
    // it, so the mode spans the whole body.
    ScopedDenormalMode mode { GetParam() };
};

// Runs every test of the fixture once per mode and puts the printed mode in the test name, so a
// failure tells which mode it came from.
INSTANTIATE_TEST_SUITE_P (DenormalModes, VecMathApproximation,
                          ::testing::Values (DenormalMode::flushed, DenormalMode::kept),
                          ::testing::PrintToStringParamName());

// One function, one input range and one error limit. The same function can appear several times,
// to sample a delicate region densely or to measure it differently.
struct AccuracyCase
{
    const char* name;
    std::function<float (float)> approximate;
    // Takes the input after it has been rounded to float, so both sides see the same number.
    std::function<double (double)> exact;
    double lo, hi;
    // Spaces the samples by equal ratios instead of equal differences, which needs lo above zero.
    // Without it, a range from 1.2e-38 to 3e38 would have almost no samples among the small
    // values.
    bool logSpaced;
    double maxUlps;   // bound on |error| in float ulps of max(|exact|, ulpFloor)
    double ulpFloor;  // below this magnitude the error is measured as an absolute one
};

// The accuracy cases broadcast their input, so the four lanes hold the same problem and reading
// one is enough.
float lane0 (Vec4 v) { return v.first(); }

TEST_P (VecMathApproximation, StaysWithinAFewUlpsOverItsRange)
{
    // The ranges stop short of special regions: exp ends just below its clamp near 88.376, log
    // starts just above the smallest normal float, and tan stays clear of its pole near 1.571. The
    // wide sin and cos cases use a floor of 1 because near a zero crossing far from the origin a
    // small absolute error is huge relative to the result.
    const AccuracyCase cases[] = {
        { "exp", [] (float x) { return lane0 (VecMath::exp (VecMath::broadcast (x))); },
          [] (double x) { return std::exp (x); }, -87.0, 88.3, false, 2.0, 0.0 },
        { "exp near 0", [] (float x) { return lane0 (VecMath::exp (VecMath::broadcast (x))); },
          [] (double x) { return std::exp (x); }, -1.0, 1.0, false, 2.0, 0.0 },
        { "log", [] (float x) { return lane0 (VecMath::log (VecMath::broadcast (x))); },
          [] (double x) { return std::log (x); }, 1.2e-38, 3.0e38, true, 2.0, 0.0 },
        { "log near 1", [] (float x) { return lane0 (VecMath::log (VecMath::broadcast (x))); },
          [] (double x) { return std::log (x); }, 0.5, 2.0, false, 2.0, 0.0 },
        { "log10", [] (float x) { return lane0 (VecMath::log10 (VecMath::broadcast (x))); },
          [] (double x) { return std::log10 (x); }, 1.2e-38, 3.0e38, true, 3.0, 0.0 },
        { "log10 near 1", [] (float x) { return lane0 (VecMath::log10 (VecMath::broadcast (x))); },
          [] (double x) { return std::log10 (x); }, 0.5, 2.0, false, 3.0, 0.0 },
        { "sin", [] (float x) { return lane0 (VecMath::sin (VecMath::broadcast (x))); },
          [] (double x) { return std::sin (x); }, -3.2, 3.2, false, 2.0, 0.0 },
        { "sin wide", [] (float x) { return lane0 (VecMath::sin (VecMath::broadcast (x))); },
          [] (double x) { return std::sin (x); }, -8192.0, 8192.0, false, 2.0, 1.0 },
        { "cos", [] (float x) { return lane0 (VecMath::cos (VecMath::broadcast (x))); },
          [] (double x) { return std::cos (x); }, -3.2, 3.2, false, 2.0, 0.0 },
        { "cos wide", [] (float x) { return lane0 (VecMath::cos (VecMath::broadcast (x))); },
          [] (double x) { return std::cos (x); }, -8192.0, 8192.0, false, 2.0, 1.0 },
        { "tan", [] (float x) { return lane0 (VecMath::tan (VecMath::broadcast (x))); },
          [] (double x) { return std::tan (x); }, -1.5, 1.5, false, 4.0, 0.0 },
        { "dbToGain", [] (float x) { return lane0 (VecMath::dbToGain (VecMath::broadcast (x))); },
          // The product dB * 0.115129255 is rounded to float before the exponential.
          [] (double x) { return std::exp (static_cast<double> (static_cast<float> (x) * 0.115129255f)); },
          -140.0, 140.0, false, 2.0, 0.0 },
    };

    // An odd count puts a sample exactly in the middle, at t = 0.5. For the range -3.2 to 3.2 that
    // is x = 0, where the exact sine is 0 and floatUlp's lower limit keeps the division defined.
    constexpr int points = 200001;
    for (const auto& c : cases)
    {
        double worst = 0.0, worstAt = 0.0;
        for (int i = 0; i < points; ++i)
        {
            const double t = static_cast<double> (i) / (points - 1);
            // With log spacing the middle sample is the geometric mean: for 1.2e-38 and 3e38 that
            // is the root of 3.6, about 1.9.
            const double xd = c.logSpaced ? c.lo * std::pow (c.hi / c.lo, t) : c.lo + (c.hi - c.lo) * t;
            const float x = static_cast<float> (xd);
            const double exact = c.exact (static_cast<double> (x));
            // The error is divided by the float spacing at the exact result. With a floor of 1, a
            // result of 0.001 is judged by the spacing at 1, which is 2^-23, and so gets a looser
            // absolute limit.
            const double error = std::abs (static_cast<double> (c.approximate (x)) - exact)
                                 / floatUlp (std::max (std::abs (exact), c.ulpFloor));
            if (! (error <= worst))
            {
                worst = error;
                worstAt = x;
            }
        }
        EXPECT_LE (worst, c.maxUlps) << c.name << ", worst at x = " << worstAt;
        RecordProperty (c.name, std::to_string (worst));
    }
}

TEST_P (VecMathApproximation, PowIsExpOfLogTimesExponent)
{
    // exp (log (x) * y): the error of log (x) grows by |y| and turns into a relative error of the
    // result, so the bound scales with the size of the exponent product.
    for (float x = 1.0e-3f; x < 1.0e3f; x *= 1.0137f)
        for (float y = -4.0f; y <= 4.0f; y += 0.37f)
        {
            // Multiplying x by a fixed ratio covers the six decades evenly, while y runs from -4
            // up to just below 4, so results both far below and far above 1 are tried.
            const double exact = std::pow (static_cast<double> (x), static_cast<double> (y));
            const float result = VecMath::pow (VecMath::broadcast (x), VecMath::broadcast (y)).first();
            const double product = std::abs (std::log (static_cast<double> (x)) * y);
            // Near x = 1 the product is close to 0 and about 3 ulps are allowed. Near x = 1000
            // with y = 4 the product is about 27.6, which allows about 58 ulps.
            const double bound = (3.0 + 2.0 * product) * floatUlp (exact);
            EXPECT_NEAR (result, exact, bound) << "pow(" << x << ", " << y << ")";
        }
}

TEST_P (VecMathApproximation, ExactValuesAtTheEdges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The value at the clamp becomes the expected result for every input beyond it, so it is first
    // checked against std::exp to a relative 1e-6.
    const float upperClamp = VecMath::exp (VecMath::broadcast (88.3762626647949f)).first();
    EXPECT_NEAR (upperClamp, std::exp (static_cast<double> (88.3762626647949f)), 2.41e38 * 1e-6);
    EXPECT_GT (upperClamp, 2.40e38f);

    // Large input saturates at a finite value instead of infinity, and NaN takes that same value.
    // The true exp(-88) is about 6e-39, a subnormal, yet exactly 0 is expected in both denormal
    // modes.
    expectLanes (VecMath::exp (VecMath::make (100.0f, -100.0f, nan, -88.0f)), upperClamp, 0.0f, upperClamp, 0.0f);
    expectLanes (VecMath::exp (VecMath::zero()), 1.0f, 1.0f, 1.0f, 1.0f);
    // A base of zero or below makes the logarithm NaN, and exp turns NaN into its upper clamp. So
    // pow(0, 2) is about 2.4e38 here, not 0, and callers need a positive base. A base of 1 has
    // logarithm 0 and gives exactly 1.
    expectLanes (VecMath::pow (VecMath::make (0.0f, -2.0f, 0.0f, 1.0f), VecMath::make (2.0f, 2.0f, 0.5f, 7.0f)),
                 upperClamp, upperClamp, upperClamp, 1.0f);

    expectLanes (VecMath::log10 (VecMath::broadcast (10.0f)), 1.0f, 1.0f, 1.0f, 1.0f);
    expectLanes (VecMath::log (VecMath::one()), 0.0f, 0.0f, 0.0f, 0.0f);

    // These comparisons are bitwise, so the sine of +0 must be +0 and not -0.
    expectLanes (VecMath::sin (VecMath::zero()), 0.0f, 0.0f, 0.0f, 0.0f);
    expectLanes (VecMath::cos (VecMath::zero()), 1.0f, 1.0f, 1.0f, 1.0f);
    expectLanes (VecMath::dbToGain (VecMath::zero()), 1.0f, 1.0f, 1.0f, 1.0f);
}

TEST_P (VecMathApproximation, LogOfZeroOrNegativeIsNaNInThatLaneOnly)
{
    // The reference values come from the same function with all lanes equal, so this test is about
    // neighbours not disturbing each other; accuracy is measured elsewhere.
    const float two = VecMath::log (VecMath::broadcast (2.0f)).first();
    const float eight = VecMath::log (VecMath::broadcast (8.0f)).first();
    // This pattern is a NaN: all exponent bits set and a nonzero mantissa. It never equals itself
    // as a float, which is why the lanes are compared as bits.
    const float allOnes = floatFromBits (0xFFFFFFFFu);

    expectLanes (VecMath::log (VecMath::make (0.0f, 2.0f, -1.0f, 8.0f)), allOnes, two, allOnes, eight);
    // Negative zero counts as zero, and a tiny negative subnormal counts as negative even though
    // its size is below the smallest normal.
    expectLanes (VecMath::log (VecMath::make (-0.0f, -1.0e-40f, -std::numeric_limits<float>::infinity(), 2.0f)),
                 allOnes, allOnes, allOnes, two);
}

TEST_P (VecMathApproximation, LogOfPositiveSubnormalIsLogOfSmallestNormal)
{
    const float smallestNormal = VecMath::log (VecMath::broadcast (FLT_MIN)).first();
    EXPECT_NEAR (smallestNormal, std::log (static_cast<double> (FLT_MIN)), 1e-5);

    // Runs from the smallest subnormal to the largest, one bit pattern below FLT_MIN. The results
    // must be identical whether or not the processor flushes such values, which the raising to
    // FLT_MIN makes possible.
    const float denormals[] = { floatFromBits (1u), 1.0e-40f, 1.0e-39f, floatFromBits (0x007FFFFFu) };
    const Vec4 r = VecMath::log (VecMath::load (denormals));
    expectLanes (r, smallestNormal, smallestNormal, smallestNormal, smallestNormal);
}

TEST_P (VecMathApproximation, LogOfNaNKeepsTheClampedResult)
{
    // The clamp to the smallest normal takes the constant for a NaN lane, which the mask of
    // invalid lanes (an ordered comparison) leaves alone: NaN gives log of the smallest normal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float smallestNormal = VecMath::log (VecMath::broadcast (FLT_MIN)).first();
    // The second lane is a NaN with its sign bit set: the sign alone must not get it treated as a
    // negative number. The 1.0 lane shows that an ordinary value beside NaNs still gives 0.
    expectLanes (VecMath::log (VecMath::make (nan, -nan, 1.0f, nan)), smallestNormal, smallestNormal, 0.0f, smallestNormal);
}

TEST_P (VecMathApproximation, Ln10IsTheLogApproximationOfTen)
{
    const Vec4 computed = VecMath::log (VecMath::broadcast (10.0f));
    // The constant must match the approximation's own result in every bit, not the mathematical
    // value. Changing how log is computed can therefore mean updating ln10 as well.
    expectLanes (VecMath::ln10, computed.get (0), computed.get (1), computed.get (2), computed.get (3));
}

TEST_P (VecMathApproximation, SinIsOddCosIsEvenAndSinCosMatchesBoth)
{
    for (float x = -50.0f; x <= 50.0f; x += 0.0173f)
    {
        // Opposite arguments share one vector so that symmetry can be checked lane against lane;
        // the other two lanes widen the tested range to 150 in size.
        const Vec4 v = VecMath::make (x, -x, x * 0.5f, x * 3.0f);
        const Vec4 s = VecMath::sin (v);
        const Vec4 c = VecMath::cos (v);
        // Float comparison is enough here and treats the two zeros as equal, whereas the checks
        // below require identical bits.
        EXPECT_EQ (s.get (1), -s.get (0)) << x;
        EXPECT_EQ (c.get (1), c.get (0)) << x;

        Vec4 sine, cosine;
        VecMath::sinCos (v, sine, cosine);
        for (int lane = 0; lane < 4; ++lane)
        {
            // The combined function must agree with the separate ones to the last bit, so callers
            // can switch between them without changing their output.
            EXPECT_EQ (bitsOf (sine.get (lane)), bitsOf (s.get (lane))) << x;
            EXPECT_EQ (bitsOf (cosine.get (lane)), bitsOf (c.get (lane))) << x;
        }
        const Vec4 t = VecMath::tan (v);
        // Fixes tan as the float quotient of these same two results, so a separate tangent
        // approximation would fail even if it were more accurate.
        EXPECT_EQ (bitsOf (t.get (2)), bitsOf (s.get (2) / c.get (2))) << x;
    }
}

TEST_P (VecMathApproximation, LanesAreIndependent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = { 0.3f, -2.5f, 7.0f, 1.0e-3f };
    // Lanes 1 and 3 hold input that is NaN or invalid for log, and only lanes 0 and 2 are checked.
    // Each must equal what it gives when broadcast alone.
    const Vec4 mixed = VecMath::make (values[0], nan, values[2], -1.0f);
    const Vec4 e = VecMath::exp (mixed), s = VecMath::sin (mixed), l = VecMath::log (mixed);
    for (int lane : { 0, 2 })
    {
        const Vec4 alone = VecMath::broadcast (values[lane]);
        EXPECT_EQ (e.get (lane), VecMath::exp (alone).first());
        EXPECT_EQ (s.get (lane), VecMath::sin (alone).first());
        EXPECT_EQ (l.get (lane), VecMath::log (alone).first());
    }
}

//==================================================================================================
// Scalar decibel conversions

TEST (DecibelConversion, GainToDbFloorsAtMinus100)
{
    // 1e-5 is exactly the gain of -100 dB, so the floor meets the curve without a jump. Zero and
    // negative gains, which have no logarithm, get the floor too.
    EXPECT_EQ (gainToDb (1.0e-5f), -100.0f);
    EXPECT_EQ (gainToDb (0.0f), -100.0f);
    EXPECT_EQ (gainToDb (-1.0f), -100.0f);
    EXPECT_EQ (gainToDb (1.0f), 0.0f);
    // Just above the threshold the real curve applies, giving about -99.17 dB.
    EXPECT_NEAR (gainToDb (1.1e-5f), 20.0 * std::log10 (1.1e-5), 1e-4);
    EXPECT_NEAR (gainToDb (2.0f), 20.0 * std::log10 (2.0), 1e-5);
    // NaN is not caught by the floor and passes through to the caller.
    EXPECT_TRUE (std::isnan (gainToDb (std::numeric_limits<float>::quiet_NaN())));
}

TEST (DecibelConversion, DbToGainUsesLnTenOverTwenty)
{
    EXPECT_EQ (dbToGain (0.0f), 1.0f);
    // The exponent is -6 * ln(10) / 20, about -0.691, and exp of that is about 0.5012.
    EXPECT_NEAR (dbToGain (-6.0f), 0.501187, 1e-6);
    EXPECT_NEAR (dbToGain (20.0f), 10.0, 1e-5);
    // Unlike gainToDb there is no special case at -100: the result is a small gain, not silence.
    EXPECT_NEAR (dbToGain (-100.0f), 1.0e-5, 1e-11);
}

} // namespace
} // namespace harvelin::dsp
