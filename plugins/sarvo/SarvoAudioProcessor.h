#pragma once

#include "dsp/BitCrusher.h"
#include "dsp/SampleRateReducer.h"
#include "SarvoParameters.h"

#include <PresetLibrary.h>
#include <plugin/PeakHandOff.h>
#include <plugin/ShortFade.h>
#include <SarvoIdentity.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace sarvo
{
/** Sarvo's audio processor: thirteen host parameters from the parameter table, the bit crusher
    and sample-rate reducer between input gain, output gain, mix and Power, the output peak
    meter, the product's preset library, and the host and preset states.

    Host state (little-endian): 13 float32 normalised values, 12 zero bytes, then, when a preset
    is current, the framework string hashes of its category's and its own display name as int32:
    72 bytes with a current preset, 64 without. Preset state: the 13 values alone (52 bytes),
    with Bit Depth stored as its square and Sample Rate as its fifth power. Every readState ends
    with an asynchronous change message.

    Threads: processBlock on the audio thread; readState and writeState on the message thread
    or the host's state threads. readState changes the engine's ramps only while holding the
    callback lock; parameter notifications go out with no lock held. The preset library guards
    itself with its own lock.
*/
class SarvoAudioProcessor : public juce::AudioProcessor,
                            public juce::ChangeBroadcaster
{
public:
    /** With the product's data folder for presets. */
    SarvoAudioProcessor();
    /** With another folder in place of the product's data folder (tests; an empty path lists no
        presets). */
    explicit SarvoAudioProcessor (const juce::File& presetDataFolder);
    ~SarvoAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass (Sarvo has no bypass parameter of its own): the input passes, while the
        effect keeps running on it; once audio runs, the switch is a fade of a few milliseconds. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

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

    /** The AAX plug-in id of the main bus layout, from the product's identity (identity::aaxPluginIds). */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    //==============================================================================
    /** Appends the host state (presetMode false) or the preset state (true) to dest. */
    void writeState (juce::MemoryBlock& dest, bool presetMode);

    /** Reads a host or preset state. Missing values become 0; missing hash words leave the preset
        selection alone; non-finite values take the parameter's default and the rest are clamped
        to 0..1 (before the preset form's roots). A null pointer or a size of 0 or less is an
        empty state. The ramps jump to the new values; ends with a change message. */
    void readState (const void* data, int size, bool presetMode);

    /** The value in effect after the link switches for indices 4 to 7 (depth, saturation, rate
        factor, jitter); the normalised value for the other indices; 0 outside 0..12. */
    float getLinkedValue (int index) const;

    /** The meter read (message thread): the output peak of each channel since the last read, in
        dB (20 log10, -100 dB at the floor 1e-5), or the last reading again when no block ran since
        it, so the meters hold still while the host does not process. The right repeats the left
        with one output channel; channels = the number of output channels. */
    void readMeters (std::array<float, 2>& levelsDb, int& channels);

    /** The resource holding the state every new instance starts from when no Default preset
        file is found: the Default factory preset in preset form. */
    static constexpr const char* builtInDefaultStateResource = "_01_01_Default_svp";

    /** The floor of the output meters: the level of silence (-100 dB). */
    static constexpr float meterFloor = 1.0e-5f;

    harvelin::presets::PresetLibrary& getPresetLibrary() noexcept { return presets; }

    /** The parameter of a table row. */
    juce::RangedAudioParameter& getParameterAt (int index) const { return *parameters[(size_t) index]; }

    //==============================================================================
    // Engine targets, for tests and the editor's diagnostics.
    const BitCrusher& getCrusher() const noexcept { return crusher; }
    const SampleRateReducer& getReducer() const noexcept { return reducer; }

    /** The size of the preset-mode state and of the host state without and with preset hashes. */
    static constexpr int presetStateSize = numParameters * 4;
    static constexpr int hostStateSizeWithoutPreset = presetStateSize + 12;
    static constexpr int hostStateSizeWithPreset = hostStateSizeWithoutPreset + 8;

private:
    void processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    void updateParameters (int n) noexcept;
    void snapRamps() noexcept;
    std::array<float, numParameters> currentValues() const noexcept;
    void applyDefaultPreset();

    std::array<juce::AudioParameterFloat*, numParameters> parameters {};
    harvelin::dsp::LinearRamp inputGainDb { 0.0f };
    harvelin::dsp::LinearRamp outputGainDb { 0.0f };
    harvelin::dsp::LinearRamp mix { 1.0f };
    harvelin::dsp::LinearRamp power { 1.0f };
    SampleRateReducer reducer;
    BitCrusher crusher;
    // The output peaks, raised once per block, read by readMeters.
    std::array<harvelin::plugin::HeldPeak, 2> meter { harvelin::plugin::HeldPeak (meterFloor), harvelin::plugin::HeldPeak (meterFloor) };
    harvelin::presets::PresetLibrary presets;
    // How much of the input the host's bypass lets through; the fade jumps until audio runs.
    harvelin::plugin::ShortFade bypassHeard;
    bool running = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarvoAudioProcessor)
};
} // namespace sarvo
