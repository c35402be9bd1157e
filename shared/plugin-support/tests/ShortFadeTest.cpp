/*
 * Pins down ShortFade, a smooth on/off fade, and ShortRamp, a straight ramp to a target, sample by
 * sample. The tests that step them set a length first, then a direction or target whose last
 * argument says whether sound is running: true moves gradually, false jumps. Calling next() then
 * advances one sample and returns the value reached.
 */
#include <plugin/ShortFade.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
using harvelin::plugin::ShortFade;
using harvelin::plugin::ShortRamp;

std::vector<float> advance (ShortFade& fade, int samples)
{
    std::vector<float> values;
    for (int i = 0; i < samples; ++i)
        values.push_back (fade.next());
    return values;
}

TEST (ShortFade, LengthIsFiveMillisecondsInWholeSamples)
{
    // 44100 * 0.005 = 220.5 is cut to 220; 8 * 0.005 = 0.04 still gives 1, so the length does not
    // drop to zero.
    EXPECT_EQ (harvelin::plugin::shortFadeSamples (44100.0), 220);
    EXPECT_EQ (harvelin::plugin::shortFadeSamples (96000.0), 480);
    EXPECT_EQ (harvelin::plugin::shortFadeSamples (8.0), 1);
}

// The smoothstep curve 3s^2 - 2s^3 at s = 1/4, 1/2 and 3/4.
constexpr float quarter = 0.15625f, half = 0.5f, threeQuarters = 0.84375f;

TEST (ShortFade, WhileRunningMovesAlongTheSmoothCurveAndRestsAtTheEnd)
{
    ShortFade fade;
    fade.setLength (4);
    fade.setOn (true, true);
    EXPECT_TRUE (fade.isMoving());
    // These fractions are exact in binary, so the floats are compared without a tolerance. The
    // fourth step reaches 1, and the two extra ones must leave the fade at rest there.
    EXPECT_EQ (advance (fade, 6), (std::vector<float> { quarter, half, threeQuarters, 1.0f, 1.0f, 1.0f }));
    EXPECT_TRUE (fade.isFullyOn());
    EXPECT_FALSE (fade.isMoving());

    fade.setOn (false, true);
    EXPECT_EQ (advance (fade, 5), (std::vector<float> { threeQuarters, half, quarter, 0.0f, 0.0f }));
    EXPECT_TRUE (fade.isOff());
}

TEST (ShortFade, SlopeIsGentlestAtTheEnds)
{
    // Over a long fade the steps grow from almost nothing to 1.5 / length in the middle and back.
    ShortFade fade;
    fade.setLength (1000);
    fade.setOn (true, true);
    const auto values = advance (fade, 1000);
    EXPECT_LT (values[0], 1.0e-5f);
    EXPECT_NEAR (values[500] - values[499], 1.5f / 1000.0f, 1.0e-5f);
    EXPECT_LT (values[999] - values[998], 1.0e-5f);
}

TEST (ShortFade, BeforeTheSoundRunsJumps)
{
    ShortFade fade;
    fade.setLength (100);
    fade.setOn (true, false);
    EXPECT_TRUE (fade.isFullyOn());
    EXPECT_EQ (fade.next(), 1.0f);
    fade.setOn (false, false);
    EXPECT_TRUE (fade.isOff());
}

TEST (ShortFade, TurningBackMidwayReturnsFromWhereItIs)
{
    ShortFade fade;
    fade.setLength (4);
    fade.setOn (true, true);
    advance (fade, 3);
    fade.setOn (false, true);
    // Three of four steps up leave the fade at 3/4 of its length, so the first step back gives
    // 1/2, with no jump to either end.
    EXPECT_EQ (advance (fade, 4), (std::vector<float> { half, quarter, 0.0f, 0.0f }));
}

TEST (ShortFade, NewLengthKeepsThePosition)
{
    ShortFade fade;
    fade.setLength (4);
    fade.setOn (true, true);
    advance (fade, 2); // halfway
    fade.setLength (8);
    EXPECT_FLOAT_EQ (fade.value(), 0.5f);
    // Half of the new length is four steps, so the fourth one completes the fade.
    EXPECT_EQ (advance (fade, 4).back(), 1.0f);
}

TEST (ShortRamp, WhileRunningRampsAndLandsExactlyOnTheTarget)
{
    ShortRamp ramp;
    ramp.setLength (3);
    ramp.setTarget (0.3f, false);
    EXPECT_EQ (ramp.getCurrent(), 0.3f);
    EXPECT_FALSE (ramp.isMoving());

    ramp.setTarget (0.9f, true);
    // Each step is (0.9 - 0.3) / 3 = 0.2. The last one must equal 0.9 exactly, with no rounding
    // left over.
    EXPECT_FLOAT_EQ (ramp.next(), 0.5f);
    EXPECT_FLOAT_EQ (ramp.next(), 0.7f);
    EXPECT_EQ (ramp.next(), 0.9f);
    EXPECT_EQ (ramp.next(), 0.9f);
}

TEST (ShortRamp, MidwayTheSameTargetKeepsTheRampGoingAndANewOneRampsFromWhereItIs)
{
    ShortRamp ramp;
    ramp.setLength (4);
    ramp.setTarget (0.0f, false);
    ramp.setTarget (1.0f, true);
    ramp.next();
    // Restarting the ramp here would spread the remaining 0.75 over four steps and give 0.4375
    // next, not 0.5.
    ramp.setTarget (1.0f, true);
    EXPECT_FLOAT_EQ (ramp.next(), 0.5f);

    ramp.setTarget (0.0f, true); // four steps from 0.5 down
    EXPECT_FLOAT_EQ (ramp.next(), 0.375f);
    for (int i = 0; i < 3; ++i)
        ramp.next();
    EXPECT_EQ (ramp.getCurrent(), 0.0f);
}
} // namespace
