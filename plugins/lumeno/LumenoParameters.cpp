/*
 * Holds the table of parameter ranges, defaults and units, and converts a row's value between the
 * normalised 0..1 form, its real unit and text. The row's index and unit string choose the curve;
 * the unit also chooses the text format and how typed text is read back, so both directions have
 * to stay in step. Nothing here keeps state beyond the constant table, and an index is checked
 * before a row is read.
 */
#include "LumenoParameters.h"

#include <plugin/NormalisedValue.h>

#include <cmath>

namespace lumeno
{
using harvelin::dsp::ParameterDefinition;
using harvelin::dsp::ParameterKind;

namespace
{
// The index passed in has to equal the row's position in parameterTable, because the lookups below
// go by array position.
constexpr ParameterDefinition continuousRow (int index, float min, float max, float defaultValue,
                                             const char* name, const char* unit)
{
    return { index, ParameterKind::continuous, min, max, defaultValue, name, unit, "", nullptr };
}
} // namespace

// Factory presets and saved states list their values in this order, so moving or inserting a row
// would assign them to the wrong parameters. A changed range or unit also changes what a stored
// normalised value means: 0.5 on Trig Frequency is 30 + 9970 * 0.25 = 2522.5 Hz.
const std::array<ParameterDefinition, numParameters> parameterTable { {
    continuousRow (0, 30.0f, 10000.0f, 400.0f, "Trig Frequency", "Hz"),
    continuousRow (1, 100.0f, 12000.0f, 800.0f, "Trig Width", "Cents"),
    continuousRow (2, 0.0f, 1.0f, 0.0f, "Trig Floor", "%"),
    continuousRow (3, -12.0f, 12.0f, 0.0f, "Trig Level", "dB"),
    { 4, ParameterKind::onOff, std::int32_t { 0 }, std::int32_t { 1 }, std::int32_t { 0 }, "Trig Solo", "", "", nullptr },
    continuousRow (5, 1.0f, 200.0f, 5.0f, "Oscillator Attack Time", "ms"),
    continuousRow (6, 1.0f, 1000.0f, 260.0f, "Oscillator Release Time", "ms"),
    continuousRow (7, 25.0f, 350.0f, 70.0f, "Oscillator Frequency", "Hz"),
    continuousRow (8, 0.0f, 1.0f, 0.45f, "Oscillator Pitch Drop", "%"),
    continuousRow (9, 20.0f, 400.0f, 20.0f, "Oscillator Low Cut Frequency", "Hz"),
    continuousRow (10, -80.0f, 6.0f, 0.0f, "Oscillator Gain", "dB"),
    continuousRow (11, 1.0f, 100.0f, 5.0f, "Noise Attack Time", "ms"),
    continuousRow (12, 1.0f, 200.0f, 50.0f, "Noise Release Time", "ms"),
    continuousRow (13, 20.0f, 20000.0f, 20.0f, "Noise Low Cut Frequency", "Hz"),
    continuousRow (14, 20.0f, 20000.0f, 20000.0f, "Noise High Cut Frequency", "Hz"),
    continuousRow (15, 0.0f, 1.0f, 1.0f, "Noise Stereo Width", "%"),
    continuousRow (16, -80.0f, 6.0f, 0.0f, "Noise Gain", "dB"),
    continuousRow (17, -12.0f, 12.0f, 0.0f, "Output Gain", "dB"),
} };

RangeMapping rangeMappingOf (int index) noexcept
{
    if (index < 0 || index >= numParameters)
        return RangeMapping::linear;
    // The two generator gains are picked out by index, since Trig Level and Output Gain share
    // their "dB" unit but stay linear.
    if (index == oscillatorGainIndex || index == noiseGainIndex)
        return RangeMapping::cube;
    const auto& row = parameterTable[(size_t) index];
    // Oscillator Release Time also needs its index here, because the other "ms" rows are linear.
    if (index == oscillatorReleaseIndex || juce::String (row.unit) == "Hz")
        return RangeMapping::square;
    return RangeMapping::linear;
}

float realFromNormalised (int index, float normalised) noexcept
{
    if (index < 0 || index >= numParameters)
        return 0.0f;
    const auto& row = parameterTable[(size_t) index];
    const float lo = row.fieldToFloat (row.min);
    const float span = row.fieldToFloat (row.max) - lo;
    const float n = juce::jlimit (0.0f, 1.0f, normalised);

    switch (rangeMappingOf (index))
    {
        case RangeMapping::square: return lo + span * (n * n);
        // The cube root gives most of the travel to the loud end: at n = 0.5 a generator gain is
        // -80 + 86 * 0.794, about -11.7 dB, not the -37 dB of a linear row.
        case RangeMapping::cube:   return n > 0.0f ? lo + span * std::cbrt (n) : lo;
        case RangeMapping::linear: break;
    }
    return lo + span * n;
}

float normalisedFromReal (int index, float real) noexcept
{
    if (index < 0 || index >= numParameters)
        return 0.0f;
    const auto& row = parameterTable[(size_t) index];
    const float lo = row.fieldToFloat (row.min);
    // Clamping before the curve keeps a value below the minimum from reaching the square root as a
    // negative number, which would give NaN.
    const float proportion = juce::jlimit (0.0f, 1.0f, (real - lo) / (row.fieldToFloat (row.max) - lo));

    switch (rangeMappingOf (index))
    {
        case RangeMapping::square: return std::sqrt (proportion);
        // Undoes the cube root of realFromNormalised: 0 dB on a generator gain is 80 / 86 = 0.930,
        // which cubed gives 0.805.
        case RangeMapping::cube:   return proportion * proportion * proportion;
        case RangeMapping::linear: break;
    }
    return proportion;
}

float defaultNormalisedValue (int index) noexcept
{
    if (index < 0 || index >= numParameters)
        return 0.0f;
    const auto& row = parameterTable[(size_t) index];
    return normalisedFromReal (index, row.fieldToFloat (row.defaultValue));
}

juce::String parameterIdentifier (int index)
{
    if (index < 0 || index >= numParameters)
        return {};
    // The identifier is derived from the display name, so renaming a row changes its identifier
    // too.
    return juce::String (parameterTable[(size_t) index].name).removeCharacters (" ");
}

float saneNormalisedValue (int index, float value) noexcept
{
    // The fallback comes from defaultNormalisedValue, so it is 0 for an index outside the table.
    return harvelin::plugin::normalisedOr (value, defaultNormalisedValue (index));
}

//==================================================================================================
juce::String formatFrequency (float hz)
{
    if (hz < 1000.0f)
        return juce::String (hz, 1) + " Hz";
    return juce::String (hz / 1000.0f, 1) + " kHz";
}

juce::String formatDecibels (float dB)
{
    // No "dB" row goes below -80, so a table value in range never gets this text; it serves lower
    // levels passed in directly.
    if (dB < -99.99f)
        return "-inf dB";
    if (dB <= -10.0f)
        return juce::String (dB, 1) + " dB";
    if (dB <= 6.0f)
        return juce::String (dB, 2) + " dB";
    return juce::String (juce::roundToInt (dB)) + " dB";
}

juce::String formatTime (float seconds)
{
    if (seconds < 0.1f)
        return juce::String (seconds * 1000.0f, 1) + " ms";
    if (seconds < 1.0f)
        return juce::String (juce::roundToInt (seconds * 1000.0f)) + " ms";
    if (seconds < 10.0f)
        return juce::String (seconds, 3) + " s";
    return juce::String (seconds, 2) + " s";
}

juce::String formatPercent (float value)
{
    if (value == 1.0f)
        return "100%";
    const float percent = value * 100.0f;
    if (value < 0.01f)
        return juce::String (percent, 2) + "%";
    if (value < 0.1f)
        return juce::String (percent, 1) + "%";
    // The cast truncates, so 0.999 shows as "99%" and a value just short of full never reads as
    // "100%".
    return juce::String (static_cast<int> (percent)) + "%";
}

juce::String formatRealValue (int index, float real)
{
    if (index < 0 || index >= numParameters)
        return {};
    if (index == trigSoloIndex)
        return real >= 0.5f ? "On" : "Off";

    const juce::String unit (parameterTable[(size_t) index].unit);
    if (unit == "%")
        return formatPercent (real);
    if (unit == "Hz")
        return formatFrequency (real);
    if (unit == "dB")
        return formatDecibels (real);
    // formatTime takes seconds while the row holds milliseconds: 260 becomes 0.26 and shows as
    // "260 ms".
    if (unit == "ms")
        return formatTime (real * 0.001f);
    // Only Trig Width gets this far, as its "Cents" unit has no formatter of its own.
    return juce::String (real) + " " + unit;
}

float realValueFromText (int index, const juce::String& text)
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    const auto& row = parameterTable[(size_t) index];
    const float lo = row.fieldToFloat (row.min);
    const float hi = row.fieldToFloat (row.max);
    const float fallback = row.fieldToFloat (row.defaultValue);
    const juce::String unit (row.unit);
    // A decimal comma reads as a point ("1,5 s").
    const auto trimmed = text.trim().replaceCharacter (',', '.');

    // This has to come before the digit test, which would otherwise turn "-inf" into the row's
    // default.
    if (unit == "dB" && trimmed.startsWithIgnoreCase ("-inf"))
        return lo;
    if (! trimmed.containsAnyOf ("0123456789"))
        return fallback;

    double value = trimmed.getDoubleValue();
    // What follows the number: its unit as the value texts write it.
    const auto suffix = trimmed.trimCharactersAtStart ("+-0123456789.eE ").trim();

    // A "%" number is always divided, so "0.5" means half a percent, 0.005. The other units scale
    // only on a matching suffix: "260 ms" begins with "m", not "s", and stays 260.
    if (unit == "%")
        value /= 100.0;
    else if (unit == "Hz" && suffix.startsWithIgnoreCase ("k"))
        value *= 1000.0;
    else if (unit == "ms" && suffix.startsWithIgnoreCase ("s"))
        value *= 1000.0;

    // The clamp below would turn an infinity into a range end and let a NaN through, so both are
    // caught first.
    if (! std::isfinite (value))
        return fallback;
    // The limits are floats widened to double, so rounding the result back to float cannot leave
    // the range.
    return static_cast<float> (juce::jlimit (static_cast<double> (lo), static_cast<double> (hi), value));
}
} // namespace lumeno
