#pragma once

// The change gestures an editor of the legacy kit holds open for its host. Controls report
// beginGesture, valueChanged and endGesture to the editor (QDUICallback), which passes them on
// to this, so that the host never sees a change outside a gesture nor two nested gestures on one
// parameter:
// - a parameter is in a gesture while its count of open begins is above 0: a second press on a
//   parameter already in a gesture joins it instead of nesting one;
// - a change that comes with no gesture open (a click, a reset, a wheel step) is bracketed by a
//   gesture of its own;
// - endAll closes whatever is still open, for an editor closed in the middle of a drag.
//
// Include as <widgets-legacy/ParameterGestures.h>. Message thread only; the changes notify the
// host, so never call it while holding the processor's callback lock.

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace harvelin::legacy_widgets
{

class ParameterGestures
{
public:
    /** The parameters by the index the editor's controls report (the processor's order). */
    explicit ParameterGestures (const juce::Array<juce::AudioProcessorParameter*>& parameters);
    ~ParameterGestures();

    void begin (int parameterIndex);
    void end (int parameterIndex);
    /** Sets the parameter's normalised value with host notification, inside its open gesture or
        one of its own. */
    void change (int parameterIndex, float value);
    bool isOpen (int parameterIndex) const noexcept;
    /** Ends every gesture still open. */
    void endAll();

private:
    juce::AudioProcessorParameter* parameter (int parameterIndex) const noexcept;

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<int> openCounts;

    JUCE_DECLARE_NON_COPYABLE (ParameterGestures)
};

} // namespace harvelin::legacy_widgets
