#pragma once

#include "dsp/DisplayRing.h"
#include "dsp/LowBandShaper.h"
#include "TobrakParameters.h"

#include <TobrakIdentity.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace tobrak
{
/** Tobrak's audio processor: five host parameters from the parameter table, the low-band shaper
    engine, and the two display rings the editor draws its difference spectrum from.

    The host state is the five normalised parameter values as little-endian float32, 20 bytes with
    no header. After a state restore the processor sends an asynchronous change message (it is a
    change broadcaster), so an open editor follows on the message thread.
*/
class TobrakAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster
{
public:
    TobrakAudioProcessor();
    ~TobrakAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return identity::name; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Tobrak's own "Bypass" parameter, which the host shows as its bypass control. */
    juce::AudioProcessorParameter* getBypassParameter() const override;

    /** The value text of a parameter at its current value ("30%", "-6.02 dB"), as the editor's
        read-out shows it. */
    juce::String getParameterValueText (int index) const;

    /** The parameter of a table row (read with getValue, written with setValueNotifyingHost). */
    juce::RangedAudioParameter& getParameterAt (int index) const { return *parameters[(size_t) index]; }

    /** Display rings read by the editor's timer: the shaped signal and the low band. */
    DisplayRing& getShapedRing() noexcept { return shapedRing; }
    DisplayRing& getLowRing() noexcept { return lowRing; }

private:
    /** Sets the engine's ramp targets from the current parameter values, over rampLength samples. */
    void updateParameters (int rampLength) noexcept;
    void resetRamps() noexcept;

    DisplayRing shapedRing;
    DisplayRing lowRing;
    LowBandShaper shaper;
    std::array<juce::RangedAudioParameter*, numParameters> parameters {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TobrakAudioProcessor)
};
} // namespace tobrak
