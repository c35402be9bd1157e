#pragma once

#include <dsp/ParameterDefinition.h>

#include <juce_core/juce_core.h>

#include <array>

namespace lumeno
{
/** Row indices of the parameter table; the parameter index equals the row. */
enum ParameterIndex
{
    trigFrequencyIndex = 0,
    trigWidthIndex = 1,
    trigFloorIndex = 2,
    trigLevelIndex = 3,
    trigSoloIndex = 4,
    oscillatorAttackIndex = 5,
    oscillatorReleaseIndex = 6,
    oscillatorFrequencyIndex = 7,
    oscillatorPitchDropIndex = 8,
    oscillatorLowCutIndex = 9,
    oscillatorGainIndex = 10,
    noiseAttackIndex = 11,
    noiseReleaseIndex = 12,
    noiseLowCutIndex = 13,
    noiseHighCutIndex = 14,
    noiseStereoWidthIndex = 15,
    noiseGainIndex = 16,
    outputGainIndex = 17,
    numParameters = 18
};

/** The eighteen rows in index order, values in their units: Hz, cents, "%" rows as 0..1, dB,
    ms. Trig Solo is the only on/off row; every other row is continuous. */
extern const std::array<harvelin::dsp::ParameterDefinition, numParameters> parameterTable;

/** How a row's real value spreads over the normalised 0..1 range. */
enum class RangeMapping
{
    linear, // r = min + (max - min) n
    square, // r = min + (max - min) n^2: every "Hz" row and Oscillator Release Time
    cube    // r = min + (max - min) n^(1/3): the two generator gains
};

RangeMapping rangeMappingOf (int index) noexcept;

/** Real value (in the row's unit) of a normalised value, and back, by the row's mapping. The
    normalised value is clamped to 0..1 first; the proportion (r - min) / (max - min) is clamped
    to 0..1 before its square root or cube. */
float realFromNormalised (int index, float normalised) noexcept;
float normalisedFromReal (int index, float real) noexcept;

/** The row's default as a normalised value (0.1926 for Trig Frequency's 400 Hz). */
float defaultNormalisedValue (int index) noexcept;

/** The parameter identifier: the name without its blanks ("TrigFrequency"). */
juce::String parameterIdentifier (int index);

/** A normalised value fit to be stored: a non-finite value gives the row's default, anything
    else is clamped to 0..1. */
float saneNormalisedValue (int index, float value) noexcept;

//==================================================================================================
// Value texts, in the units the rows use.

/** "400.0 Hz" below 1000 Hz, "12.0 kHz" from there on. */
juce::String formatFrequency (float hz);
/** "-inf dB" below -99.99 dB; one decimal from -99.99 to -10, two above -10 up to 6, none above 6. */
juce::String formatDecibels (float dB);
/** "5.0 ms" below 0.1 s, "260 ms" below 1 s, "1.000 s" below 10 s, "12.00 s" from there on. */
juce::String formatTime (float seconds);
/** "100%" for exactly 1; two decimals below 1 %, one below 10 %, else the truncated percentage. */
juce::String formatPercent (float value);

/** A row's real value as the host and the editor show it ("800 Cents" for rows of another unit;
    "On"/"Off" for Trig Solo). */
juce::String formatRealValue (int index, float real);

/** The inverse of formatRealValue for a value a user types into the host: a number in the unit
    the row shows, so "45%" (or "45") is 0.45 on a "%" row, "12 kHz" is 12000 Hz, "1.5 s" is
    1500 ms (a decimal comma reads as a point) and "-inf dB" the row's minimum. Returns the real
    value in the row's unit, clamped to its range; a text without a number (or with a non-finite
    one) gives the row's default. */
float realValueFromText (int index, const juce::String& text);
} // namespace lumeno
