#pragma once

// The least processor there is, for tests of what stands around a processor (parameter
// gestures, identifiers): it processes nothing, has no editor and no state, and holds the float
// parameters it is given (range 0..1, default 0.5, identifier and name the same).

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

namespace harvelin::testsupport
{
class SilentProcessor : public juce::AudioProcessor
{
public:
    explicit SilentProcessor (std::initializer_list<const char*> parameterNames = {})
    {
        for (const auto* name : parameterNames)
            addParameter (new juce::AudioParameterFloat (juce::ParameterID { name, 1 }, name, 0.0f, 1.0f, 0.5f));
    }

    const juce::String getName() const override { return "Silent"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace harvelin::testsupport
