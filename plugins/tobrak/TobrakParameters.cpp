/*
 * Turns normalised parameter values into engine settings and into text, and typed text back into
 * values. The table fixes each row's name, kind and default. The processor uses the engine
 * conversions when it sets ramp targets, while the formatting and parsing functions serve the
 * host's display and the editor's read-out.
 */
#include "TobrakParameters.h"

#include <cmath>

namespace tobrak
{
namespace
{
constexpr const char* level = "Level";
constexpr const char* bite = "Bite";
constexpr const char* range = "Range";
constexpr const char* outputGain = "Output Gain";
constexpr const char* bypass = "Bypass";
} // namespace

// index, kind, minimum, maximum, default, name, unit, description, choice names. Bypass is the
// host's on/off bypass switch; the others are continuous.
const std::array<harvelin::dsp::ParameterDefinition, numParameters> parameterTable { {
    { 0, harvelin::dsp::ParameterKind::continuous, 0.0f, 1.0f, 0.3f, level, "%", level, nullptr },
    { 1, harvelin::dsp::ParameterKind::continuous, 0.0f, 1.0f, 0.3333f, bite, "%", bite, nullptr },
    { 2, harvelin::dsp::ParameterKind::continuous, 0.0f, 1.0f, 0.4f, range, "%", range, nullptr },
    { 3, harvelin::dsp::ParameterKind::continuous, 0.0f, 1.0f, 1.0f, outputGain, "%", outputGain, nullptr },
    { 4, harvelin::dsp::ParameterKind::onOff, 0, 1, 0, bypass, "%", bypass, nullptr },
} };

juce::String parameterIdentifier (int index)
{
    // The name is part of the identifier, so renaming or moving a row gives the host a different
    // parameter.
    return juce::String (index) + parameterTable[(size_t) index].name;
}

float defaultNormalisedValue (int index)
{
    const auto& row = parameterTable[(size_t) index];
    return row.defaultValue0to1();
}

float driveFromLevel (float v) noexcept
{
    // A negative v would make the power NaN, so callers pass 0..1; the default 0.3 gives about
    // 4.11.
    return std::pow (v, 1.5f) * 25.0f;
}

float qFromBite (float v) noexcept
{
    const double value = v;
    // The default 0.3333 picks 0.25, so Q is 0.25 * 3.7 + 0.3 = 1.225.
    const float step = value < 0.3 ? 0.0f : (value < 0.6 ? 0.25f : 1.0f);
    return step * 3.7f + 0.3f;
}

float frequencyFromRange (float v) noexcept
{
    return std::pow (v, 1.5f) * 900.0f + 100.0f;
}

float gainFromOutputGain (float v) noexcept
{
    return v;
}

float bypassTarget (float v) noexcept
{
    return v >= 0.5f ? 1.0f : 0.0f;
}

juce::String formatParameterText (int index, float value)
{
    if (index == outputGainIndex)
    {
        // The negated test also catches NaN, and it keeps zero and negative values away from
        // log10.
        if (! (value > 1.0e-5f))
            return "-inf dB";

        const double decibels = 20.0 * std::log10 ((double) value);
        if (decibels <= -100.0)
            return "-inf dB";

        return juce::String (decibels, decibels <= -10.0 ? 1 : 2) + " dB";
    }

    return juce::String (juce::roundToInt (value * 100.0f)) + "%";
}

juce::String hostParameterText (int index, float value)
{
    // Shares the engine's threshold, so the text cannot disagree with the bypass ramp target.
    if (index == bypassIndex)
        return bypassTarget (value) > 0.0f ? "On" : "Off";

    return formatParameterText (index, value);
}

float parseHostParameterText (int index, const juce::String& text)
{
    const auto trimmed = text.trim();

    if (index == bypassIndex)
    {
        if (trimmed.equalsIgnoreCase ("on"))
            return 1.0f;
        if (trimmed.equalsIgnoreCase ("off"))
            return 0.0f;
    }

    // Must come before the digit test, which would turn this text into the default, full gain.
    if (index == outputGainIndex && trimmed.startsWithIgnoreCase ("-inf"))
        return 0.0f;

    if (! trimmed.containsAnyOf ("0123456789"))
        return defaultNormalisedValue (index);

    const double number = trimmed.getDoubleValue();
    double value = 0.0;

    // "-6.02 dB" gives about 0.5; for Bypass both a bare "1" and "100%" give 1.
    if (index == outputGainIndex)
        value = std::pow (10.0, number / 20.0);
    else if (index == bypassIndex && ! trimmed.containsChar ('%'))
        value = number;
    else
        value = number / 100.0;

    // "6 dB" comes to about 1.995 and is held at 1.
    return (float) juce::jlimit (0.0, 1.0, std::isfinite (value) ? value : 0.0);
}
} // namespace tobrak
