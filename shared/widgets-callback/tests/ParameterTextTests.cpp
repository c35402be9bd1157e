/*
 * Pins the text formatParameterValue produces for a parameter row and a raw float. Continuous rows
 * are checked for decimals, rounding and unit spacing, stepped and on/off rows for names or whole
 * numbers, and both for input that is not a finite number. Each test builds its own rows and
 * shares no state, so the tests can run in any order.
 */
#include <widgets-callback/ParameterText.h>

#include <gtest/gtest.h>

#include <limits>

namespace harvelin::callback_widgets::test
{
namespace
{
using harvelin::dsp::ParameterDefinition;
using harvelin::dsp::ParameterKind;

ParameterDefinition continuousRow (const char* unit)
{
    // The cases go past the -100 and 1000 given here: 96000 prints in full, so the expected texts
    // rest on the value not being clamped.
    return { 0, ParameterKind::continuous, -100.0f, 1000.0f, 0.0f, "Row", unit, "", nullptr };
}

TEST (CallbackFormatParameterValue, ContinuousValuesFollowTheUnitRules)
{
    struct Case
    {
        float value;
        const char* unit;
        const char* expected;
    };
    // The size without the sign picks the decimals: -12 gets one, like 12, not two. Percent
    // multiplies by 100 and joins the sign directly, while an empty unit still leaves the
    // separating space, as in "0.50 ".
    const Case cases[] = {
        { -12.0f, "dB", "-12.0 dB" },
        { 9.999f, "dB", "10.00 dB" }, // two decimals because 9.999 is below 10
        { 0.0f, "dB", "0.00 dB" },
        { 99.96f, "dB", "100.0 dB" },  // one decimal because 99.96 is below 100
        { 150.0f, "Hz", "150 Hz" },
        { 96000.0f, "Hz", "96000 Hz" },
        { 150.5f, "Hz", "151 Hz" },    // nearest integer, halves away from zero
        { -150.5f, "Hz", "-151 Hz" },
        { 0.5f, "%", "50%" },
        { 1.0f, "%", "100%" },
        { -0.25f, "%", "-25%" },
        { 12.6f, "ms", "13 ms" },
        { 0.4f, "ms", "0 ms" },
        { 0.5f, "", "0.50 " },
        { 2.0f, "Cents", "2.00 Cents" },
    };
    // All rows share one assertion line, so the streamed value and unit tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ (formatParameterValue (continuousRow (c.unit), c.value), c.expected) << c.value << " " << c.unit;
}

TEST (CallbackFormatParameterValue, SteppedRowsShowTheirNamesOrTheNearestInteger)
{
    static const char* const names[] = { "NORMAL", "CHROME", "METAL" };
    const ParameterDefinition named { 0, ParameterKind::stepped, 0, 2, 0, "Tape", "", "", names };
    EXPECT_EQ (formatParameterValue (named, 0.0f), "NORMAL");
    EXPECT_EQ (formatParameterValue (named, 1.4f), "CHROME");
    EXPECT_EQ (formatParameterValue (named, 1.5f), "METAL");

    // A value outside the named steps shows its number instead of reading past the names.
    EXPECT_EQ (formatParameterValue (named, 7.0f), "7");
    EXPECT_EQ (formatParameterValue (named, -1.0f), "-1");

    const ParameterDefinition plain { 0, ParameterKind::stepped, 1, 16, 1, "Steps", "ms", "", nullptr };
    EXPECT_EQ (formatParameterValue (plain, 3.6f), "4"); // the kind wins over the unit

    const ParameterDefinition onOff { 0, ParameterKind::onOff, 0, 1, 0, "Power", "", "", nullptr };
    // Without names an on/off row falls back to the integer, like a stepped one.
    EXPECT_EQ (formatParameterValue (onOff, 1.0f), "1");
}

TEST (CallbackFormatParameterValue, NonNumbersGiveADashInsteadOfGarbage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The dash replaces only the number, so each unit keeps its usual spacing, and negative
    // infinity gives the same single dash.
    EXPECT_EQ (formatParameterValue (continuousRow ("dB"), nan), "- dB");
    EXPECT_EQ (formatParameterValue (continuousRow ("%"), inf), "-%");
    EXPECT_EQ (formatParameterValue (continuousRow ("ms"), -inf), "- ms");
    const ParameterDefinition plain { 0, ParameterKind::stepped, 0, 4, 0, "Steps", "", "", nullptr };
    EXPECT_EQ (formatParameterValue (plain, nan), "-");
    // Far out of range, but finite: saturated, never undefined.
    EXPECT_EQ (formatParameterValue (plain, 1.0e20f), "2147483647");
}

} // namespace
} // namespace harvelin::callback_widgets::test
