/*
 * Defines the host parameters and the conversions between normalised values, engine values and the
 * text a host shows or accepts. Bit Depth and Sample Rate follow curves of their own, so their
 * text is worked out here and not from the row's range. Each curve exists in both directions, and
 * a change to one has to be made in its inverse as well.
 */
#include "SarvoParameters.h"

#include <plugin/NormalisedValue.h>

#include <cmath>

namespace sarvo
{
using harvelin::dsp::ParameterDefinition;
using harvelin::dsp::ParameterKind;

// index, kind, min, max, default, name, unit, description (= name), choices.
const std::array<ParameterDefinition, numParameters> parameterTable { {
    { 0, ParameterKind::continuous, -24.0f, 24.0f, 0.0f, "Input Gain", "dB", "Input Gain", nullptr },
    { 1, ParameterKind::continuous, -24.0f, 24.0f, 0.0f, "Output Gain", "dB", "Output Gain", nullptr },
    { 2, ParameterKind::continuous, 0.0f, 1.0f, 1.0f, "Mix", "%", "Mix", nullptr },
    { 3, ParameterKind::continuous, 0.0f, 1.0f, 1.0f, "Power", "%", "Power", nullptr },
    { 4, ParameterKind::continuous, 0.0f, 1.0f, 1.0f, "Bit Depth", "%", "Bit Depth", nullptr },
    { 5, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "Saturation", "%", "Saturation", nullptr },
    { 6, ParameterKind::continuous, 250.0f, 96000.0f, 96000.0f, "Sample Rate", "Hz", "Sample Rate", nullptr },
    { 7, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "Jitter", "%", "Jitter", nullptr },
    { 8, ParameterKind::continuous, 0.0f, 1.0f, 0.5f, "LP (pre)", "%", "LP (pre)", nullptr },
    { 9, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "LP (post)", "%", "LP (post)", nullptr },
    { 10, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "Resampler Lnk", "%", "Resampler Lnk", nullptr },
    { 11, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "Bitcrusher Lnk", "%", "Bitcrusher Lnk", nullptr },
    { 12, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "RES BC lnk", "%", "RES BC lnk", nullptr },
} };

juce::String parameterIdentifier (int index)
{
    if (index < 0 || index >= numParameters)
        return {};
    // Renaming or moving a row changes its identifier.
    return juce::String (index) + parameterTable[(size_t) index].name;
}

float defaultNormalisedValue (int index)
{
    if (index < 0 || index >= numParameters)
        return 0.0f;
    return parameterTable[(size_t) index].defaultValue0to1();
}

float saneNormalisedValue (int index, float value) noexcept
{
    return harvelin::plugin::normalisedOr (value, defaultNormalisedValue (index));
}

LinkedValues computeLinkedValues (const std::array<float, numParameters>& p) noexcept
{
    LinkedValues linked;
    const float depthKnob = p[bitDepthIndex];
    const float rateKnob = p[sampleRateIndex];
    linked.saturation = p[saturationIndex];
    linked.rateFactor = rateKnob * rateKnob * rateKnob * rateKnob * rateKnob;
    linked.depth = depthKnob * depthKnob;
    linked.jitter = p[jitterIndex];

    // The links are continuous parameters read as switches; exactly 0.5 still counts as off.
    if (p[bitcrusherLinkIndex] > 0.5f)
    {
        const float headroom = 1.0f - linked.depth;
        linked.saturation = headroom * headroom;
    }
    if (p[rateFromDepthLinkIndex] > 0.5f)
        linked.rateFactor = linked.depth * linked.depth * linked.depth;
    // Has to follow the rate link, since it reads the rate factor that link may have replaced. A
    // factor of 1 gives no jitter.
    if (p[resamplerLinkIndex] > 0.5f)
        linked.jitter = static_cast<float> (std::pow (1.0 - static_cast<double> (linked.rateFactor), 16.0));

    return linked;
}

double bitsFromBitDepth (float v) noexcept
{
    const double depth = static_cast<double> (v) * v;
    const double levels = std::pow (depth * depth * 0.55 + 0.45, 18.0) * 8388608.0 + 1.5;
    double bits = std::log2 (levels) + 0.344;
    // Makes the read-out jump: nothing between 22.0 and 22.7 is ever returned, and the top value
    // of 23.344 becomes 24.044.
    if (bits > 22.0)
        bits += 0.7;
    return bits;
}

juce::String bitDepthText (float v)
{
    const double bits = bitsFromBitDepth (v);
    const int decimals = bits < 5.0 ? 3 : (bits < 10.0 ? 2 : 1);
    return juce::String (bits, decimals);
}

namespace
{
juce::String formatWithUnit (float value, const char* unit)
{
    const float magnitude = std::abs (value);
    juce::String number;
    if (magnitude < 10.0f)
        number = juce::String (value, 2);
    else if (magnitude < 100.0f)
        number = juce::String (value, 1);
    else
        number = juce::String (juce::roundToInt (value));
    return number + " " + unit;
}

/** The Bit Depth knob position for a number of bits (the inverse of bitsFromBitDepth). */
float bitDepthFromBits (double bits)
{
    // The jump is undone only above 22.7, the lowest point that values with the added 0.7 start
    // from.
    if (bits > 22.0 + 0.7)
        bits -= 0.7;
    const double levels = std::pow (2.0, bits - 0.344);
    // The clamps here and on the next line keep negative numbers out of the fractional powers,
    // which would give NaN. For 0 bits, levels is about 0.79, the base becomes 0 and the knob
    // position 0.
    const double base = std::pow (juce::jmax (0.0, (levels - 1.5) / 8388608.0), 1.0 / 18.0);
    const double depthSquared = juce::jmax (0.0, (base - 0.45) / 0.55);
    // A fourth root, because the forward curve squares the knob value twice.
    return static_cast<float> (std::pow (depthSquared, 0.25));
}
} // namespace

juce::String hostParameterText (int index, float normalisedValue)
{
    if (index < 0 || index >= numParameters)
        return {};

    const float v = saneNormalisedValue (index, normalisedValue);
    const auto& row = parameterTable[(size_t) index];

    if (index == bitDepthIndex)
        return bitDepthText (v) + " bits";
    // Raises the knob to the fifth power as the engine's rate does: 0.5 gives 0.03125 and "3242
    // Hz".
    if (index == sampleRateIndex)
        return formatWithUnit (reducedRateFromFactor (v * v * v * v * v), row.unit);
    if (juce::String (row.unit) == "%")
        return juce::String (juce::roundToInt (v * 100.0f)) + "%";
    return formatWithUnit (row.convertFrom0to1 (v), row.unit);
}

float parseHostParameterText (int index, const juce::String& text)
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    const auto trimmed = text.trim();
    // Text without a digit would otherwise be read as the number 0 and set a real value instead of
    // the default.
    if (! trimmed.containsAnyOf ("0123456789"))
        return defaultNormalisedValue (index);

    const double number = trimmed.getDoubleValue();
    const auto& row = parameterTable[(size_t) index];
    double normalised;

    if (index == bitDepthIndex)
        normalised = bitDepthFromBits (number);
    else if (index == sampleRateIndex)
        normalised = std::pow (juce::jmax (0.0, (number - 250.0) / 95750.0), 0.2);
    else if (juce::String (row.unit) == "%")
        normalised = number / 100.0;
    else
        normalised = row.convertTo0to1 (static_cast<float> (number));

    // Has to come before the clamp, which would turn an infinite result into an end of the range.
    if (! std::isfinite (normalised))
        return defaultNormalisedValue (index);
    return juce::jlimit (0.0f, 1.0f, static_cast<float> (normalised));
}
} // namespace sarvo
