#pragma once

#include <dsp/ParameterDefinition.h>

#include <array>
#include <cstdint>

namespace quillon
{
/** Indices of Quillon's sixteen host parameters, in table order. */
enum ParameterIndex : int
{
    inputGainIndex = 0,
    outputGainIndex,
    mixIndex,
    motorQualityIndex,
    headQualityIndex,
    tapeQualityIndex,
    noiseIndex,
    tapeIndex,
    crossbleedIndex,
    eqBand1GainIndex,
    eqBand2GainIndex,
    eqBand3GainIndex,
    eqBand4GainIndex,
    noiseTypeIndex,
    noiseLevelIndex,
    headTiltIndex,
    numParameters
};

/** Quillon's parameter table. Every row is continuous; the host sees each as a 0..1 value whose
    identifier and name are the row's name. The engine maps the normalised values itself (see
    TapeEngine), so min and max here serve display and the default. */
extern const std::array<harvelin::dsp::ParameterDefinition, numParameters> parameterTable;

/** The row's default as a normalised 0..1 value. */
float defaultNormalisedValue (int index) noexcept;

/** A normalised value fit for the engine: a non-finite value gives the row's default, anything
    else is clamped to 0..1. Both host values and state blobs pass through it. */
float saneNormalisedValue (int index, float value) noexcept;

/** "NOISE" switch: 0 high hiss, 1 low hiss, 2 no hiss. trunc (v * 10), and 0 (high hiss) for
    3 or more. The value is made sane first, so the result always indexes the hiss table. */
std::int32_t noiseStepFromValue (float normalisedValue) noexcept;

/** "TAPE" switch: 0 NORMAL, 1 CHROME, 2 METAL; min (trunc (v * 10), 2), on a sane value. */
std::int32_t tapeTypeFromValue (float normalisedValue) noexcept;

/** The switch positions the editor sends for "NOISE" and "TAPE" (three positions each). */
inline constexpr float switchPositions[3] { 0.0f, 0.1f, 0.2f };
} // namespace quillon
