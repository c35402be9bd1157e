#pragma once

#include "AudioProcessorPool.h"
#include "dsp/FourBandCrossover.h"
#include "dsp/SpectrumCollector.h"

#include <HobrinIdentity.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <mutex>

namespace hobrin
{
/** One row of the parameter table: minimum, maximum and default in the parameter's unit (Hz
    for the crossovers). Every parameter is a float 0..1 with identifier = name. */
struct ParameterRecord
{
    const char* name;
    float minimum;
    float maximum;
    float defaultValue;
};

inline constexpr int numCrossovers = 3;
inline constexpr int numBands = 4;
inline constexpr int numParameters = numCrossovers + numBands;

inline constexpr std::array<ParameterRecord, numParameters> parameterTable { {
    { "Crossover Frequency 1", 20.0f, 20000.0f, 160.0f },
    { "Crossover Frequency 2", 20.0f, 20000.0f, 1000.0f },
    { "Crossover Frequency 3", 20.0f, 20000.0f, 5000.0f },
    { "Band 1 Active", 0.0f, 1.0f, 0.0f },
    { "Band 2 Active", 0.0f, 1.0f, 0.0f },
    { "Band 3 Active", 0.0f, 1.0f, 0.0f },
    { "Band 4 Active", 0.0f, 1.0f, 0.0f },
} };

/** Crossover frequency (Hz) of a normalised value by the square law: v^2 * 19980 + 20. */
float crossoverFrequencyOf (float normalised) noexcept;
/** The normalised value of a frequency: sqrt ((Hz - 20) / 19980), Hz clamped to 20..20000. */
float normalisedCrossoverOf (float frequencyHz) noexcept;

/** Hobrin's processor: splits its input into four bands with a fourth-order Linkwitz-Riley
    crossover and passes the bands switched on.

    Instances on parallel tracks form groups (rows of the process-wide AudioProcessorPool): the
    members of a group share their three crossover frequencies, and each newcomer starts with the
    band matching its place in the group (first band 1, second band 2, ..., fifth band 1), so that
    a group of four instances on four tracks fed with one source divides it into its four bands,
    which sum back to the source (through the crossover's all-pass).

    A crossover changed on one member reaches the other members at the changing member's next
    block: its audio thread sets their parameter values (no host notification) and their
    last-seen values, so that the value does not echo back. */
class HobrinAudioProcessor : public juce::AudioProcessor
{
public:
    /** The longest stretch processed in one go; longer blocks are processed in pieces. */
    static constexpr int maxChunk = 1024;
    /** The editor offers eight groups; a state can name only those. */
    static constexpr int numEditorGroups = 8;
    /** setGroup refuses rows beyond this, so no call can make the pool grow without bound. */
    static constexpr int maxGroups = 256;

    HobrinAudioProcessor();
    ~HobrinAudioProcessor() override;

    //==============================================================================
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
    const juce::String getProgramName (int) override { return identity::name; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** The AAX plug-in id of the main bus layout, from the product's identity (identity::aaxPluginIds). */
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    //==============================================================================
    // Operations of the editor, on the message thread.

    /** Moves this instance to another row of the pool (0 .. maxGroups - 1; others are ignored).
        The new row's crossovers are copied to this instance before it joins (host notified). */
    void setGroup (int row);
    int getGroup() const noexcept { return group.load(); }

    /** Sets the three crossover parameters to other's values, notifying the host; nothing when
        other is null or this processor. */
    void copyCrossoversFrom (HobrinAudioProcessor* other);

    bool isPlaying() const noexcept { return playing.load(); }
    float getZoom() const noexcept { return zoom.load(); }
    /** Editor scale 1 .. 1.5; NaN counts as 1. */
    void setZoom (float newZoom) noexcept;

    /** Hz of crossover i (0..2) by the square law. */
    float getCrossoverFrequency (int index) const noexcept;
    /** A band (0..3) counts as active when its value rounds to 1 (0.5 and above). */
    bool isBandActive (int band) const noexcept;
    bool areAllBandsActive() const noexcept;

    /** The spectrum completed since the last call (magnitude k at float index 2k, k < 512), or
        null. The buffer stays valid until the next call. */
    const float* takeSpectrum() noexcept { return spectrum.take(); }

    /** The pool this instance belongs to. */
    AudioProcessorPool& getPool() const noexcept { return pool; }

    /** The pool's join step: copies other's crossover values into this instance (set value
        only) and marks them seen. Called with the pool's rows locked. */
    void takeCrossoversOf (const HobrinAudioProcessor& other) noexcept;

private:
    class BandParameter;

    void propagateCrossovers() noexcept;
    void receiveCrossover (int index, float value) noexcept;
    float crossoverValue (int index) const noexcept;
    void resetSmoothersToParameters() noexcept;

    AudioProcessorPool& pool;

    std::array<juce::AudioParameterFloat*, numCrossovers> crossoverParameters {};
    std::array<BandParameter*, numBands> bandParameters {};

    std::mutex groupChangeMutex; // one setGroup at a time (message and state threads)
    std::atomic<int> group { 0 };
    std::atomic<bool> playing { false };
    std::atomic<float> zoom { 1.0f };

    // Normalised crossover values last seen or received; -1 (never a value) until the first
    // block, so that the first block always propagates.
    std::array<std::atomic<float>, numCrossovers> lastCrossoverValues;

    double sampleRate = 0.0;
    std::array<juce::LinearSmoothedValue<float>, numCrossovers> frequencySmoothers;
    std::array<std::array<float, maxChunk>, numCrossovers> frequencyBuffers {};
    FourBandCrossover crossover;
    SpectrumCollector spectrum;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HobrinAudioProcessor)
};
} // namespace hobrin
