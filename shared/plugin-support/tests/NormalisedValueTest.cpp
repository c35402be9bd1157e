/*
 * Checks normalisedOr through a table of non-finite, out-of-range and in-range values, with
 * negative zero tested apart because equality cannot see its sign.
 */
#include <plugin/NormalisedValue.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{
using harvelin::plugin::normalisedOr;

TEST (NormalisedValueGuard, NonFiniteValuesReadAsTheFallbackAndOthersAreLimitedToTheUnitRange)
{
    using limits = std::numeric_limits<float>;
    struct Case { float value, expected; };
    // Differs from every other expected result in the table, so a fallback cannot be mistaken for
    // a limited or kept value.
    const float fallback = 0.625f;
    const Case cases[] = {
        { limits::quiet_NaN(), fallback }, { limits::infinity(), fallback }, { -limits::infinity(), fallback },
        { -0.5f, 0.0f },  { -limits::max(), 0.0f }, { 1.5f, 1.0f }, { limits::max(), 1.0f },
        { 0.0f, 0.0f },   { 1.0f, 1.0f },           { 0.3f, 0.3f }, { std::nextafter (1.0f, 0.0f), std::nextafter (1.0f, 0.0f) },
        { limits::denorm_min(), limits::denorm_min() },
    };
    for (const auto& c : cases)
        EXPECT_EQ (normalisedOr (c.value, fallback), c.expected) << c.value;
}

TEST (NormalisedValueGuard, NegativeZeroComesBackWithItsSign)
{
    const float negativeZero = normalisedOr (-0.0f, 0.5f);
    // The sign needs its own check: -0.0f == 0.0f holds, so the equality below would pass for
    // either zero.
    EXPECT_TRUE (std::signbit (negativeZero));
    EXPECT_EQ (negativeZero, 0.0f);
}
} // namespace
