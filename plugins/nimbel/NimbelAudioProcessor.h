#pragma once

#include "NimbelHostState.h"
#include "NimbelParameter.h"
#include "NimbelParameters.h"
#include "dsp/LearnSequence.h"
#include "dsp/NoiseReductionEngine.h"

#include <dsp/LinearRamp.h>
#include <NimbelIdentity.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <limits>

namespace nimbel
{

/** The Nimbel noise reducer's audio processor.

    It publishes the ten parameters of parameterTable, owns the NoiseReductionEngine, drives the
    LearnSequence that turns a held Learn control into a noise profile, and after the engine
    applies a treble shelf (3500 Hz), the dry/wet mix and the output gain. Until a profile has
    been learned (or restored) the plug-in passes its input unchanged, delayed by the latency.

    Latency: the look-ahead (20 ms, e.g. 882 samples at 44.1 kHz) when Lookahead is on, else 0,
    also while bypassed. Latency changes are reported on the message thread (never from the
    audio thread): at once when a change is made there, otherwise by a timer within 20 ms.

    The editor reads getLastBlockTime, isHostPlaying and getLearnState without locks; a change
    message is broadcast (asynchronously) after every state restore. */
class NimbelAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeBroadcaster,
                             private juce::AudioProcessorParameter::Listener,
                             private juce::Timer
{
public:
    NimbelAudioProcessor();
    ~NimbelAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return identity::name; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The AAX plug-in id of the main bus layout, from the product's identity (identity::aaxPluginIds). */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** Wall-clock time of the start of the last processBlock, in milliseconds since the epoch. */
    juce::int64 getLastBlockTime() const noexcept { return lastBlockTime.load (std::memory_order_relaxed); }
    /** Whether the host's play head reported playing at the last processBlock. */
    bool isHostPlaying() const noexcept { return hostPlaying.load (std::memory_order_relaxed); }
    /** The learn state (LearnSequence::State). */
    int getLearnState() const noexcept { return learnSequence.getState(); }
    /** True once a profile has been learned or restored (learn state 5 or 6). */
    bool isLearned() const noexcept { return learnSequence.isLearned(); }

    NimbelParameter& getNimbelParameter (int index) const noexcept { return *parameters[static_cast<std::size_t> (index)]; }

    /** The engine, for displays and tests (read on the message thread while audio is stopped). */
    const NoiseReductionEngine& getEngine() const noexcept { return engine; }

    /** The host state as the processor would write it now. */
    NimbelHostState captureState() const;

    /** Puts a state into effect (parameters with host notification, profile, learn state). */
    void applyState (const NimbelHostState& state);

private:
    void prepareEngine (double sampleRate) noexcept;
    void updateEngineParameters (bool advance) noexcept;
    void processReducing (float* left, float* right, int numSamples) noexcept;
    void passThrough (float* left, float* right, int numSamples) noexcept;
    void reportLatency();
    void publishLatency() noexcept;

    static void sanitiseInput (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void timerCallback() override;

    std::array<NimbelParameter*, numParameters> parameters {};
    std::array<harvelin::dsp::LinearRamp, numParameters> ramps;
    NoiseReductionEngine engine { 44100.0 };
    LearnSequence learnSequence { engine };
    juce::IIRFilter trebleLeft, trebleRight;

    double lastPreparedRate = 44100.0;
    bool lookaheadThisBlock = true;      // Lookahead, read once per block

    // Treble shelf design last set into the filters.
    float shelfGainDb = std::numeric_limits<float>::quiet_NaN();
    double shelfRate = 0.0;

    std::array<float, NimbelHostState::numCrossovers> crossoverFrequencies {};
    bool reservedFlag = false;

    std::atomic<juce::int64> lastBlockTime { 0 };
    std::atomic<bool> hostPlaying { false };

    // The latency the engine has at the current rate with look-ahead on, for the message thread.
    std::atomic<int> lookaheadLatency { 0 };
    juce::Thread::ThreadID messageThreadId = nullptr; // the thread that built the processor, when it is the message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NimbelAudioProcessor)
};

} // namespace nimbel
