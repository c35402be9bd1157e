/*
 * Pins limitDesignFrequency in double and float, at compile time for the share constants and at
 * run time for the results. One table drives both precisions, then a sweep of float rates probes
 * the closest values around half the rate, where keeping turns into lowering.
 */
#include <plugin/DesignFrequency.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using harvelin::plugin::limitDesignFrequency;

static_assert (harvelin::plugin::loweredDesignShare<float> == 0.49f, "the float share is the float nearest 0.49");
static_assert (harvelin::plugin::loweredDesignShare<double> == 0.49, "the double share is the double nearest 0.49");

TEST (DesignFrequencyLimit, LowersDesignsAtOrAboveHalfTheRateTo049TimesTheRate)
{
    struct Case { double frequency, rate, expected; };
    const Case cases[] = {
        { 20000.0, 40000.0, 19600.0 },            // exactly half the rate
        { 19999.0, 40000.0, 19999.0 },            // just below: kept
        { 5000.0, 8000.0, 3920.0 },
        { 160.0, 44100.0, 160.0 },
        { 1000.0, 1234.5678, 0.49 * 1234.5678 },  // a validator's odd rate
        { 20000.0, 44100.0, 20000.0 },
        { 1.0e9, 48000.0, 23520.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz at " << c.rate << " Hz");
        // Compared without a tolerance, so a kept frequency must come back unchanged.
        EXPECT_EQ (limitDesignFrequency (c.frequency, c.rate), c.expected);

        // The float form decides alike and lowers to 0.49 times the rate in float.
        const bool lowered = c.expected != c.frequency;
        // The decision comes from the double table, the value from float arithmetic: 5000 at 8000
        // is lowered, so the float result must equal 0.49f * 8000.0f.
        const auto f = static_cast<float> (c.frequency), rate = static_cast<float> (c.rate);
        EXPECT_EQ (limitDesignFrequency (f, rate), lowered ? 0.49f * rate : f);
    }
}

TEST (DesignFrequencyLimit, KeepsEveryFrequencyBelowHalfTheRateBitForBit)
{
    for (const float rate : { 8000.0f, 1234.5678f, 44100.0f, 384000.0f })
    {
        const float half = 0.5f * rate;
        // At 8000 half is 4000: the largest float below 4000 must be kept, while 4000 itself gives
        // 3920.
        for (const float f : { 0.0f, 20.0f, std::nextafter (half, 0.0f), std::nextafter (half, 0.0f) - 1.0f })
            EXPECT_EQ (limitDesignFrequency (f, rate), f) << f << " at " << rate;
        EXPECT_EQ (limitDesignFrequency (half, rate), 0.49f * rate) << rate;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN equals nothing, itself included, so EXPECT_EQ could not check that it passes through.
    EXPECT_TRUE (std::isnan (limitDesignFrequency (nan, 44100.0)));
}
} // namespace
