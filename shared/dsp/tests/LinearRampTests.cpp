/*
 * Checks a linear ramp by reading its public fields as well as its output, so the tests fix its
 * internal bookkeeping along with the values it hands out. Each test puts a ramp in a known state,
 * retargets or resets it, then draws values one call at a time. Those calls matter even where the
 * result is dropped, because each one on a moving ramp uses up a step.
 */
#include <dsp/LinearRamp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace harvelin::dsp
{
namespace
{
TEST (LinearRamp, ReachesTargetOnLastSampleOfRampThenHolds)
{
    LinearRamp ramp;
    ramp.setValue (0.0f);
    ramp.setTarget (1.0f, 4);
    EXPECT_EQ (ramp.length, 4);
    // The step is (1 - 0) / 4 = 0.25, which float holds exactly, so exact comparison works. The
    // fourth call already returns the target; the last two show it being held.
    const float expected[] = { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f };
    for (float e : expected)
        EXPECT_EQ (ramp.getNextValue(), e);
    EXPECT_EQ (ramp.stepsLeft, 0);
    EXPECT_FALSE (ramp.isMoving());
}

TEST (LinearRamp, StepsFollowTheBlockLength)
{
    struct Case { float from, to; int n; };
    const Case cases[] = { { 0.0f, 1.0f, 1 }, { -48.0f, 24.0f, 64 }, { 1000.0f, 20.0f, 512 }, { 0.5f, 0.25f, 3 } };
    for (const auto& c : cases)
    {
        LinearRamp ramp (c.from);
        ramp.setTarget (c.to, c.n);
        const double step = (static_cast<double> (c.to) - c.from) / c.n;
        // The reference is computed in double from the start value, so the tolerance has to cover
        // rounding in the ramp's float steps. It grows with the distance: 1000 to 20 allows about
        // 0.0098.
        for (int i = 1; i <= c.n; ++i)
            EXPECT_NEAR (ramp.getNextValue(), c.from + step * i, 1e-5 * std::abs (c.to - c.from) + 1e-6) << i;
        EXPECT_EQ (ramp.getNextValue(), c.to); // the exact target once the count has run out
    }
}

TEST (LinearRamp, SameTargetMidRampKeepsStepAndCount)
{
    LinearRamp ramp (0.0f);
    ramp.setTarget (1.0f, 4);
    ramp.getNextValue();
    // Asking again for the current target stores the new length but leaves the motion alone: one
    // of four steps is used, so three of 0.25 remain.
    ramp.setTarget (1.0f, 100);
    EXPECT_EQ (ramp.length, 100);
    EXPECT_EQ (ramp.stepsLeft, 3);
    EXPECT_EQ (ramp.step, 0.25f);
    EXPECT_EQ (ramp.getNextValue(), 0.5f);

    // A new target restarts from where the ramp is.
    ramp.setTarget (0.0f, 2);
    // From 0.5 to 0 in two steps gives a step of -0.25.
    EXPECT_EQ (ramp.getNextValue(), 0.25f);
    EXPECT_EQ (ramp.getNextValue(), 0.0f);
}

TEST (LinearRamp, NeverRetargetedRampReturnsTarget)
{
    LinearRamp ramp;
    EXPECT_EQ (ramp.getNextValue(), 0.0f);
    EXPECT_EQ (ramp.length, 256);
    ramp.target = 3.0f; // a ramp with no steps left hands out its target as it stands
    EXPECT_EQ (ramp.getNextValue(), 3.0f);
    // At rest, the call returns the target without copying it into the current value.
    EXPECT_EQ (ramp.current, 0.0f);
}

TEST (LinearRamp, SetValueAndSnapPutRampAtRest)
{
    LinearRamp ramp (0.0f);
    ramp.setTarget (8.0f, 8);
    ramp.getNextValue();
    ramp.snap();
    EXPECT_EQ (ramp.current, 8.0f);
    EXPECT_EQ (ramp.getNextValue(), 8.0f);

    ramp.setTarget (0.0f, 8);
    // Setting a value in mid-ramp drops the pending motion and puts the length back to 256.
    ramp.setValue (-3.0f);
    EXPECT_EQ (ramp.current, -3.0f);
    EXPECT_EQ (ramp.target, -3.0f);
    EXPECT_EQ (ramp.step, 0.0f);
    EXPECT_EQ (ramp.stepsLeft, 0);
    EXPECT_EQ (ramp.length, 256);
    EXPECT_EQ (ramp.getNextValue(), -3.0f);
}

TEST (LinearRamp, LengthZeroOrNegativeJumpsToTarget)
{
    for (int n : { 0, -1, -256 })
    {
        LinearRamp ramp (1.0f);
        ramp.setTarget (5.0f, n);
        EXPECT_EQ (ramp.current, 5.0f);
        EXPECT_EQ (ramp.target, 5.0f);
        EXPECT_EQ (ramp.stepsLeft, 0);
        EXPECT_EQ (ramp.length, n);
        EXPECT_EQ (ramp.getNextValue(), 5.0f);
        // A finite step shows that a length of 0 does not leave the result of a division by zero
        // behind.
        EXPECT_TRUE (std::isfinite (ramp.step));
    }

    // Also when the target is the one a ramp is still moving to: it arrives at once.
    LinearRamp moving (0.0f);
    moving.setTarget (1.0f, 4);
    moving.getNextValue();
    moving.setTarget (1.0f, 0);
    EXPECT_EQ (moving.current, 1.0f);
    EXPECT_EQ (moving.stepsLeft, 0);
    EXPECT_EQ (moving.getNextValue(), 1.0f);
}

TEST (LinearRamp, NaNTargetAlwaysRetargets)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LinearRamp ramp (0.0f);
    ramp.setTarget (nan, 4);
    EXPECT_EQ (ramp.stepsLeft, 4);
    EXPECT_TRUE (std::isnan (ramp.getNextValue()));
    ramp.setTarget (nan, 4); // NaN differs from NaN: the count restarts
    EXPECT_EQ (ramp.stepsLeft, 4);
    ramp.setValue (2.0f); // and a reset recovers
    EXPECT_EQ (ramp.getNextValue(), 2.0f);
}

} // namespace
} // namespace harvelin::dsp
