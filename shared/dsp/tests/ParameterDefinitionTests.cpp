/*
 * Checks how parameter records map between plain and normalised values, using one constexpr table
 * with continuous, stepped, on/off, choice and non-host rows. The tests pick rows by position, so
 * reordering or inserting rows changes what they check. The mapping is plain linear arithmetic,
 * and the tests hold it to that: values outside the range stay outside, and stepped rows are not
 * rounded.
 */
#include <dsp/ParameterDefinition.h>

#include <gtest/gtest.h>

#include <cmath>

namespace harvelin::dsp
{
namespace
{
const char* const modeNames[] = { "Off", "Soft", "Hard" };
// Names are found by value minus the row's minimum. The Division row starts at 2, so value 2 is
// "1/4" and value 5 is "1/32".
const char* const stepNames[] = { "1/4", "1/8", "1/16", "1/32" };

// A table as a product writes one: index order, each kind the record knows.
constexpr ParameterDefinition table[] = {
    { 0, ParameterKind::continuous, -48.0f, 24.0f, 0.0f, "Gain", "dB", "Output gain", nullptr },
    { 1, ParameterKind::continuous, -1.0f, 1.0f, 0.0f, "Balance", "%", "", nullptr },
    { 2, ParameterKind::continuous, 20.0f, 20000.0f, 1000.0f, "Frequency", "Hz", "", nullptr },
    { 3, ParameterKind::stepped, -12, 12, 0, "Transpose", "Cents", "", nullptr },
    { 4, ParameterKind::stepped, 2, 5, 3, "Division", "", "", stepNames },
    { 5, ParameterKind::onOff, 0, 1, 1, "Bypass", "", "", nullptr },
    { 6, ParameterKind::noHostParameter, 0, 100, 10, "Internal", "ms", "", nullptr },
    { 7, ParameterKind::choice, 0, 2, 1, "Mode", "", "Saturation mode", modeNames },
};

TEST (ParameterDefinition, MapsEveryKindLinearlyWithoutClampingOrRounding)
{
    struct Case { int row; float value; double normalised; };
    // Inputs beyond the range must extrapolate: 36 dB in the range -48 to 24 gives (36 + 48) / 72
    // = 84 / 72, above 1. Likewise 3.5 in the stepped range 2 to 5 gives 0.5 rather than moving to
    // a whole step.
    const Case cases[] = {
        { 0, -48.0f, 0.0 }, { 0, 24.0f, 1.0 }, { 0, 0.0f, 48.0 / 72.0 }, { 0, 36.0f, 84.0 / 72.0 },
        { 1, -1.0f, 0.0 }, { 1, 0.0f, 0.5 }, { 1, 1.0f, 1.0 },
        { 2, 20.0f, 0.0 }, { 2, 20000.0f, 1.0 }, { 2, 10.0f, -10.0 / 19980.0 },
        { 3, -12.0f, 0.0 }, { 3, 12.0f, 1.0 }, { 3, 0.0f, 0.5 }, { 3, 3.0f, 15.0 / 24.0 },
        { 4, 2.0f, 0.0 }, { 4, 5.0f, 1.0 }, { 4, 3.5f, 0.5 },
        { 5, 0.0f, 0.0 }, { 5, 1.0f, 1.0 },
        { 6, 10.0f, 0.1 }, { 6, 150.0f, 1.5 },
        { 7, 0.0f, 0.0 }, { 7, 1.0f, 0.5 }, { 7, 2.0f, 1.0 },
    };
    for (const auto& c : cases)
    {
        const auto& def = table[c.row];
        // The bounds are read by kind here instead of through fieldToFloat, so the expected result
        // does not rest on that helper.
        const double lo = def.kind == ParameterKind::continuous ? def.min.asFloat : def.min.asInt;
        const double hi = def.kind == ParameterKind::continuous ? def.max.asFloat : def.max.asInt;
        EXPECT_NEAR (def.convertTo0to1 (c.value), c.normalised, 1e-6) << def.name << " " << c.value;
        // The tolerance follows the upper bound, about 0.02 for 20000 Hz, and does not drop below
        // 1e-6 for small ranges.
        EXPECT_NEAR (def.convertFrom0to1 (static_cast<float> (c.normalised)), lo + (hi - lo) * c.normalised,
                     1e-6 * std::max (1.0, std::abs (hi)))
            << def.name << " " << c.normalised;
    }
}

TEST (ParameterDefinition, EndsMapExactlyAndSteppedRowsStayFractional)
{
    for (const auto& def : table)
    {
        EXPECT_EQ (def.convertTo0to1 (def.fieldToFloat (def.min)), 0.0f) << def.name;
        EXPECT_EQ (def.convertTo0to1 (def.fieldToFloat (def.max)), 1.0f) << def.name;
        // Only the lower end is compared exactly in this direction; the upper end is covered with
        // a tolerance by the previous test.
        EXPECT_EQ (def.convertFrom0to1 (0.0f), def.fieldToFloat (def.min)) << def.name;
    }
    EXPECT_EQ (table[5].convertFrom0to1 (0.5f), 0.5f);
    // The result is about 0.24. A mapping that rounded to whole steps would return 0.
    EXPECT_EQ (table[3].convertFrom0to1 (0.51f), -12.0f + 24.0f * 0.51f);
}

TEST (ParameterDefinition, DefaultNormalisedValueIsMappedDefault)
{
    EXPECT_EQ (table[0].defaultValue0to1(), (0.0f - (-48.0f)) / (24.0f - (-48.0f)));
    EXPECT_NEAR (table[0].defaultValue0to1(), 0.6666667, 1e-7);
    EXPECT_EQ (table[7].defaultValue0to1(), 0.5f);
    // This one is checked while compiling, so the mapping has to stay constexpr.
    static_assert (table[5].defaultValue0to1() == 1.0f, "usable in constant expressions");
}

TEST (ParameterDefinition, FieldsReadAsFloatForContinuousRowsAndAsIntOtherwise)
{
    EXPECT_EQ (table[0].fieldToFloat (table[0].min), -48.0f);
    EXPECT_EQ (table[3].fieldToFloat (table[3].min), -12.0f);
    EXPECT_EQ (table[3].min.asInt, -12);
    // A literal of the other type is stored consistently in both readings.
    constexpr ParameterDefinition mixed { 0, ParameterKind::continuous, 0, 10, 5, "Mixed", "", "", nullptr };
    // Integer literals in a continuous row must still read as floats: (5 - 0) / (10 - 0) = 0.5.
    EXPECT_EQ (mixed.convertTo0to1 (5.0f), 0.5f);
    constexpr ParameterDefinition steppedFromFloat { 0, ParameterKind::stepped, 1.0f, 3.0f, 2.0f, "S", "", "", nullptr };
    EXPECT_EQ (steppedFromFloat.max.asInt, 3);
}

TEST (ParameterDefinition, ChoiceNamesCoverMinToMax)
{
    EXPECT_STREQ (table[7].choiceName (0), "Off");
    EXPECT_STREQ (table[7].choiceName (2), "Hard");
    // A value past the maximum has no name, and the lookup must not run off the end of the array.
    EXPECT_EQ (table[7].choiceName (3), nullptr);
    EXPECT_STREQ (table[4].choiceName (2), "1/4");
    EXPECT_STREQ (table[4].choiceName (5), "1/32");
    // Value 1 lies below the minimum of 2 and would give index -1, so the answer is null.
    EXPECT_EQ (table[4].choiceName (1), nullptr);
    // Zero is inside the range of this row, but the row has no name array, so the answer is null
    // again.
    EXPECT_EQ (table[3].choiceName (0), nullptr);
}

} // namespace
} // namespace harvelin::dsp
