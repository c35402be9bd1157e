#pragma once

#include "AudioProcessorPool.h"
#include "dsp/FourBandCrossover.h"
#include "dsp/SpectrumCollector.h"

#include <plugin/ShortFade.h>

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
    last-seen values, so that the value does not echo back.

    Once audio runs (from the first block after construction or prepareToPlay), a crossover that
    moves glides geometrically, at most glideOctavesPerSecond and never in less than the 10 ms of
    a change made before audio runs (a linear ramp): a crossover swept fast in hertz turns the
    phase of the bands below it as fast, which sounds as a click. A band switched on or off fades
    in or out over a few milliseconds, and so does the change between the split and the input
    that passes unchanged with every band on; the crossover keeps running with every band on, so
    that it is ready whenever a band is switched off. Before audio runs, both apply at once. */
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

    /** The host's bypass (Hobrin has no bypass parameter of its own): the input passes, while the
        crossover keeps running on it; once audio runs, the switch is a fade of a few
        milliseconds. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlockBypassed;

    /** The fastest glide of a crossover frequency that a host moves while audio runs. */
    static constexpr double glideOctavesPerSecond = 60.0;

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

    /** One crossover frequency on its way (Hz): the framework's linear 10 ms ramp for a change
        made before audio runs, a geometric glide for one made while it runs. */
    class FrequencyGlide
    {
    public:
        void reset (double sampleRate) noexcept;
        void setCurrentAndTarget (float hz) noexcept;
        void setTarget (float hz, bool running) noexcept;
        bool isMoving() const noexcept { return glideStepsLeft > 0 || linear.isSmoothing(); }
        float getCurrent() const noexcept { return glideStepsLeft > 0 ? (float) glideCurrent : linear.getCurrentValue(); }
        float next() noexcept;

    private:
        juce::LinearSmoothedValue<float> linear;
        double rate = 44100.0;
        double glideCurrent = 0.0, glideRatio = 1.0;
        float glideTarget = 0.0f;
        int glideStepsLeft = 0;
    };

    void processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept;
    /** Splits one chunk in place, fading bands, the pass-through and the bypass as they move. */
    void splitChunk (float* const* channels, int numChannels, int numSamples, const std::array<bool, numBands>& active) noexcept;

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
    std::array<FrequencyGlide, numCrossovers> frequencySmoothers;
    std::array<std::array<float, maxChunk>, numCrossovers> frequencyBuffers {};

    // How much each band is heard, how much of the unchanged input (all bands on) and how much of
    // the bypassed input; per sample of a chunk while they move, with the input kept beside them.
    std::array<harvelin::plugin::ShortFade, numBands> bandHeard;
    harvelin::plugin::ShortFade throughHeard, bypassHeard;
    std::array<std::array<float, maxChunk>, numBands> bandGains {};
    std::array<std::array<float, maxChunk>, FourBandCrossover::maxChannels> inputCopies {};
    std::array<float, maxChunk> inputWeights {};
    bool running = false;
    FourBandCrossover crossover;
    SpectrumCollector spectrum;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HobrinAudioProcessor)
};
} // namespace hobrin
