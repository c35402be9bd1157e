#pragma once

#include "dsp/TumboProcessor.h"
#include "ZentorParameters.h"

#include <plugin/ProgramChangeGuard.h>
#include <plugin/ShortFade.h>

#include <ZentorIdentity.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace zentor
{
/** Zentor's audio processor: stereo or mono in and out, 27 normalised parameters, six built-in
    programs, the TumboProcessor engine and the buffer that interleaves a block for it.

    Each block maps the parameters to the engine's units, hands the block to the engine in
    interleaved pieces of at most bufferFrames frames, and writes the result back. The reported
    latency is the engine's own delay; a change found on the audio thread is handed to the host
    from the message thread (a timer), never from inside the callback lock.

    The host state is the 27 normalised values as little-endian float32, 108 bytes. For 200 ms after
    a state load, program changes are ignored: hosts that restore a project also re-select its
    program, which must not overwrite the restored values.
*/
class ZentorAudioProcessor : public juce::AudioProcessor,
                             private juce::Timer
{
public:
    /** The clock of the program-change guard, in milliseconds. */
    using MillisecondClock = harvelin::plugin::ProgramChangeGuard::MillisecondClock;

    /** Frames the interleaving buffer holds; longer blocks are processed in pieces. */
    static constexpr int bufferFrames = 196000;

    explicit ZentorAudioProcessor (MillisecondClock clock = &juce::Time::getMillisecondCounter);
    ~ZentorAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void reset() override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    /** The host's bypass: the input comes out delayed by the reported latency, so a bypassed
        track stays in time; the engine carries on with the block, so leaving the bypass replays
        nothing stale. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool silenceInProducesSilenceOut() const override { return false; }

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

    //==============================================================================
    /** The parameter at index (0..26), in table order. */
    juce::AudioParameterFloat& getParameterAt (int index) const noexcept { return *parameters[(size_t) index]; }

    /** The engine, for the editor's meters (take... calls) and for inspection. */
    TumboProcessor& getEngine() noexcept { return *engine; }

    /** The delay the engine adds with the current "Lookahead on/off" and "Limiter on/off" values. */
    int getEngineLatencySamples() const noexcept;

    /** Message thread: reports the latency found by the last block to the host if it changed.
        The processor's timer calls this; it is public for hosts and tests that want it now. */
    void publishLatency();

private:
    void timerCallback() override { publishLatency(); }
    /** Parameter index's normalised value; NaN (which the framework passes on from a host
        unchecked) reads as the default, so it never reaches the engine's ramps. */
    float parameterValue (int index) const noexcept;
    void updateParameters() noexcept;
    void updateLatency() noexcept;
    void processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    void clearDryDelay() noexcept;

    /** Frames of the dry delay that serves the bypass: more than the longest engine delay. */
    static constexpr int dryDelayFrames = 32768;
    static_assert (dryDelayFrames > 2 * CompressorDelayLine::maxDelay && (dryDelayFrames & (dryDelayFrames - 1)) == 0,
                   "the dry delay holds the longest engine delay and wraps by masking");

    harvelin::plugin::ProgramChangeGuard programGuard;
    std::atomic<int> currentProgram { 0 };
    std::unique_ptr<TumboProcessor> engine;
    std::vector<float> interleaved; // bufferFrames stereo frames
    std::vector<juce::AudioParameterFloat*> parameters;
    std::atomic<int> pendingLatency { 0 };
    std::vector<float> dryDelay; // dryDelayFrames stereo frames of the sanitised input
    int dryWriteIndex = 0;
    /** How much of the delayed dry input the host's bypass lets through, and how much of the
        input reaches the engine (none while a band is empty); both fade in and out. */
    harvelin::plugin::ShortFade bypassHeard, inputHeard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZentorAudioProcessor)
};
} // namespace zentor
