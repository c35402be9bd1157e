#pragma once

#include <dsp/ParameterDefinition.h>

#include <array>

namespace nimbel
{

/** Row indices of Nimbel's parameter table, in host order. */
enum ParameterIndex
{
    thresholdIndex = 0,
    attackIndex,
    releaseIndex,
    smoothIndex,
    trebleIndex,
    hpfIndex,
    lookaheadIndex,
    mixIndex,
    learnIndex,
    gainIndex,
    numParameters
};

/** Nimbel's ten host parameters, one row per parameter in host order (index = row).

    Values are in the row's unit: Threshold and Smooth and Mix are plain fractions ("%" rows are
    shown times 100), Attack and Release milliseconds, Treble and Gain decibels, HPF hertz.
    Lookahead and Learn are integer rows 0..1 with a name per step; hosts see every row as a
    continuous float parameter over the row's real range. */
extern const std::array<harvelin::dsp::ParameterDefinition, numParameters> parameterTable;

/** The host-visible parameter identifiers, by row. They never change: hosts store automation
    and states against them. */
extern const std::array<const char*, numParameters> parameterIds;

/** The editor's own copy of the table; the same rows as parameterTable. */
extern const std::array<harvelin::dsp::ParameterDefinition, numParameters> editorParameterTable;

/** The unpublished record of the treble shelf's corner. The shelf itself always sits at
    trebleShelfFrequency. */
extern const harvelin::dsp::ParameterDefinition highFrequencyDefinition;

/** Corner of the treble shelf in Hz. */
constexpr double trebleShelfFrequency = 3500.0;

} // namespace nimbel
