/*
 * Runs mono or stereo audio through an input gain, the crusher, the reducer and an output gain,
 * blends the result with the dry signal, and saves and restores the settings. The host parameters
 * hold those settings: updateParameters turns them into ramp targets at the start of a block, and
 * processAudio then steps the ramps sample by sample. readState works from the other end, setting
 * the parameters first and then, under the callback lock, the targets, which it snaps to. The
 * output's peaks reach the reader through meter and readMeters.
 */
#include "SarvoAudioProcessor.h"

#include "SarvoFactoryPresets.h"
#include "ui/SarvoAudioProcessorEditor.h"

#include <dsp/VecMath.h>
#include <plugin/InputCleaning.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>
#include <sarvo_artwork.h>

#include <cmath>

namespace sarvo
{
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

namespace
{
// Decibels times this factor are the natural logarithm of the gain, so one exp gives the gain
// itself: 6 dB becomes 0.691, and exp of that is 1.995.
constexpr float decibelsToNepers = 0.115129255f; // ln(10) / 20


/** Lanes that are infinite or NaN, as a bit mask (bit i for lane i). */
inline int nonFiniteLanes (Vec4 v) noexcept
{
    const __m128 difference = _mm_sub_ps (v.v, v.v); // 0 for finite lanes, NaN otherwise
    // A NaN is unordered even against itself, so the comparison sets exactly the lanes whose
    // difference is NaN.
    return _mm_movemask_ps (_mm_cmpunord_ps (difference, difference));
}

// A gain of 0 gives minus infinity, which readMeters passes on as it is.
inline float decibelsOf (float gain) noexcept { return 20.0f * std::log10 (gain); }
} // namespace

SarvoAudioProcessor::SarvoAudioProcessor()
    : SarvoAudioProcessor (presetProduct().dataFolder())
{
}

SarvoAudioProcessor::SarvoAudioProcessor (const juce::File& presetDataFolder)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      presets (presetProduct(), presetDataFolder)
{
    // Parameters are added in index order, so an index means the same in parameterTable, in
    // parameters and in the host's list.
    for (int index = 0; index < numParameters; ++index)
    {
        const auto& row = parameterTable[(size_t) index];
        auto attributes = juce::AudioParameterFloatAttributes()
                              .withStringFromValueFunction ([index] (float value, int) { return hostParameterText (index, value); })
                              .withValueFromStringFunction ([index] (const juce::String& text) { return parseHostParameterText (index, text); });

        auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { parameterIdentifier (index), 1 },
                                                                      row.name,
                                                                      juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                      defaultNormalisedValue (index),
                                                                      attributes);
        // addParameter hands the object to the base class, which keeps it for the processor's
        // lifetime. The plain pointer is stored before release and stays valid as long.
        parameters[(size_t) index] = parameter.get();
        addParameter (parameter.release());
    }

    // This has to follow the loop, because readState writes through every pointer in parameters.
    applyDefaultPreset();
}

SarvoAudioProcessor::~SarvoAudioProcessor() = default;

// Tries the preset named Default first; when it can't be selected or its data can't be read, the
// embedded state takes its place, so construction doesn't depend on the preset folder.
void SarvoAudioProcessor::applyDefaultPreset()
{
    if (presets.selectPresetByName ("General", "Default"))
    {
        const auto current = presets.getCurrentPreset();
        if (const auto data = presets.readPresetData (current.categoryIndex, current.presetIndex))
        {
            readState (data->getData(), static_cast<int> (data->getSize()), true);
            return;
        }
    }

    // The built-in default state: the Default preset's state as embedded in the resource table,
    // written at build time from the factory preset table.
    int size = 0;
    const char* builtIn = resources::getNamedResource (builtInDefaultStateResource, size);
    readState (builtIn, builtIn != nullptr ? size : 0, true);
}

bool SarvoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.inputBuses.isEmpty())
        return false;
    const auto input = layouts.getMainInputChannelSet();
    // Input and output must match, so mono to stereo is refused as well as stereo to mono.
    if (input != layouts.getMainOutputChannelSet())
        return false;
    return input.size() == 1 || input.size() == 2;
}

juce::int32 SarvoAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                 const juce::AudioChannelSet& mainOutputLayout,
                                                                 bool idForAudioSuite) const
{
    return harvelin::plugin::aaxPluginIdOfLayout (*this, identity::aaxPluginIds, mainInputLayout, mainOutputLayout,
                                                  idForAudioSuite);
}

// Reads each parameter once, so the whole of a block's setup works from one set of numbers even if
// the host moves a parameter meanwhile.
std::array<float, numParameters> SarvoAudioProcessor::currentValues() const noexcept
{
    std::array<float, numParameters> values {};
    for (int index = 0; index < numParameters; ++index)
        values[(size_t) index] = saneNormalisedValue (index, parameters[(size_t) index]->get());
    return values;
}

float SarvoAudioProcessor::getLinkedValue (int index) const
{
    if (index < 0 || index >= numParameters)
        return 0.0f;

    const auto values = currentValues();
    const auto linked = computeLinkedValues (values);
    // Four values come out of computeLinkedValues, which sees all the parameters together; the
    // others are returned as they stand.
    switch (index)
    {
        case bitDepthIndex:   return linked.depth;
        case saturationIndex: return linked.saturation;
        case sampleRateIndex: return linked.rateFactor;
        case jitterIndex:     return linked.jitter;
        default:              return values[(size_t) index];
    }
}

void SarvoAudioProcessor::updateParameters (int n) noexcept
{
    const auto p = currentValues();
    const auto linked = computeLinkedValues (p);

    // The range 0 to 1 maps to -24 to +24 dB: 0.5 is 0 dB and 0.75 is +12 dB.
    inputGainDb.setTarget (p[inputGainIndex] * 48.0f - 24.0f, n);
    outputGainDb.setTarget (p[outputGainIndex] * 48.0f - 24.0f, n);
    power.setTarget (p[powerIndex], n);
    mix.setTarget (p[mixIndex], n);

    crusher.setExponent (crusherExponentFromSaturation (linked.saturation), n);
    crusher.setDepth (linked.depth, n);

    reducer.setJitter (linked.jitter);
    // The reduced rate is capped at the host's own rate.
    reducer.setRate (std::min (reducer.getHostRate(), reducedRateFromFactor (linked.rateFactor)), n);

    // Three-position filter switches; the comparisons are in double precision, so the float
    // nearest 0.66 (just above it) counts as the top position.
    const double pre = p[preFilterIndex];
    // Below 0.33 only the mix changes, and the Q keeps its last value while the filter leaves the
    // signal. A value of 0.5 selects a Q of 0.707.
    if (pre < 0.33)
    {
        reducer.setPreMix (0.0f, n);
    }
    else
    {
        reducer.setPreQ (pre > 0.66 ? 3.0f : 0.707f, n);
        reducer.setPreMix (1.0f, n);
    }

    const double post = p[postFilterIndex];
    if (post < 0.33)
    {
        reducer.setPostMix (0.0f, n);
    }
    else
    {
        reducer.setPostQ (post > 0.66 ? 2.5f : 0.5f, n);
        reducer.setPostMix (1.0f, n);
    }
}

// Ends the ramps at their targets, so new targets have to be set before the call.
void SarvoAudioProcessor::snapRamps() noexcept
{
    inputGainDb.snap();
    outputGainDb.snap();
    mix.snap();
    power.snap();
    crusher.snap();
    reducer.snap();
}

void SarvoAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // readState takes the same lock around its own update, so the two can't change the ramps and
    // the reducer at once.
    const juce::ScopedLock lock (getCallbackLock());
    reducer.prepare (sampleRate);
    snapRamps();
    bypassHeard.setLength (harvelin::plugin::shortFadeSamples (sampleRate));
    // The flag stays false until a block with audio has called setOn, which can so tell the first
    // block after a prepare from later ones.
    running = false;
}

void SarvoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void SarvoAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void SarvoAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    if (numSamples <= 0 || bufferChannels <= 0)
        return;

    // Channels 0 and 1 (where the host gives inputs) are processed; every output channel beyond
    // the inputs is cleared.
    const int numInputs = juce::jmin (getTotalNumInputChannels(), bufferChannels, 2);
    // An output without an input may hold leftover samples, so it is cleared before the early
    // return below.
    for (int channel = juce::jmax (numInputs, 0); channel < bufferChannels; ++channel)
        buffer.clear (channel, 0, numSamples);
    if (numInputs <= 0)
        return;

    // The block's length is passed as the ramp length, so that a parameter change is spread over
    // the block.
    updateParameters (numSamples);
    bypassHeard.setOn (bypassed, running);
    running = true;

    float* left = buffer.getWritePointer (0);
    float* right = numInputs > 1 ? buffer.getWritePointer (1) : nullptr;

    // With gains, Power and mix at rest, the two gain factors are the same for every sample.
    const bool gainsMove = power.isMoving() || inputGainDb.isMoving() || outputGainDb.isMoving();
    // Power scales the decibels, not the gain: at 0.5 a setting of +12 dB acts as +6 dB, and at 0
    // both gains are 1.
    Vec4 gains = VecMath::exp (VecMath::make (inputGainDb.target * power.target,
                                              outputGainDb.target * power.target, 0.0f, 0.0f)
                               * decibelsToNepers);
    Vec4 peak = VecMath::zero();

    for (int i = 0; i < numSamples; ++i)
    {
        // Every ramp is stepped once a sample, even when its value goes unused, so they all keep
        // pace with the block.
        const float powerNow = power.getNextValue();
        const float inputDb = inputGainDb.getNextValue();
        const float outputDb = outputGainDb.getNextValue();
        const float mixNow = mix.getNextValue();

        if (gainsMove)
            gains = VecMath::exp (VecMath::make (inputDb * powerNow, outputDb * powerNow, 0.0f, 0.0f) * decibelsToNepers);

        // Left and right share one vector, in lanes 0 and 1, and go through the effect together;
        // in mono lane 1 is fed 0.
        const Vec4 dry = VecMath::make (harvelin::plugin::cleanInputSample (left[i]),
                                        right != nullptr ? harvelin::plugin::cleanInputSample (right[i]) : 0.0f, 0.0f, 0.0f);

        Vec4 wet = dry * gains.get (0);
        wet = crusher.process (wet);
        wet = reducer.process (wet);
        wet = wet * gains.get (1);

        // A runaway (an input so large that the gain overflows it) never reaches the output nor
        // stays in the filters.
        if (nonFiniteLanes (wet) != 0)
        {
            // One bad lane drops the wet sample of both channels, because the reducer's state is
            // cleared as a whole. The output is then dry * (1 - m).
            wet = VecMath::zero();
            reducer.clearState();
        }

        // The host's bypass takes the effect's share away.
        const float m = bypassHeard.isOff() ? mixNow * powerNow : mixNow * powerNow * (1.0f - bypassHeard.next());
        const Vec4 out = dry * (1.0f - m) + wet * m;
        peak = VecMath::max (peak, VecMath::abs (out));

        left[i] = out.get (0);
        if (right != nullptr)
            right[i] = out.get (1);
    }

    // The meters get the block's highest output peak after the mix, once a block and not once a
    // sample.
    meter[0].raise (peak.get (0));
    meter[1].raise (peak.get (1));
}

void SarvoAudioProcessor::readMeters (std::array<float, 2>& levelsDb, int& channels)
{
    levelsDb = { decibelsOf (meter[0].read()), decibelsOf (meter[1].read()) };
    channels = getTotalNumOutputChannels();
    // With a single output the second lane carries no channel of its own, so the left reading is
    // shown for both.
    if (channels < 2)
        levelsDb[1] = levelsDb[0];
}

juce::AudioProcessorEditor* SarvoAudioProcessor::createEditor()
{
    return new SarvoAudioProcessorEditor (*this);
}

void SarvoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writeState (destData, false);
}

void SarvoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    readState (data, sizeInBytes, false);
}

void SarvoAudioProcessor::writeState (juce::MemoryBlock& dest, bool presetMode)
{
    const auto values = currentValues();
    // Only host state names the current preset; the size is chosen from the same result, so it
    // matches what is written below.
    const auto hashes = presetMode ? std::nullopt : presets.getCurrentPresetHashes();
    const int size = presetMode ? presetStateSize : (hashes ? hostStateSizeWithPreset : hostStateSizeWithoutPreset);

    harvelin::plugin::StateBlobWriter writer (dest, static_cast<size_t> (size));
    for (int index = 0; index < numParameters; ++index)
    {
        float value = values[(size_t) index];
        // Preset state stores these two on a curve that readState undoes: a bit depth of 0.5 is
        // written as 0.25, and a sample rate of 0.5 as 0.03125. Host state stores them unchanged,
        // so a blob must be read in the mode it was written in.
        if (presetMode && index == bitDepthIndex)
            value = value * value;
        else if (presetMode && index == sampleRateIndex)
            value = value * value * value * value * value;
        writer.writeFloat (value);
    }

    if (presetMode)
        return;

    // readState skips these three words, so they must stay for the hashes to be found behind them.
    for (int word = 0; word < 3; ++word)
        writer.writeInt (0);

    if (hashes)
    {
        writer.writeInt (hashes->categoryNameHash);
        writer.writeInt (hashes->presetNameHash);
    }
}

// Accepts a blob of any length: each value is made finite and brought into 0 to 1 before a
// parameter sees it.
void SarvoAudioProcessor::readState (const void* data, int size, bool presetMode)
{
    harvelin::plugin::StateBlobReader reader (data, size);

    std::array<float, numParameters> values {};
    for (int index = 0; index < numParameters; ++index)
    {
        // Missing values are 0 (not the default).
        float value = reader.bytesLeft() > 0 ? reader.readFloat() : 0.0f;

        // NaN has to be caught before the clamp, since its comparisons are false and jlimit would
        // let it through.
        if (! std::isfinite (value))
        {
            value = defaultNormalisedValue (index);
        }
        else
        {
            // Clamped first, so that the roots below never see a negative value.
            value = juce::jlimit (0.0f, 1.0f, value);
            // The roots reverse writeState's powers: 0.25 gives back 0.5 for the bit depth, and
            // 0.03125 gives 0.5 for the sample rate.
            if (presetMode && index == bitDepthIndex)
                value = std::sqrt (value);
            else if (presetMode && index == sampleRateIndex)
                value = static_cast<float> (std::pow (static_cast<double> (value), 0.2));
        }
        values[(size_t) index] = value;
    }

    // Parameter values are the framework's atomics; the host hears of each change here, with no
    // lock held.
    for (int index = 0; index < numParameters; ++index)
        parameters[(size_t) index]->setValueNotifyingHost (values[(size_t) index]);

    // Three reserved words, then (host state only) the names of the preset that was current.
    for (int word = 0; word < 3 && reader.bytesLeft() > 0; ++word)
        reader.readWord();

    // Eight bytes are the two hashes. A host state without them leaves the preset selection as it
    // was.
    if (! presetMode && reader.bytesLeft() >= 8)
    {
        const auto categoryHash = reader.readInt();
        const auto presetHash = reader.readInt();
        // The values come from the blob whether or not the preset is found; a failed search only
        // means that no preset counts as current.
        if (! presets.selectPresetByHashes (categoryHash, presetHash))
            presets.invalidateCurrentPreset();
    }

    {
        // The loaded state takes effect at once, without a ramp; filter states and the held
        // frame stay as they are.
        const juce::ScopedLock lock (getCallbackLock());
        // The ramp length of 1 has no effect on the outcome, as snapRamps jumps to the targets
        // straight away.
        updateParameters (1);
        snapRamps();
    }

    // The message is posted after the lock is released, and JUCE delivers it later on the message
    // thread.
    sendChangeMessage();
}
} // namespace sarvo
