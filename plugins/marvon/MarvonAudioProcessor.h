#pragma once

#include "MarvonParameters.h"
#include "dsp/MarvonProcessor.h"
#include "dsp/ZeroPageBuffer.h"

#include <plugin/ProgramChangeGuard.h>
#include <plugin/ShortFade.h>

#include <MarvonIdentity.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace marvon
{
/** Marvon's audio processor: stereo (or mono) in, stereo out, 357 normalised parameters, six
    built-in programs, the MarvonProcessor engine and the buffer that interleaves a block for it.

    Each block first hands the engine the parameter values that changed since they last reached
    it (a value the engine already holds would change nothing there), then runs it on the block,
    in interleaved pieces of at most bufferFrames frames. A state restore and a program change
    push every value at once; after prepareToPlay the next block pushes every value. The engine
    runs at the host's sample rate (rebuilt in prepareToPlay when the rate changes), so its times
    and split frequencies are what the parameters say at every rate. The dry path has no delay:
    the latency is 0.

    Every write of the engine from outside the block (state restore, program change) is made
    while holding the callback lock, so the engine never changes during a block; host
    notifications of a program change go out before the lock is taken. A state restore notifies
    nobody: the host is loading that state itself, and the editor polls the parameters. The
    editor writes parameters only, which reach the engine with the next block.

    The host state is the 357 normalised values as little-endian float32, 1428 bytes, no header.
    For 200 ms after a state load, program changes are ignored: hosts that restore a project also
    re-select its program, which must not overwrite the restored values.
*/
class MarvonAudioProcessor : public juce::AudioProcessor
{
public:
    /** The clock of the program-change guard, in milliseconds. */
    using MillisecondClock = harvelin::plugin::ProgramChangeGuard::MillisecondClock;

    /** Frames the interleaving buffer holds; longer blocks are processed in pieces. */
    static constexpr int bufferFrames = 196000;
    /** Rate of the engine until the host prepares the processor. */
    static constexpr double initialEngineRate = 44100.0;
    /** The range of rates the engine runs at; host rates outside it are held at its ends. */
    static constexpr double minimumEngineRate = 1000.0;
    static constexpr double maximumEngineRate = 768000.0;
    /** Above this tail (seconds) the tail is reported as infinite. */
    static constexpr double longestFiniteTail = 3600.0;

    explicit MarvonAudioProcessor (MillisecondClock clock = &juce::Time::getMillisecondCounter);
    ~MarvonAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void reset() override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    /** The host's bypass: the input passes unchanged (mono input on both sides); the engine runs
        on a copy, so leaving the bypass carries on without replaying stale echoes. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    /** How long the echoes of the current setting take to fall by 90 dB; infinite for a tap that
        plays with feedback 1. */
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return currentProgram.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The AAX plug-in id of the main bus layout, from the product's identity (identity::aaxPluginIds). */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    // The older per-channel queries some VST2 hosts still make: channels are named by number,
    // and every one belongs to a stereo pair.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //==============================================================================
    /** The parameter at index (0..356), in table order. */
    juce::AudioParameterFloat& getParameterAt (int index) const noexcept { return *parameters[(size_t) index]; }

    /** The parameter's value with host notification (setValue, then the value-changed message to
        listeners and host), limited to 0..1. An index outside 0..356 or a value that is not a
        number is ignored. */
    void setParameterNotifyingHost (int index, float value);

    /** The engine's 50 tap display records (read-only; the address stays valid for the
        processor's life). The audio thread writes them: read them only under the callback lock. */
    const TapDisplayRecord* getTapDisplaySnapshot() const noexcept { return engine->getTapDisplayRecords(); }

    /** Tap k's display record (k in 0..49) as the engine holds it once it has the parameters'
        current values, computed from those values with the engine's quantisation at its current
        rate: no lock, nothing of the engine read. For the editor's tap map, which so follows a
        change at once, whether audio runs or not. A record of zeros for any other k. */
    TapDisplayRecord getTapDisplayRecord (int tap) const noexcept;

    /** The engine, for inspection and for writes other than parameters (under
        getCallbackLock()). Parameters reach it through setDspParameter, which records what the
        engine holds. */
    MarvonProcessor& getEngine() noexcept { return *engine; }

    /** Maps normalised value v of parameter index and hands it to the engine, holding the
        callback lock (for writers outside the block). A value that is not a number
        gives the default, one outside 0..1 is limited to it; an index outside 0..356 is ignored. */
    void setDspParameter (int index, float v);

    /** Every parameter's current value into the engine, under one hold of the callback lock. */
    void pushParametersToEngine();

private:
    /** Parameter index's normalised value; NaN (which the framework passes on from a host
        unchecked) reads as the default. */
    float parameterValue (int index) const noexcept;
    /** The unlocked pushes: for the block itself and for callers that hold the lock. Each
        records the value it pushed. */
    void applyDspParameter (int index, float v) noexcept;
    void pushAllParameters() noexcept;
    /** The block's push: only the values that differ from what the engine was last given. */
    void pushChangedParameters() noexcept;
    /** Makes the next block push every value. */
    void forgetPushedValues() noexcept;
    void processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;

    harvelin::plugin::ProgramChangeGuard programGuard;
    // A fresh instance holds the defaults, which are a program's values: that program is current.
    std::atomic<int> currentProgram { defaultProgram };
    // Written under the callback lock; read by the editor without it.
    std::atomic<float> engineSampleRate { static_cast<float> (initialEngineRate) };
    std::unique_ptr<MarvonProcessor> engine;
    ZeroPageBuffer interleaved; // bufferFrames stereo frames; only what blocks use is mapped
    /** How much of the dry input the host's bypass lets through (it fades in and out). */
    harvelin::plugin::ShortFade bypassHeard;
    std::vector<juce::AudioParameterFloat*> parameters;
    // The normalised value each parameter last handed the engine (under the callback lock).
    std::array<float, numParameters> pushedValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarvonAudioProcessor)
};
} // namespace marvon
