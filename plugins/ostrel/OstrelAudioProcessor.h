#pragma once

#include "dsp/EnvelopeEngine.h"
#include "OstrelParameters.h"

#include <plugin/ShortFade.h>

#include <OstrelIdentity.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>

namespace ostrel
{
/** Ostrel's audio processor: owns the envelope engine and the 13 parameters, turns the host's
    tempo and position into the envelope phase of every sample, keeps a 736-point input display
    for the envelope editor and stores the whole state in a fixed 14784-byte blob.

    Tempo sync: while the host plays, the phase of each sample is its place in the cycle of
    "Envelope length" beats, counted from the host's bar position (its quarter-note position
    where the host gives one, else its sample position, else its time in seconds), so the
    envelope stays locked to the host's bars across tempo changes and jumps. While the transport
    stands still, every block replays the phases of the block where it stopped.

    The envelope tables are written only under the callback lock (editor strokes, state restore,
    page resets); the display buffer, the current phase, grid and page cross to the editor as
    atomics.
*/
class OstrelAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int stateSize = 14784;
    static constexpr int displaySize = EnvelopeTable::size;
    static constexpr int numGrids = 8;
    static constexpr int numPages = EnvelopeEngine::numTables;
    static constexpr float defaultWidth = 60.0f;

    OstrelAudioProcessor();
    ~OstrelAudioProcessor() override;

    const juce::String getName() const override { return identity::name; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;

    /** The host's bypass (Ostrel has no bypass parameter of its own): the input passes, while the
        engine keeps running on it so that it is ready to be heard again; once audio runs, the
        switch is a fade of a few milliseconds between the two. */
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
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

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The AAX plug-in id of the main bus layout, from the product's identity (identity::aaxPluginIds). */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    //==============================================================================
    // For the editor.

    /** The engine's tables by page 0..4 (volume, high-cut, low-cut, glitch, delay send). Write
        them only while holding getCallbackLock(). */
    EnvelopeTable& getTable (int page) noexcept { return engine->getTable (page); }
    const EnvelopeEngine& getEngine() const noexcept { return *engine; }
    /** Resets the table of a page (0..4) to its flat default (volume, high-cut and glitch 1,
        low-cut and delay send 0) while holding the callback lock. */
    void resetTable (int page);

    int getGridIndex() const noexcept { return gridIndex.load(); }
    void setGridIndex (int index) noexcept;
    int getEnvelopePage() const noexcept { return envelopePage.load(); }
    void setEnvelopePage (int page) noexcept;
    float getStoredWidth() const noexcept { return storedWidth.load(); }

    /** |left input| last seen at display point i (0..735) of the cycle. */
    float getDisplayValue (int index) const noexcept;
    /** The phase (0..1) of the last sample of the last block. */
    float getCurrentPhase() const noexcept { return currentPhase.load (std::memory_order_relaxed); }
    /** The tempo (beats per minute) the envelope cycle runs at: the host's last valid one. */
    double getTempo() const noexcept { return tempo; }

    /** Sends an asynchronous change message after every state restore. */
    juce::ChangeBroadcaster& getStateRestoredBroadcaster() noexcept { return stateRestored; }

    juce::AudioParameterFloat& getOstrelParameter (ParameterIndex index) noexcept { return *parameters[(size_t) index]; }

private:
    void updateParameters() noexcept;
    void processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    /** Reads the host's transport: the cycle phase (0..1) of the block's first sample and the
        phase step per sample. */
    void readTransport (double& startPhase, double& phaseStep) noexcept;

    std::unique_ptr<EnvelopeEngine> engine;
    std::array<juce::AudioParameterFloat*, numParameters> parameters {};
    std::array<float, numParameters> appliedValues {}; // what the engine was last given

    std::atomic<int> gridIndex { 0 }, envelopePage { 0 };
    std::atomic<float> storedWidth { defaultWidth };
    std::array<std::atomic<float>, displaySize> display {};
    std::atomic<float> currentPhase { 0.0f };

    double tempo = 120.0;       // beats per minute, the host's last valid tempo
    double heldBeats = 0.0;     // bar position (quarter notes) of the last block the host played
    double cycleBeats = 4.0;    // beats per envelope cycle
    double sampleRate = 44100.0;

    juce::ChangeBroadcaster stateRestored;
    /** How much of the input the host's bypass lets through (it fades in and out). */
    harvelin::plugin::ShortFade bypassHeard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelAudioProcessor)
};
} // namespace ostrel
