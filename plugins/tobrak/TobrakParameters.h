#pragma once

#include <dsp/ParameterDefinition.h>

#include <juce_core/juce_core.h>

#include <array>

namespace tobrak
{
/** Row indices of the parameter table; the parameter index equals the row. */
enum ParameterIndex
{
    levelIndex = 0,
    biteIndex = 1,
    rangeIndex = 2,
    outputGainIndex = 3,
    bypassIndex = 4,
    numParameters = 5
};

/** The parameter table: five rows, each 0..1 with unit "%" and the name as description; Bypass is
    an on/off row, the others are continuous. The host parameter of a row has the identifier
    "<index><name>" ("0Level", "3Output Gain"). */
extern const std::array<harvelin::dsp::ParameterDefinition, numParameters> parameterTable;

/** "0Level", "1Bite", ...: the row index in decimal followed by the name. */
juce::String parameterIdentifier (int index);

/** The normalised default of a row: (default - minimum) / (maximum - minimum). */
float defaultNormalisedValue (int index);

/** Drive of the sine shaper from Level: v^1.5 * 25 (0..25). */
float driveFromLevel (float v) noexcept;

/** Resonance Q from Bite, three settings: 0.3 below 0.3, 1.225 below 0.6, else 4.0 (comparisons in
    double precision). */
float qFromBite (float v) noexcept;

/** Split and resonance frequency in Hz from Range: v^1.5 * 900 + 100 (100..1000 Hz). */
float frequencyFromRange (float v) noexcept;

/** Linear output gain from Output Gain: v. */
float gainFromOutputGain (float v) noexcept;

/** Bypass ramp target: 1 when v >= 0.5, else 0. */
float bypassTarget (float v) noexcept;

/** The value text of a parameter: for Output Gain "-inf dB" at or below 1e-5 (or -100 dB), else the
    decibels with one decimal at -10 dB and below, two above, followed by " dB"; for every other
    row value * 100 rounded to a whole number followed by "%". */
juce::String formatParameterText (int index, float value);

/** The text a host shows for a parameter: formatParameterText, except that Bypass reads "On" or
    "Off". */
juce::String hostParameterText (int index, float value);

/** The normalised value of a text typed into a host (the inverse of hostParameterText), clamped to
    0..1; text that holds no number gives the default. */
float parseHostParameterText (int index, const juce::String& text);
} // namespace tobrak
