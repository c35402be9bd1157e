/*
 * Compares the crusher's output with levels and ceilings worked out again in the test.
 * expectedLevels gives the reference and crusherAt a crusher whose ramps already rest, so the
 * settings stay constant from the first frame. The ramp test instead starts from a default crusher
 * and follows the levels sample by sample.
 */
#include "dsp/BitCrusher.h"

#include <dsp/VecMath.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace sarvo
{
namespace
{
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

/** The levels formula in double precision, with b rounded to float as the design says. */
double expectedLevels (double depth)
{
    // The square of a float is exact in double, so this cast rounds once, just as a float product
    // would.
    const double a = static_cast<float> (depth * depth);
    const double b = static_cast<float> (a * 0.55 + 0.45);
    return std::pow (b, 18.0) * 8388608.0 + 1.5;
}

BitCrusher crusherAt (float depth, float exponent)
{
    BitCrusher crusher;
    // The one-sample ramps are finished by snap below, so the first processed frame already uses
    // the requested settings.
    crusher.setDepth (depth, 1);
    crusher.setExponent (exponent, 1);
    crusher.snap();
    return crusher;
}

TEST (BitCrusher, LevelsFollowTheFourthPowerOfTheKnob)
{
    struct Case { float depth; double approximately; };
    // The depths are squares of the knob: 0.5625 stands for a knob at 0.75 and 0.25 for one at
    // 0.5, which makes a the knob's fourth power.
    const Case cases[] = { { 1.0f, 8388609.5 }, { 0.5625f, 1728.55 }, { 0.25f, 19.57 }, { 0.0f, 6.30 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.depth);
        EXPECT_DOUBLE_EQ (BitCrusher::levelsForDepth (c.depth), expectedLevels (c.depth));
        EXPECT_NEAR (BitCrusher::levelsForDepth (c.depth), c.approximately, 0.01 * c.approximately);
    }
}

TEST (BitCrusher, FullDepthMovesEverySampleUpByLessThanOneStep)
{
    auto crusher = crusherAt (1.0f, 1.0f);
    const double step = 1.0 / (8388608.0 + 1.5);
    // The fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random (7u);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);

    for (int i = 0; i < 4096; ++i)
    {
        const float left = distribution (random), right = distribution (random);
        const Vec4 out = crusher.process (VecMath::make (left, right, 0.7f, -0.7f));
        for (const auto& [in, result] : { std::pair { left, out.get (0) }, std::pair { right, out.get (1) } })
        {
            // Up to the next level; float rounding of the product may land one ulp below.
            const double ulp = std::ldexp (1.0, std::ilogb (std::max (std::abs (in), 1.0e-30f)) - 23);
            EXPECT_GE ((double) result - in, -ulp) << in;
            EXPECT_LE ((double) result - in, step + ulp) << in;
        }
        EXPECT_EQ (out.get (2), 0.0f);
        EXPECT_EQ (out.get (3), 0.0f);
    }
}

TEST (BitCrusher, DepthZeroRoundsUpToTheNextOfAboutSixLevels)
{
    auto crusher = crusherAt (0.0f, 1.0f);
    const double L = static_cast<float> (expectedLevels (0.0));

    struct Case { float in; double expected; };
    // With L about 6.303, 0.1 * L is 0.63 and rounds up to 1, giving 1 / 6.303; 0.5 * L is 3.15
    // and rounds up to 4, giving about 0.635.
    const Case cases[] = {
        { 0.1f, std::ceil (0.1f * L) / L },     // about 0.15865
        { -0.1f, 0.0 },                         // ceil (-0.63) is 0
        { 5.0e-7f, 0.0 },                       // below the gate
        { -5.0e-7f, 0.0 },
        { 0.5f, std::ceil (0.5 * L) / L },
    };
    EXPECT_NEAR (cases[0].expected, 0.15865, 1.0e-4);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in);
        const Vec4 out = crusher.process (VecMath::make (c.in, c.in, 0.0f, 0.0f));
        EXPECT_NEAR (out.get (0), c.expected, 1.0e-6);
        EXPECT_NEAR (out.get (1), c.expected, 1.0e-6);
    }
}

TEST (BitCrusher, QuantisesWithTheCeilingBitForBitIncludingTheSignOfZero)
{
    // out = ceil (x * L) / L in float, as std::ceil gives it: a value between the level below 0
    // and 0 comes out as negative zero, one at or above 0 as a positive value or positive zero.
    for (const float depth : { 0.0f, 0.25f, 0.5625f })
    {
        auto crusher = crusherAt (depth, 1.0f);
        const float L = static_cast<float> (expectedLevels (depth));
        // Inputs beyond 1 show that nothing is clamped: at depth 0, -3.0 * L is about -18.9, its
        // ceiling is -18 and the result about -2.86.
        for (const float in : { 0.1f, -0.1f, -0.04f, -0.16f, -0.5f, 0.5f, -0.999f, 0.999f, -3.0f, 2.5f, -2.5f })
        {
            SCOPED_TRACE (testing::Message() << "depth " << depth << ", input " << in);
            const float expected = std::ceil (in * L) / L;
            const Vec4 out = crusher.process (VecMath::make (in, -in, 0.0f, 0.0f));
            EXPECT_EQ (out.get (0), expected);
            // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check.
            EXPECT_EQ (std::signbit (out.get (0)), std::signbit (expected));
            const float mirrored = std::ceil (-in * L) / L;
            EXPECT_EQ (out.get (1), mirrored);
            EXPECT_EQ (std::signbit (out.get (1)), std::signbit (mirrored));
        }
    }
}

TEST (BitCrusher, SaturationShapesTheMagnitudeBeforeQuantising)
{
    // Exponent 0.4 is full saturation. At depth 1 the rounding adds at most about 1.2e-7, so the
    // tolerance leaves the shaper's own result visible.
    auto crusher = crusherAt (1.0f, 0.4f);
    const Vec4 out = crusher.process (VecMath::make (0.25f, -0.25f, 0.0f, 0.0f));
    EXPECT_NEAR (out.get (0), std::pow (0.25, 0.4), 2.0e-6); // 0.574
    EXPECT_NEAR (out.get (1), -std::pow (0.25, 0.4), 2.0e-6);

    const Vec4 silent = crusher.process (VecMath::zero());
    EXPECT_EQ (silent.get (0), 0.0f);
    EXPECT_EQ (silent.get (1), 0.0f);
}

TEST (BitCrusher, LevelsRampReachesTheNewDepthAtTheLastSample)
{
    BitCrusher crusher;
    crusher.setDepth (0.0f, 4);
    const double start = expectedLevels (1.0), end = expectedLevels (0.0);
    const float input = 0.3f;

    for (int i = 1; i <= 6; ++i)
    {
        // The ramp steps before it returns, so sample 1 is already a quarter of the way and sample
        // 2 has about 4194307.9 levels. Samples 5 and 6 check that the end value stays.
        const double L = static_cast<float> (i >= 4 ? end : start + (end - start) * i / 4.0);
        const float out = crusher.process (VecMath::make (input, 0.0f, 0.0f, 0.0f)).get (0);
        EXPECT_NEAR (out, std::ceil (input * L) / L, 1.0e-5) << "sample " << i;
    }
    EXPECT_DOUBLE_EQ (crusher.getLevelsTarget(), end);
}
} // namespace
} // namespace sarvo
