#pragma once

// Marvon's parameter table and built-in programs.
//
// Every parameter is a normalised value 0..1 whose identifier is its name. Index 0..6 are the
// global parameters; tap k (0..49) owns 7 + 7k .. 13 + 7k, named by its field's prefix followed
// by k. Each parameter has one range: the map from its normalised value to the unit the engine
// takes, and back. The programs are written in those units (splits in Hz, gains 0..2, pans
// -1..1) and normalised once per process through the same ranges; program 5 gives the
// parameters' defaults.

#include <array>
#include <cmath>
#include <string>

namespace marvon
{
constexpr int numTaps = 50;
constexpr int numPrograms = 6;
constexpr int defaultProgram = 5;

/** The global parameters, in index order. */
enum GlobalParameter
{
    mixParameter = 0,
    lowSplitParameter,
    midSplitParameter,
    lowGainParameter,
    midGainParameter,
    highGainParameter,
    zoomParameter,
    numGlobalParameters
};

/** The parameters of each tap, in the order of the tap's indices. */
enum TapParameter
{
    tapPanParameter = 0,
    tapHighCutGainParameter,
    tapFeedbackParameter,
    tapPredelayParameter,
    tapDelayTimeParameter,
    tapActiveParameter,
    tapPredelayGainParameter,
    parametersPerTap
};

constexpr int numParameters = numGlobalParameters + numTaps * parametersPerTap; // 357

/** The index of parameter `field` of tap k. */
constexpr int tapParameter (int tap, int field) noexcept
{
    return numGlobalParameters + parametersPerTap * tap + field;
}

/** How a normalised value v maps to its unit: minimum + span x v, or minimum + span x v^2 for a
    squared range. toNormalised is the inverse, for values written in the unit. */
struct ParameterRange
{
    float minimum;
    float span;
    bool squared;

    constexpr float toUnit (float v) const noexcept { return minimum + span * (squared ? v * v : v); }

    float toNormalised (float value) const noexcept
    {
        const float proportion = (value - minimum) / span;
        return squared ? std::sqrt (proportion) : proportion;
    }
};

/** A row of the table. For a tap parameter the name is the prefix that the tap number follows. */
struct ParameterInfo
{
    const char* name;
    ParameterRange range;
};

namespace ranges
{
    /** The value itself: mix (0 dry .. 1 wet), zoom, and a tap's high-cut gain, feedback,
        pre-delay (s), delay time (s), active value and pre-delay gain. */
    inline constexpr ParameterRange unit { 0.0f, 1.0f, false };
    /** Hz, 20 to 9100, squared. */
    inline constexpr ParameterRange splitFrequency { 20.0f, 9080.0f, true };
    /** Linear gain, 0 to 2. */
    inline constexpr ParameterRange bandGain { 0.0f, 2.0f, false };
    /** -1 left to +1 right. */
    inline constexpr ParameterRange pan { -1.0f, 2.0f, false };
} // namespace ranges

inline constexpr std::array<ParameterInfo, numGlobalParameters> globalParameterTable { {
    { "Mix", ranges::unit },
    { "Split Freq LOW", ranges::splitFrequency },
    { "Split Freq MID", ranges::splitFrequency },
    { "Gain Low", ranges::bandGain },
    { "Gain Mid", ranges::bandGain },
    { "Gain High", ranges::bandGain },
    { "UI Zoom", ranges::unit },
} };

inline constexpr std::array<ParameterInfo, parametersPerTap> tapParameterTable { {
    { "Pan Dly ", ranges::pan },
    { "HC Gain Dly ", ranges::unit },
    { "Feedback Dly ", ranges::unit },
    { "Predelay Dly ", ranges::unit },
    { "Delay time Dly ", ranges::unit },
    { "Active Dly ", ranges::unit },
    { "Predelay gain Dly ", ranges::unit },
} };

/** The table's row of parameter index (0..356). */
constexpr const ParameterInfo& parameterInfo (int index) noexcept
{
    return index < numGlobalParameters ? globalParameterTable[(size_t) index]
                                       : tapParameterTable[(size_t) ((index - numGlobalParameters) % parametersPerTap)];
}

/** Name and identifier (the same text) of parameter index: "Mix" .. "Predelay gain Dly 49";
    empty outside 0..356. */
std::string parameterName (int index);

extern const char* const programNames[numPrograms];

/** programs[p][i]: program p's value of parameter i in its unit, as written. */
extern const float naturalProgramValues[numPrograms][numParameters];

/** The same, normalised through each parameter's range. */
const std::array<std::array<float, numParameters>, numPrograms>& normalisedPrograms();
} // namespace marvon
