#include "HobrinAudioProcessor.h"

#include "ui/HobrinAudioProcessorEditor.h"

#include <plugin/InputCleaning.h>
#include <plugin/NormalisedValue.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <algorithm>
#include <cmath>

namespace hobrin
{
namespace
{
constexpr float frequencySpan = 19980.0f; // maximum - minimum of the crossover parameters, Hz
constexpr float lowestFrequency = 20.0f;
constexpr float highestFrequency = 20000.0f;
constexpr float unseen = -1.0f;           // a last-seen value no parameter can hold
constexpr size_t stateSize = 36;
} // namespace

float crossoverFrequencyOf (float normalised) noexcept
{
    const float v = normalised > 0.0f ? std::min (normalised, 1.0f) : 0.0f; // NaN reads as 0
    // The square gives low frequencies more of the range: 0.5 maps to 0.25 * 19980 + 20 = 5015 Hz,
    // not to the middle of the span.
    return v * v * frequencySpan + lowestFrequency;
}

float normalisedCrossoverOf (float frequencyHz) noexcept
{
    // NaN fails the comparison and becomes the lowest frequency, so the square root never sees a
    // negative or NaN argument.
    const float hz = frequencyHz > lowestFrequency ? std::min (frequencyHz, highestFrequency) : lowestFrequency;
    const float estimate = std::sqrt ((hz - lowestFrequency) / frequencySpan);

    // Of the values next to the estimate, take one that maps back to exactly this frequency
    // when there is one, so that a stored state is written back byte for byte.
    // Nearest first: the estimate, then one step below and above, and so on.
    float below = estimate, above = estimate;
    // Four rounds cover the estimate and three float steps to either side. The range tests on the
    // candidates matter because crossoverFrequencyOf clamps its argument, so a value just outside
    // 0..1 could seem to match.
    for (int k = 0; k < 4; ++k)
    {
        if (crossoverFrequencyOf (below) == hz && below >= 0.0f)
            return below;
        if (crossoverFrequencyOf (above) == hz && above <= 1.0f)
            return above;
        below = std::nextafter (below, -1.0f);
        above = std::nextafter (above, 2.0f);
    }
    // No neighbour maps back exactly, so the plain estimate stands and the frequency may differ by
    // rounding.
    return estimate;
}

//==============================================================================
/** A band switch whose default is decided when the instance joins its group: the band matching
    its place there defaults to on. */
class HobrinAudioProcessor::BandParameter : public juce::AudioParameterFloat
{
public:
    explicit BandParameter (const char* parameterName)
        : juce::AudioParameterFloat (juce::ParameterID { parameterName, 1 }, parameterName,
                                     juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f)
    {
    }

    void makeActiveByDefault() noexcept
    {
        defaultValue.store (1.0f);
        // The call goes through the base class because setValue is private in AudioParameterFloat.
        // It changes the value without notifying the host.
        static_cast<juce::AudioProcessorParameter&> (*this).setValue (1.0f);
    }

    float getDefaultValue() const override { return defaultValue.load(); }

private:
    std::atomic<float> defaultValue { 0.0f };
};

//==============================================================================
HobrinAudioProcessor::HobrinAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      pool (AudioProcessorPool::getInstance())
{
    // The marker differs from every value in 0..1, so the first block sees all three crossovers as
    // changed.
    for (auto& value : lastCrossoverValues)
        value.store (unseen);

    // Every parameter exists before the instance joins the pool, since the audio threads of the
    // other members of its row may set its crossovers from then on.
    for (int i = 0; i < numCrossovers; ++i)
    {
        const auto& record = parameterTable[(size_t) i];
        auto parameter = std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { record.name, 1 }, record.name, juce::NormalisableRange<float> (0.0f, 1.0f),
            normalisedCrossoverOf (record.defaultValue));
        // addParameter takes ownership; the raw pointer kept here stays valid as long as the
        // processor does.
        crossoverParameters[(size_t) i] = parameter.get();
        addParameter (parameter.release());
    }
    for (int b = 0; b < numBands; ++b)
    {
        // The band records follow the three crossover records in the table, hence the offset.
        auto parameter = std::make_unique<BandParameter> (parameterTable[(size_t) (numCrossovers + b)].name);
        bandParameters[(size_t) b] = parameter.get();
        addParameter (parameter.release());
    }

    pool.ensureRows (numEditorGroups);
    const int indexInGroup = pool.joinRow (this, 0);
    group.store (0);
    // The place wraps round the four bands: index 4, the fifth member, gets band 1 again. A
    // negative index leaves all bands off.
    if (indexInGroup >= 0)
        bandParameters[(size_t) (indexInGroup % numBands)]->makeActiveByDefault();

    // This comes after the join, which may have replaced the default crossovers by those of the
    // row.
    resetSmoothersToParameters();
}

HobrinAudioProcessor::~HobrinAudioProcessor()
{
    // Waits for any audio thread walking this instance's row, so none touches it afterwards.
    pool.removeProcessor (this, true);
}

//==============================================================================
float HobrinAudioProcessor::crossoverValue (int index) const noexcept
{
    // A NaN from the host reads as 0, as crossoverFrequencyOf reads it.
    return harvelin::plugin::normalisedOr (crossoverParameters[(size_t) index]->get(), 0.0f);
}

void HobrinAudioProcessor::resetSmoothersToParameters() noexcept
{
    for (int i = 0; i < numCrossovers; ++i)
        frequencySmoothers[(size_t) i].setCurrentAndTarget (crossoverFrequencyOf (crossoverValue (i)));
}

//==============================================================================
void HobrinAudioProcessor::FrequencyGlide::reset (double sampleRate) noexcept
{
    rate = sampleRate;
    linear.reset (sampleRate, 0.01);
    glideStepsLeft = 0;
}

void HobrinAudioProcessor::FrequencyGlide::setCurrentAndTarget (float hz) noexcept
{
    linear.setCurrentAndTargetValue (hz);
    glideStepsLeft = 0;
}

void HobrinAudioProcessor::FrequencyGlide::setTarget (float hz, bool running) noexcept
{
    const float heading = glideStepsLeft > 0 ? glideTarget : linear.getTargetValue();
    if (hz == heading)
        return;
    if (! running || ! (hz > 0.0f))
    {
        if (glideStepsLeft > 0)
            setCurrentAndTarget (getCurrent());
        linear.setTargetValue (hz);
        return;
    }

    // From where it is, in equal ratios per sample; the linear ramp waits at the target.
    const double from = getCurrent();
    const double octaves = std::abs (std::log2 ((double) hz / from));
    const int minimumSteps = (int) std::floor (0.01 * rate);
    const int steps = std::max ({ 1, minimumSteps, (int) std::ceil (octaves / glideOctavesPerSecond * rate) });
    glideCurrent = from;
    glideRatio = std::pow ((double) hz / from, 1.0 / steps);
    glideTarget = hz;
    glideStepsLeft = steps;
    linear.setCurrentAndTargetValue (hz);
}

float HobrinAudioProcessor::FrequencyGlide::next() noexcept
{
    if (glideStepsLeft <= 0)
        return linear.getNextValue();
    glideCurrent = --glideStepsLeft == 0 ? (double) glideTarget : glideCurrent * glideRatio;
    return (float) glideCurrent;
}

//==============================================================================
void HobrinAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    // Playback starts afresh: the settings of the first block apply at once.
    running = false;

    if (newSampleRate == sampleRate || ! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
        return;

    sampleRate = newSampleRate;
    crossover.reset();
    crossover.setSampleRate (sampleRate); // designs again at the new rate

    // 10 ms ramps; the smoothers start at the current settings, so that playback never opens
    // with a sweep from the defaults to a restored state.
    for (auto& smoother : frequencySmoothers)
        smoother.reset (sampleRate);
    resetSmoothersToParameters();
}

bool HobrinAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    // Mono to mono and two channels to the same two channels are accepted; a change of layout
    // between input and output is refused.
    return input == output && (input.size() == 1 || input.size() == 2);
}

juce::int32 HobrinAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                  const juce::AudioChannelSet& mainOutputLayout,
                                                                  bool idForAudioSuite) const
{
    return harvelin::plugin::aaxPluginIdOfLayout (*this, identity::aaxPluginIds, mainInputLayout, mainOutputLayout,
                                                  idForAudioSuite);
}

juce::AudioProcessorEditor* HobrinAudioProcessor::createEditor()
{
    return new HobrinAudioProcessorEditor (*this);
}

//==============================================================================
void HobrinAudioProcessor::receiveCrossover (int index, float value) noexcept
{
    // Runs on the changing member's audio thread, or within a join. Recording the value as seen as
    // well keeps this instance from taking it for a change of its own and sending it round again.
    static_cast<juce::AudioProcessorParameter*> (crossoverParameters[(size_t) index])->setValue (value);
    lastCrossoverValues[(size_t) index].store (value);
}

void HobrinAudioProcessor::takeCrossoversOf (const HobrinAudioProcessor& other) noexcept
{
    for (int i = 0; i < numCrossovers; ++i)
        receiveCrossover (i, other.crossoverValue (i));
}

void HobrinAudioProcessor::propagateCrossovers() noexcept
{
    bool changed = false;
    // This comparison needs no lock, so a block without changes never touches the pool.
    for (int i = 0; i < numCrossovers; ++i)
        changed = changed || crossoverValue (i) != lastCrossoverValues[(size_t) i].load();
    if (! changed)
        return;

    // When the rows are busy (another member propagating, or the message thread changing
    // them), the values stay unseen and the next block tries again.
    pool.tryVisitRowOf (this, [this] (const AudioProcessorPool::Row& row)
    {
        // The values are compared again under the row lock, since another member may have
        // delivered new ones after the first check. Both stores then happen in the same visit, so
        // one change is sent once.
        for (int i = 0; i < numCrossovers; ++i)
        {
            const float v = crossoverValue (i);
            if (v == lastCrossoverValues[(size_t) i].load())
                continue;
            lastCrossoverValues[(size_t) i].store (v);
            for (auto* member : row)
                if (member != this)
                    member->receiveCrossover (i, v);
        }
    });
}

void HobrinAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void HobrinAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void HobrinAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const int numInputs = std::min (getTotalNumInputChannels(), numChannels);

    bool nowPlaying = false;
    if (auto* head = getPlayHead())
        if (auto position = head->getPosition())
            nowPlaying = position->getIsPlaying();
    playing.store (nowPlaying);

    if (numSamples > 0)
        for (int ch = numInputs; ch < numChannels; ++ch)
            buffer.clear (ch, 0, numSamples);

    propagateCrossovers();
    for (int i = 0; i < numCrossovers; ++i)
        frequencySmoothers[(size_t) i].setTarget (crossoverFrequencyOf (crossoverValue (i)), running);

    if (numSamples <= 0)
        return;

    // The cleaned input is what every band sees, and what passes with every band on.
    for (int ch = 0; ch < numInputs; ++ch)
        harvelin::plugin::cleanInputSamples (buffer.getWritePointer (ch), numSamples);

    if (numInputs > 0)
        spectrum.push (buffer.getReadPointer (0), buffer.getReadPointer (numInputs > 1 ? 1 : 0), numSamples);

    std::array<bool, numBands> active {};
    bool allActive = true;
    const int fadeLength = harvelin::plugin::shortFadeSamples (sampleRate > 0.0 ? sampleRate : 44100.0);
    for (int b = 0; b < numBands; ++b)
    {
        active[(size_t) b] = isBandActive (b);
        allActive = allActive && active[(size_t) b];
        bandHeard[(size_t) b].setLength (fadeLength);
        bandHeard[(size_t) b].setOn (active[(size_t) b], running);
    }
    throughHeard.setLength (fadeLength);
    throughHeard.setOn (allActive, running);
    bypassHeard.setLength (fadeLength);
    bypassHeard.setOn (bypassed, running);
    const int channelsToSplit = std::min (numInputs, FourBandCrossover::maxChannels);

    for (int start = 0; start < numSamples; start += maxChunk)
    {
        const int n = std::min (maxChunk, numSamples - start);

        for (int i = 0; i < numCrossovers; ++i)
        {
            auto& smoother = frequencySmoothers[(size_t) i];
            auto* frequencies = frequencyBuffers[(size_t) i].data();
            if (smoother.isMoving())
                for (int s = 0; s < n; ++s)
                    frequencies[s] = smoother.next();
            else
                std::fill (frequencies, frequencies + n, smoother.getCurrent());
        }

        if (channelsToSplit == 0)
            continue;

        float* channels[FourBandCrossover::maxChannels] = {};
        for (int c = 0; c < channelsToSplit; ++c)
            channels[c] = buffer.getWritePointer (c) + start;
        splitChunk (channels, channelsToSplit, n, active);
    }

    running = true;
}

void HobrinAudioProcessor::splitChunk (float* const* channels, int numChannels, int n,
                                       const std::array<bool, numBands>& active) noexcept
{
    const float* f1 = frequencyBuffers[0].data();
    const float* f2 = frequencyBuffers[1].data();
    const float* f3 = frequencyBuffers[2].data();

    bool moving = throughHeard.isMoving() || bypassHeard.isMoving();
    for (const auto& fade : bandHeard)
        moving = moving || fade.isMoving();

    float* copies[FourBandCrossover::maxChannels] = {};
    for (int c = 0; c < numChannels; ++c)
        copies[c] = inputCopies[(size_t) c].data();

    if (! moving)
    {
        // With every band on, or bypassed, the input passes unchanged; the crossover runs beside
        // it, so that it is ready to be heard.
        if (throughHeard.isFullyOn() || bypassHeard.isFullyOn())
            crossover.process (channels, copies, numChannels, f1, f2, f3, n, active);
        else
            crossover.process (channels, channels, numChannels, f1, f2, f3, n, active);
        return;
    }

    // Fading: each band at its own gain, and the unchanged input mixed in as far as the
    // pass-through and the bypass let it through.
    for (int c = 0; c < numChannels; ++c)
        std::copy (channels[c], channels[c] + n, copies[c]);
    for (int i = 0; i < n; ++i)
    {
        for (size_t b = 0; b < numBands; ++b)
            bandGains[b][(size_t) i] = bandHeard[b].next();
        const float split = (1.0f - throughHeard.next()) * (1.0f - bypassHeard.next());
        inputWeights[(size_t) i] = 1.0f - split;
    }

    const std::array<const float*, numBands> gains { bandGains[0].data(), bandGains[1].data(), bandGains[2].data(),
                                                     bandGains[3].data() };
    crossover.process (copies, channels, numChannels, f1, f2, f3, n, gains);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < n; ++i)
        {
            const float w = inputWeights[(size_t) i];
            channels[c][i] = channels[c][i] * (1.0f - w) + copies[c][i] * w;
        }
}

//==============================================================================
void HobrinAudioProcessor::setGroup (int row)
{
    if (row < 0 || row >= maxGroups)
        return;

    const std::lock_guard<std::mutex> lock (groupChangeMutex);
    // The pool is asked as well as the stored number, so an instance that is not in its row joins
    // again even when the number matches.
    if (row == group.load() && pool.findRow (this) == row)
        return;

    // The instance leaves its old row before entering the new one, waiting for audio threads that
    // are still walking the row.
    pool.removeProcessor (this, true);
    pool.ensureRows (row + 1);
    const int indexInGroup = pool.joinRow (this, row); // copies the row's crossovers first
    group.store (row);

    // The copied crossovers, told to the host outside the pool's locks.
    if (indexInGroup > 0)
        for (auto* parameter : crossoverParameters)
            parameter->setValueNotifyingHost (parameter->get());
}

void HobrinAudioProcessor::copyCrossoversFrom (HobrinAudioProcessor* other)
{
    if (other == nullptr || other == this)
        return;
    // The last-seen values are left alone, so the next block finds the difference and passes the
    // new crossovers on to the group.
    for (int i = 0; i < numCrossovers; ++i)
        crossoverParameters[(size_t) i]->setValueNotifyingHost (other->crossoverValue (i));
}

void HobrinAudioProcessor::setZoom (float newZoom) noexcept
{
    // NaN is caught first because clamping would not reliably remove it; infinity ends up at 1.5
    // or 1.
    zoom.store (std::isnan (newZoom) ? 1.0f : juce::jlimit (1.0f, 1.5f, newZoom));
}

float HobrinAudioProcessor::getCrossoverFrequency (int index) const noexcept
{
    return index >= 0 && index < numCrossovers ? crossoverFrequencyOf (crossoverValue (index)) : 0.0f;
}

bool HobrinAudioProcessor::isBandActive (int band) const noexcept
{
    // The range test comes first, so a bad index reads as inactive without touching the array.
    return band >= 0 && band < numBands && bandParameters[(size_t) band]->get() >= 0.5f;
}

bool HobrinAudioProcessor::areAllBandsActive() const noexcept
{
    for (int b = 0; b < numBands; ++b)
        if (! isBandActive (b))
            return false;
    return true;
}

//==============================================================================
// State: 36 bytes, little-endian: int32 group; float32 crossovers 1 to 3 in Hz; float32 band
// switches 1 to 4 (normalised); float32 zoom.

void HobrinAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    harvelin::plugin::StateBlobWriter writer (destData, stateSize);
    writer.writeInt (group.load());
    for (int i = 0; i < numCrossovers; ++i)
        writer.writeFloat (getCrossoverFrequency (i));
    for (auto* band : bandParameters)
        writer.writeFloat (band->get());
    writer.writeFloat (zoom.load());
}

void HobrinAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // A word cut short by the end of the blob is missing: its field stays as it is. So does a
    // field whose value is not finite.
    harvelin::plugin::StateBlobReader reader (data, sizeInBytes);
    if (reader.hasWord())
    {
        const auto storedGroup = reader.readInt();
        setGroup (storedGroup >= 0 && storedGroup < numEditorGroups ? storedGroup : 0);
    }

    for (int i = 0; i < numCrossovers && reader.hasWord(); ++i)
        if (const float hz = reader.readFloat(); std::isfinite (hz))
            crossoverParameters[(size_t) i]->setValueNotifyingHost (normalisedCrossoverOf (hz));

    for (int b = 0; b < numBands && reader.hasWord(); ++b)
        if (const float value = reader.readFloat(); std::isfinite (value))
            bandParameters[(size_t) b]->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));

    if (reader.hasWord())
        setZoom (reader.readFloat());

    static_assert (stateSize == 36, "the state layout above is 36 bytes");
}
} // namespace hobrin
