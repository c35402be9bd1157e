/*
 * Holds the table that defines the sixteen parameters and the helpers that make a normalised value
 * usable. Other code addresses rows by index, and the switch helpers pass their input through
 * saneNormalisedValue, which in turn takes its fallback from the table.
 */
#include "QuillonParameters.h"

#include <plugin/NormalisedValue.h>

#include <algorithm>
#include <cmath>

namespace quillon
{
using harvelin::dsp::ParameterDefinition;
using harvelin::dsp::ParameterKind;

// index, kind, min, max, default, name (also the identifier), unit, description, choices
const std::array<ParameterDefinition, numParameters> parameterTable { {
    { 0, ParameterKind::continuous, -48.0f, 24.0f, 0.0f, "INPUT GAIN", "dB", "Input Gain Level", nullptr },
    { 1, ParameterKind::continuous, -48.0f, 24.0f, 0.0f, "OUTPUT GAIN", "dB", "Output Gain Level", nullptr },
    { 2, ParameterKind::continuous, 0.0f, 1.0f, 1.0f, "DRY/WET MIX", "%", "Dry/Wet Mix", nullptr },
    { 3, ParameterKind::continuous, 0.0f, 1.0f, 1.0f, "MOTOR QUALITY", "%", "Motor Quality", nullptr },
    { 4, ParameterKind::continuous, 0.0f, 1.0f, 0.7f, "HEAD QUALITY", "%", "Head Quality", nullptr },
    { 5, ParameterKind::continuous, 0.0f, 1.0f, 0.7f, "TAPE QUALITY", "%", "Tape Quality", nullptr },
    { 6, ParameterKind::continuous, 0.0f, 1.0f, 0.2f, "NOISE", "%", "Noise Level", nullptr },
    { 7, ParameterKind::continuous, 0.0f, 1.0f, 0.1f, "TAPE", "%", "Tape type selection", nullptr },
    { 8, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "CROSSBLEED", "%", "Crossbleed", nullptr },
    { 9, ParameterKind::continuous, -12.0f, 12.0f, 0.0f, "EQ B1 GAIN", "dB", "EQ1 Gain", nullptr },
    { 10, ParameterKind::continuous, -12.0f, 12.0f, 0.0f, "EQ B2 GAIN", "dB", "EQ2 Gain", nullptr },
    { 11, ParameterKind::continuous, -12.0f, 12.0f, 0.0f, "EQ B3 GAIN", "dB", "EQ3 Gain", nullptr },
    { 12, ParameterKind::continuous, -12.0f, 12.0f, 0.0f, "EQ B4 GAIN", "dB", "EQ4 Gain", nullptr },
    { 13, ParameterKind::continuous, 0.0f, 1.0f, 0.0f, "NOISE TYPE", "%", "Noise Type", nullptr },
    { 14, ParameterKind::continuous, -12.0f, 12.0f, 0.0f, "NOISE LEVEL", "dB", "Noise Level", nullptr },
    { 15, ParameterKind::continuous, -1.0f, 1.0f, 0.0f, "HEAD TILT", "%", "Head Tilt", nullptr },
} };

float defaultNormalisedValue (int index) noexcept
{
    // The check lets the other helpers pass on an index untested; without it the cast would turn
    // -1 into a huge array position.
    if (index < 0 || index >= numParameters)
        return 0.0f;
    return parameterTable[static_cast<size_t> (index)].defaultValue0to1();
}

float saneNormalisedValue (int index, float value) noexcept
{
    // The fallback is the row's own default, so a rejected value on one row is not replaced by
    // another row's setting.
    return harvelin::plugin::normalisedOr (value, defaultNormalisedValue (index));
}

std::int32_t noiseStepFromValue (float normalisedValue) noexcept
{
    // The value is sanitised before the cast because converting NaN to an integer is undefined.
    // Truncation makes steps 0.1 wide: 0.15 gives 1.
    const auto step = static_cast<std::int32_t> (saneNormalisedValue (noiseIndex, normalisedValue) * 10.0f);
    // Values from 0.3 up wrap to step 0, the high hiss, so the result can index a three-entry
    // array.
    return step >= 3 ? 0 : step;
}

std::int32_t tapeTypeFromValue (float normalisedValue) noexcept
{
    const auto type = static_cast<std::int32_t> (saneNormalisedValue (tapeIndex, normalisedValue) * 10.0f);
    // Unlike the noise switch, high values stay at the last position: 0.7 gives 7, held to 2, the
    // metal tape.
    return std::min (type, static_cast<std::int32_t> (2));
}
} // namespace quillon
