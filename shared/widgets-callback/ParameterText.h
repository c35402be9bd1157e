#pragma once

// The text of a parameter value, built from the parameter's definition record.
//
// Namespace: harvelin::callback_widgets.

#include <dsp/ParameterDefinition.h>

#include <juce_core/juce_core.h>

namespace harvelin::callback_widgets
{

/** The value's text, value in the parameter's unit (a fraction 0..1 for the unit "%"):
    - stepped and on/off rows: the nearest integer, as its choice name when the row names it,
      else as a number;
    - "ms": the nearest integer and " ms";
    - "%": value * 100 to the nearest integer and "%";
    - any other unit: 2 decimals below 10, 1 below 100, else the nearest integer, then " " and
      the unit (an empty unit leaves the trailing blank).
    Numbers use "." as the decimal point whatever the process locale. A value that is not a
    finite number reads "-" in place of the number. */
juce::String formatParameterValue (const harvelin::dsp::ParameterDefinition& definition, float value);

} // namespace harvelin::callback_widgets
