#pragma once

#include "QuillonParameters.h"
#include "dsp/TapeEngine.h"

#include <plugin/ShortFade.h>

#include <PresetLibrary.h>
#include <QuillonIdentity.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace quillon
{
/** Quillon's audio processor: sixteen host parameters from the parameter table, the tape engine
    and the preset library.

    Host state (little-endian): the sixteen normalised values as float32 (64 bytes), followed,
    when the current preset is valid, by the String hashes of the current category's and
    preset's display names (int32 each, 72 bytes in all). The preset-mode state of preset files
    is the 64 bytes alone. Every state read ends with an asynchronous change message (the
    processor is a change broadcaster), so an open editor follows on the message thread.

    Threads: processBlock runs on the audio thread inside the callback lock. writeState and
    readState may run on any thread: parameter values are the framework's atomics, the preset
    library guards itself, and readState holds the callback lock only while it resets the
    engine's ramps.
*/
class QuillonAudioProcessor : public juce::AudioProcessor,
                              public juce::ChangeBroadcaster
{
public:
    /** Presets from the product's data folder. */
    QuillonAudioProcessor();
    /** Presets from the given data folder (tests pass their own). */
    explicit QuillonAudioProcessor (const juce::File& dataFolder);
    ~QuillonAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass (Quillon has no bypass parameter of its own, so hosts use the
        framework's): the input delayed by the reported latency, so a host's delay compensation
        keeps the bypassed audio in time. The engine keeps running on a copy of the input and the
        bypass delay is fed in every processBlock, so the two are always ready, and once audio
        runs the switch is a fade of a few milliseconds between them. */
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
    /** The one program is named after the product (hosts show nameless programs as blanks). */
    const juce::String getProgramName (int) override { return identity::name; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The AAX plug-in id of the main bus layout, from the product's identity (identity::aaxPluginIds). */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    /** The older per-index setter: sets the value without telling the host; ignores indices
        outside 0..15. */
    void setParameter (int parameterIndex, float newValue) override;

    /** Sets a parameter (normalised) and tells the host; ignores indices outside 0..15. */
    void setParameterNotifyingHost (int parameterIndex, float newValue);

    /** Appends the state: host mode with the preset hashes when the current preset is valid,
        preset mode always the 64 bytes of values. */
    void writeState (juce::MemoryBlock& dest, bool presetMode);

    /** Restores a state written by writeState (or a shorter or longer one: missing values take
        their defaults, extra bytes are ignored). In host mode the hashes, when present, select
        the preset they name, or leave the current preset invalid. */
    void readState (const void* data, int size, bool presetMode);

    juce::RangedAudioParameter& getParameterAt (int index) const { return *parameters[static_cast<size_t> (index)]; }

    /** The host's transport state, for the editor's reels. */
    bool isTransportPlaying() const noexcept { return isPlaying.load (std::memory_order_relaxed); }

    harvelin::presets::PresetLibrary& getPresetLibrary() noexcept { return presets; }
    TapeEngine& getEngine() noexcept { return engine; }
    TapeEngine::OutputMeter& getMeter() noexcept { return engine.getMeter(); }

    /** The latency the processor reports at a host rate: 4 + trunc (0.002 * engine rate). */
    static int latencyForRate (double hostRate) noexcept;
    /** The engine rate for a host rate: at least 44100 Hz (also for odd or non-finite rates). */
    static float engineRateFor (double hostRate) noexcept;

private:
    void copyParametersToEngine() noexcept;
    void updateTransportState() noexcept;
    void processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;

    /** Runs the first numChannels channels (1 or 2) through the bypass delay: each sample is
        written into it (cleaned as the engine's input is) and, when writeOutput is true, replaced by the
        sample the delay gives back, the input of `latency` samples before. */
    void runBypassDelay (float* const* channels, int numChannels, int numSamples, bool writeOutput) noexcept;

    std::atomic<bool> isPlaying { false };
    /** How much of the bypass delay's output is heard (it fades in and out with the bypass). */
    harvelin::plugin::ShortFade bypassHeard;
    TapeEngine engine;
    harvelin::presets::PresetLibrary presets;
    std::array<juce::RangedAudioParameter*, numParameters> parameters {};

    // The bypass delay: one circular line per channel, as long as the reported latency (sized
    // by prepareToPlay on the message thread, never on the audio thread).
    std::array<std::vector<float>, 2> bypassDelay;
    int bypassDelayIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonAudioProcessor)
};
} // namespace quillon
