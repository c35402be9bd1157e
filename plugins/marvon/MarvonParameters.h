#pragma once

// Marvon's parameter table and built-in programs.
//
// Every parameter is a normalised value 0..1. Index 0..6 are the global parameters; tap k (0..49)
// owns 7 + 7k .. 13 + 7k. MarvonAudioProcessor maps each value to the engine's unit every block
// (engineValueFor). The programs are written in natural units (splits in Hz, gains 0..2, pans
// -1..1) and normalised once per process; program 5 gives the parameters' defaults.

#include <array>
#include <string>

namespace marvon
{
constexpr int numParameters = 357;
constexpr int numPrograms = 6;
constexpr int numGlobalParameters = 7;
constexpr int parametersPerTap = 7;
constexpr int defaultProgram = 5;

enum GlobalParameter
{
    mixParameter = 0,
    lowSplitParameter,
    midSplitParameter,
    lowGainParameter,
    midGainParameter,
    highGainParameter,
    zoomParameter
};

/** The parameter of field (a MarvonProcessor::TapField) of tap k. */
constexpr int tapParameter (int tap, int field) noexcept
{
    return numGlobalParameters + parametersPerTap * tap + field;
}

/** Name and identifier (the same text) of parameter index: "Mix" .. "Predelay gain Dly 49". */
std::string parameterName (int index);

/** The engine's value for normalised value v of parameter index. */
float engineValueFor (int index, float v) noexcept;

extern const char* const programNames[numPrograms];

/** programs[p][i]: program p's value of parameter i in natural units, as written. */
extern const float naturalProgramValues[numPrograms][numParameters];

/** The same, normalised (splits sqrt((f - 20) / 9080), gains halved, pans (p + 1) / 2). */
const std::array<std::array<float, numParameters>, numPrograms>& normalisedPrograms();
} // namespace marvon
