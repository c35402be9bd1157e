#pragma once

#include "LumenoParameters.h"
#include "dsp/LumenoEngine.h"
#include "dsp/UIBlockFifo.h"

#include <PresetLibrary.h>
#include <plugin/PeakHandOff.h>
#include <LumenoIdentity.h>
#include <plugin/ShortFade.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace lumeno
{
/** Lumeno's audio processor: the drum enhancer. A trigger detector (band-pass pair and transient
    extractor) finds the attacks of hits in a chosen band; two envelope followers of the trigger
    drive a gliding cosine thump and a stereo noise burst, which are added to the dry input. The
    signal chain is the engine's (LumenoEngine); the processor hands it each block's parameter
    values (a 6 ms ramp per continuous row), the cleaned input and the solo switch, and passes
    its levels on to the meters.

    Eighteen host parameters from the parameter table, the trigger lock (rows 0 to 3 keep their values across state loads while it is set), the
    values the editor displays (six meter peaks, the input block fifo, the rate, the thump's
    frequency and the noise gain) and the product's preset library.

    Host state (little-endian): int32 0x00010000, int32 version 6, the 18 normalised values as
    float32, the lock byte, then (host mode, with a current preset) the framework string hashes
    of the current category's and preset's display names: 89 bytes with a current preset, 81
    without; the preset-mode state is always 81 bytes. Every readState ends with an asynchronous
    change message.

    Threads: processBlock on the audio thread. The state functions may come from any host thread
    while audio runs: they touch only the parameters' atomic values, the atomic trigger lock and
    the preset library (which guards itself); the audio thread never uses the library. The
    editor's reads are all atomic or go through the fifo's reader side.
*/
class LumenoAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster
{
public:
    /** With the product's data folder for presets. */
    LumenoAudioProcessor();
    /** With another folder in place of the product's data folder (tests; an empty path lists no
        presets). */
    explicit LumenoAudioProcessor (const juce::File& presetDataFolder);
    ~LumenoAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    /** The one program is named after the product (hosts and validators refuse nameless ones). */
    const juce::String getProgramName (int) override { return identity::name; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** Appends the host state (presetMode false) or the preset state (true) to dest. */
    void writeState (juce::MemoryBlock& dest, bool presetMode);

    /** Reads a host or preset state (see the class comment). No state ever changes Trig Solo
        (its stored value is ignored); with the trigger lock set rows 0 to 3 keep their values; a Trig Floor from a state before
        version 6 (a linear amplitude) is converted to the 0..1 floor. Missing values become
        normalised 0, non-finite ones the row's default, the rest is clamped to 0..1; nothing is
        read past size. Host mode then takes the lock byte and the preset hashes. */
    void readState (const void* data, int size, bool presetMode);

    /** One host parameter from a table row, by its kind: continuous rows become a float
        parameter over a range with the given remap pair (empty functions: linear), integer rows
        an int parameter, on/off rows a bool parameter, choice rows a choice parameter; a row
        without host parameter gives null. */
    static std::unique_ptr<juce::RangedAudioParameter> createParameter (
        const harvelin::dsp::ParameterDefinition& row,
        juce::NormalisableRange<float>::ValueRemapFunction from0To1,
        juce::NormalisableRange<float>::ValueRemapFunction to0To1);

    /** The row's current value in its unit (on/off rows 0 or 1). */
    float getParameterRealValue (int index) const;

    juce::RangedAudioParameter& getParameterAt (int index) const { return *parameters[(size_t) index]; }

    //==============================================================================
    // What the editor reads.

    bool getTriggerLock() const noexcept { return triggerLock.load(); }
    void setTriggerLock (bool locked) noexcept { triggerLock.store (locked); }

    /** The processing rate (the host rate raised to at least 44100 Hz), 0 before prepareToPlay. */
    double getProcessingSampleRate() const noexcept { return sampleRate.load(); }

    UIBlockFifo& getUIBlockFifo() noexcept { return fifo; }
    const ThumpOscillator& getThumpOscillator() const noexcept { return engine.getThumpOscillator(); }
    const NoiseBurst& getNoiseBurst() const noexcept { return engine.getNoiseBurst(); }
    harvelin::presets::PresetLibrary& getPresetLibrary() noexcept { return presets; }

    harvelin::plugin::TakenPeak inputPeak, triggerPeak, oscillatorPeak, noisePeak, outputPowerPeak, scopePeak;

    //==============================================================================
    // For tests.
    NoiseBurst& getNoiseBurstForTesting() noexcept { return engine.getNoiseBurst(); }
    const AREnvelope& getOscillatorEnvelope() const noexcept { return engine.getOscillatorEnvelope(); }
    const AREnvelope& getNoiseEnvelope() const noexcept { return engine.getNoiseEnvelope(); }
    const harvelin::dsp::LinearRamp& getSmoother (int index) const noexcept { return engine.getSmoother (index); }

    static constexpr juce::int32 stateMagic = 0x00010000;
    static constexpr juce::int32 stateVersion = 6;
    static constexpr int presetStateSize = 81;
    static constexpr int hostStateSizeWithPreset = 89;

    /** Host rates below this are processed at it. */
    static constexpr double minimumProcessingRate = 44100.0;

private:
    void updateParameters() noexcept;
    float storedNormalisedValue (int index) const;
    void passThrough (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs, int numSamples) noexcept;
    void pushDisplayInput (const float* left, const float* right, int numInputs, int numSamples, int fifoBlockLength) noexcept;

    LumenoEngine engine;
    std::atomic<double> sampleRate { 0.0 };
    UIBlockFifo fifo;
    harvelin::presets::PresetLibrary presets;
    std::atomic<bool> triggerLock { false };

    std::array<juce::RangedAudioParameter*, numParameters> parameters {};
    std::array<juce::AudioParameterFloat*, numParameters> floatParameters {}; // null for other kinds

    // How much the trigger replaces the output: Trig Solo fades over 5 ms once audio runs.
    harvelin::plugin::ShortFade soloHeard;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenoAudioProcessor)
};
} // namespace lumeno
