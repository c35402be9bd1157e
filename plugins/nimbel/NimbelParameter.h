#pragma once

#include <dsp/ParameterDefinition.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace nimbel
{

/** One of Nimbel's host parameters: a float over its table row's real range (linear, no step),
    with the framework's plain value text (the real value with seven decimals) and no label.

    The parameter keeps the normalised value exactly as the host or a state restore set it
    (clamped to 0..1), rather than converting it to real units and back: a state that is written,
    restored and written again is byte-identical. The processor maps the normalised value to its
    unit itself (min + (max - min) * v). getValue and setValue are lock-free. */
class NimbelParameter : public juce::RangedAudioParameter
{
public:
    NimbelParameter (const harvelin::dsp::ParameterDefinition& row, const char* identifier);

    /** The row the parameter was built from. */
    const harvelin::dsp::ParameterDefinition& getDefinition() const noexcept { return definition; }

    /** The current value in the row's unit. */
    float getRealValue() const noexcept { return definition.convertFrom0to1 (getValue()); }

    float getValue() const override { return normalisedValue.load (std::memory_order_relaxed); }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultNormalised; }
    juce::String getText (float normalised, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override { return range; }

private:
    const harvelin::dsp::ParameterDefinition& definition;
    juce::NormalisableRange<float> range;
    float defaultNormalised;
    std::atomic<float> normalisedValue;
};

} // namespace nimbel
