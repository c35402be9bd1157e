/*
 * Holds one parameter as an atomic normalised value, so the host and audio threads can share it
 * without locks, and converts to and from real units through the table row's range.
 */
#include "NimbelParameter.h"

#include <plugin/NormalisedValue.h>

namespace nimbel
{

NimbelParameter::NimbelParameter (const harvelin::dsp::ParameterDefinition& row, const char* identifier)
    : juce::RangedAudioParameter (juce::ParameterID { identifier, 1 }, row.name),
      definition (row),
      range (row.fieldToFloat (row.min), row.fieldToFloat (row.max)),
      defaultNormalised (row.defaultValue0to1()),
      normalisedValue (defaultNormalised)
{
}

void NimbelParameter::setValue (float newValue)
{
    // A value that is not a number never reaches the processor: it keeps the value it had.
    normalisedValue.store (harvelin::plugin::normalisedOr (newValue, getValue()), std::memory_order_relaxed);
}

juce::String NimbelParameter::getText (float normalised, int maximumLength) const
{
    const juce::String text (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)), 7);
    // A maximum length of 0 or less means no limit.
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float NimbelParameter::getValueForText (const juce::String& text) const
{
    // Text without a number reads as 0 before clamping; in a range starting at 20 it gives 20,
    // hence 0.
    return range.convertTo0to1 (juce::jlimit (range.start, range.end, text.getFloatValue()));
}

} // namespace nimbel
