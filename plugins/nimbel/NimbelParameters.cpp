/*
 * Defines the constant tables that describe the parameters: the rows themselves, the editor's copy
 * and the host identifiers. There is no logic here; the arrays are tied together by position
 * alone, so a row, its identifier and its ParameterIndex entry must move together. The row order
 * also decides which value belongs to which parameter for code that indexes by ParameterIndex.
 */
#include "NimbelParameters.h"

namespace nimbel
{
using harvelin::dsp::ParameterDefinition;
using harvelin::dsp::ParameterKind;

namespace
{
    // Step names are listed by step value, so 0 is "OFF" and 1 is "ON". Each list needs one entry
    // per step of its row, two for a range of 0 to 1.
    const char* const lookaheadChoices[] = { "OFF", "ON" };
    const char* const learnChoices[] = { "Hold to create noise profile.", "Learning. Release to stop." };

    constexpr std::int32_t continuous = ParameterKind::continuous;
    constexpr std::int32_t stepped = ParameterKind::stepped;
} // namespace

// clang-format off
const std::array<ParameterDefinition, numParameters> parameterTable { {
    ParameterDefinition { 0, continuous, -1.0f,  1.0f,   0.0f,  "Threshold", "%",  "Threshold curve offset. A lower value means more reduction.", nullptr },
    ParameterDefinition { 1, continuous,  0.1f,  800.0f, 10.0f, "Attack",    "ms", "Reduction attack. The time it will take for the reducer to start working.", nullptr },
    ParameterDefinition { 2, continuous,  1.0f,  800.0f, 100.0f, "Release",  "ms", "Reduction release. The time it will take for the reducer to stop working.", nullptr },
    ParameterDefinition { 3, continuous,  0.0f,  1.0f,   0.0f,  "Smooth",    "%",  "Controls the reduction intensity. A high value gives a smoother reduction.", nullptr },
    ParameterDefinition { 4, continuous,  0.0f,  6.0f,   1.5f,  "Treble",    "dB", "Boosts high frequencies.", nullptr },
    ParameterDefinition { 5, continuous,  0.0f,  200.0f, 50.0f, "HPF",       "Hz", "Reduces low frequencies.", nullptr },
    ParameterDefinition { 6, stepped,     std::int32_t (0), std::int32_t (1), std::int32_t (1), "Lookahead", "", "Lookahead on/off.", lookaheadChoices },
    ParameterDefinition { 7, continuous,  0.0f,  1.0f,   1.0f,  "Mix",       "%",  "Mix dry/wet signal.", nullptr },
    ParameterDefinition { 8, stepped,     std::int32_t (0), std::int32_t (1), std::int32_t (0), "Learn", "", "Learn description", learnChoices },
    ParameterDefinition { 9, continuous, -12.0f, 12.0f,  0.0f,  "Gain",      "dB", "Output gain level.", nullptr }
} };
// clang-format on

// Defined after parameterTable in this file, so it is initialised from the finished table.
const std::array<ParameterDefinition, numParameters> editorParameterTable = parameterTable;

// Identifiers are not the display names: row 3 is shown as "Smooth" but identified as "Edge", and
// row 4 is shown as "Treble" but identified as "High". Renaming a row's label must leave its entry
// here alone.
const std::array<const char*, numParameters> parameterIds {
    { "Threshold", "Attack", "Release", "Edge", "High", "HPF", "Lookahead", "Mix", "Learn", "Gain" }
};

// Stands outside parameterTable, so its leading 0 is not a position there, where row 0 is
// Threshold. Its default of 3500 matches trebleShelfFrequency.
const ParameterDefinition highFrequencyDefinition { 0, continuous, 1000.0f, 20000.0f, 3500.0f,
                                                    "High Frequency", "Hz", "", nullptr };

} // namespace nimbel
