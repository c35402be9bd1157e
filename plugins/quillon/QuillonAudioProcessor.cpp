/*
 * Puts a tape engine behind a JUCE plug-in. Each block copies the host parameters into the engine
 * and keeps a latency-long delay of the input filled, and a short fade decides whether the
 * engine's output, the delayed input or a mix of both stays in the buffer. Engine and delay belong
 * to the audio callback, so prepareToPlay and readState take the callback lock before they change
 * them. Host sessions and preset files share one pair of state methods, which walk the parameters
 * in table order. prepareToPlay has to run at each new rate, because it sizes the delay to the
 * latency.
 */
#include "QuillonAudioProcessor.h"

#include "QuillonFactoryPresets.h"
#include "ui/QuillonAudioProcessorEditor.h"

#include <plugin/InputCleaning.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <cmath>
#include <cstring>

namespace quillon
{
namespace
{
constexpr size_t valuesSize = numParameters * sizeof (float);
constexpr size_t presetHashesSize = 2 * sizeof (juce::int32);
// The array position is the step that noiseStepFromValue or tapeTypeFromValue returns, and
// hostValueFromText pairs the same position with switchPositions, so reordering names changes what
// a typed name selects.
constexpr const char* hissNames[3] { "High hiss", "Low hiss", "No hiss" };
constexpr const char* tapeNames[3] { "NORMAL", "CHROME", "METAL" };

/** The host's text for a parameter value: the value in its unit ("-6.0 dB", "70 %"), and the
    position names of the two switches. */
juce::String hostValueText (int index, float normalised)
{
    const auto& row = parameterTable[static_cast<size_t> (index)];
    const float v = saneNormalisedValue (index, normalised);
    if (index == noiseIndex)
        return hissNames[noiseStepFromValue (v)];
    if (index == tapeIndex)
        return tapeNames[tapeTypeFromValue (v)];
    const float inUnit = row.convertFrom0to1 (v);
    if (juce::String (row.unit) == "dB")
        return juce::String (inUnit, 1) + " dB";
    // A unit value of 0.7 reads "70 %", and a head tilt of -0.05 reads "-5 %".
    return juce::String (juce::roundToInt (inUnit * 100.0f)) + " %";
}

/** The inverse of hostValueText for typed values: a number in the row's unit (percent for
    "%" rows), or a switch position name. */
float hostValueFromText (int index, const juce::String& text)
{
    const auto& row = parameterTable[static_cast<size_t> (index)];
    const auto trimmed = text.trim();
    if (index == noiseIndex || index == tapeIndex)
    {
        const auto* names = index == noiseIndex ? hissNames : tapeNames;
        for (int position = 0; position < 3; ++position)
            if (trimmed.equalsIgnoreCase (names[position]))
                return switchPositions[position];
    }
    // Switch text that matches no name also lands here and is read as a percentage: "20" on the
    // noise row becomes 0.2, the "No hiss" position. Text without a leading number parses as 0.
    float inUnit = trimmed.getFloatValue();
    if (juce::String (row.unit) == "%")
        inUnit /= 100.0f;
    return saneNormalisedValue (index, row.convertTo0to1 (inUnit));
}

} // namespace

QuillonAudioProcessor::QuillonAudioProcessor()
    : QuillonAudioProcessor (presetProduct().dataFolder())
{
}

QuillonAudioProcessor::QuillonAudioProcessor (const juce::File& dataFolder)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      presets (presetProduct(), dataFolder)
{
    // Gives the engine a rate before the default preset's readState reaches it further down.
    engine.prepare (44100.0f);
    engine.reset();

    for (int index = 0; index < numParameters; ++index)
    {
        const auto& row = parameterTable[static_cast<size_t> (index)];
        auto attributes = juce::AudioParameterFloatAttributes()
                              .withLabel ("")
                              .withStringFromValueFunction ([index] (float value, int) { return hostValueText (index, value); })
                              .withValueFromStringFunction ([index] (const juce::String& text) { return hostValueFromText (index, text); });
        // The range is 0 to 1 for every row, so hosts, saved states and the engine all handle the
        // same normalised numbers, and units appear only in the two text functions. The row name
        // doubles as the parameter ID, so renaming a row detaches existing automation from it.
        auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { row.name, 1 },
                                                                      row.name,
                                                                      juce::NormalisableRange<float> (0.0f, 1.0f),
                                                                      defaultNormalisedValue (index),
                                                                      attributes);
        // addParameter takes ownership, so the plain pointer is stored first; it stays valid for
        // the processor's lifetime. Adding in loop order makes the host's parameter index equal
        // the table index.
        parameters[static_cast<size_t> (index)] = parameter.get();
        addParameter (parameter.release());
    }

    // The default preset. Missing, it leaves the table defaults with the current preset
    // invalid and named after it; unreadable, it leaves the defaults with it selected.
    presets.selectPresetByName (presets.getProduct().factoryFolderName, defaultPresetName);
    const auto current = presets.getCurrentPreset();
    // Selecting a preset does not load its values, so they are read and applied separately. This
    // has to follow the loop above, because readState writes through the parameter pointers.
    if (current.valid)
        if (const auto state = presets.readPresetData (current.categoryIndex, current.presetIndex))
            readState (state->getData(), static_cast<int> (state->getSize()), true);

    // Latency and delay length are set together, so they already agree before the first
    // prepareToPlay: 92 samples at 44100 Hz.
    const int latency = latencyForRate (44100.0);
    for (auto& line : bypassDelay)
        line.assign (static_cast<size_t> (latency), 0.0f);
    setLatencySamples (latency);
}

QuillonAudioProcessor::~QuillonAudioProcessor() = default;

float QuillonAudioProcessor::engineRateFor (double hostRate) noexcept
{
    // A host at 22050 Hz still gets an engine rate of 44100, and the finite test also catches NaN,
    // which the comparison alone would let through.
    if (! std::isfinite (hostRate) || hostRate < 44100.0)
        return 44100.0f;
    return static_cast<float> (hostRate);
}

int QuillonAudioProcessor::latencyForRate (double hostRate) noexcept
{
    // At 44100 Hz the product is 88.2, cut to 88, which gives 92 samples. The engine rate is used
    // rather than the host rate, so the result stays positive for odd rates too.
    return 4 + static_cast<int> (engineRateFor (hostRate) * 0.002f);
}

bool QuillonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    if (input.isDisabled() || output.isDisabled())
        return false;
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return input == output;
}

void QuillonAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const int latency = latencyForRate (sampleRate);
    // The new bypass delay is made here, outside the lock; the old one is freed after it.
    std::array<std::vector<float>, 2> newBypassDelay;
    for (auto& line : newBypassDelay)
        line.assign (static_cast<size_t> (latency), 0.0f);

    {
        // Only the engine's preparation and a pointer swap happen under the lock, so a running
        // callback never sees a half-resized delay line.
        const juce::ScopedLock lock (getCallbackLock());
        engine.prepare (engineRateFor (sampleRate));
        engine.reset();
        std::swap (bypassDelay, newBypassDelay);
        // The new lines may be shorter than the old ones, so a kept index could point past their
        // end.
        bypassDelayIndex = 0;
    }

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

// Called at the start of each block, so the engine works on one set of values for the whole block.
// Gains go over normalised, not in dB; only the two switches are turned into integer steps.
void QuillonAudioProcessor::copyParametersToEngine() noexcept
{
    const auto value = [this] (int index) {
        return saneNormalisedValue (index, parameters[static_cast<size_t> (index)]->getValue());
    };

    engine.inputGain = value (inputGainIndex);
    engine.outputGain = value (outputGainIndex);
    engine.mix = value (mixIndex);
    engine.motorQuality = value (motorQualityIndex);
    engine.headQuality = value (headQualityIndex);
    engine.tapeQuality = value (tapeQualityIndex);
    engine.noiseStep = noiseStepFromValue (value (noiseIndex));
    engine.tapeType = tapeTypeFromValue (value (tapeIndex));
    engine.crossbleed = value (crossbleedIndex);
    // Relies on the four EQ gains sitting next to each other in the parameter table.
    for (int band = 0; band < 4; ++band)
        engine.eqGain[static_cast<size_t> (band)] = value (eqBand1GainIndex + band);
    engine.noiseType = value (noiseTypeIndex);
    engine.noiseLevel = value (noiseLevelIndex);
    engine.headTilt = value (headTiltIndex);
}

void QuillonAudioProcessor::updateTransportState() noexcept
{
    // The play head is asked for here because JUCE only guarantees it during the audio callback.
    // Without one the flag keeps its last value; a play head that gives no position counts as
    // stopped.
    if (auto* hostPlayHead = getPlayHead())
    {
        const auto position = hostPlayHead->getPosition();
        isPlaying.store (position.hasValue() && position->getIsPlaying(), std::memory_order_relaxed);
    }
}

void QuillonAudioProcessor::runBypassDelay (float* const* channels, int numChannels, int numSamples, bool writeOutput) noexcept
{
    const int length = static_cast<int> (bypassDelay[0].size());
    if (length <= 0 || numSamples <= 0)
        return;

    for (int c = 0; c < numChannels; ++c)
    {
        float* const line = bypassDelay[static_cast<size_t> (c)].data();
        float* const samples = channels[c];
        // Each channel starts from the same shared index, which moves on only after the last
        // channel; advancing it inside the loop would shift the right channel against the left.
        int index = bypassDelayIndex;
        for (int i = 0; i < numSamples; ++i)
        {
            // Reading before overwriting gives a delay of exactly one line length. The write
            // happens even when the output is not wanted, so the line holds recent input when
            // bypass begins.
            const float delayed = line[index];
            line[index] = harvelin::plugin::cleanInputSample (samples[i]);
            if (writeOutput)
                samples[i] = delayed;
            index = index + 1 == length ? 0 : index + 1;
        }
    }
    // With a length of 92, an index of 90 and 64 samples the result is 154 % 92 = 62, where the
    // loop above also stopped. The 64-bit sum cannot overflow.
    bypassDelayIndex = static_cast<int> ((bypassDelayIndex + static_cast<juce::int64> (numSamples)) % length);
}

void QuillonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void QuillonAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void QuillonAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    updateTransportState();
    copyParametersToEngine();

    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    const int inputs = juce::jlimit (0, bufferChannels, getTotalNumInputChannels());

    // Channels without a matching input may hold leftover data from the host, so they are silenced
    // even when the block is then skipped.
    for (int channel = inputs; channel < bufferChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (inputs <= 0 || numSamples <= 0)
        return;

    // There are two delay lines and two stack copies, so at most two channels are processed.
    const int channels = juce::jmin (inputs, 2);
    bypassHeard.setLength (harvelin::plugin::shortFadeSamples (engine.getSampleRate()));
    bypassHeard.setOn (bypassed, engine.isRunning());

    if (bypassHeard.isOff())
    {
        // The delay must read the buffer first, since the engine then overwrites the input in
        // place.
        runBypassDelay (buffer.getArrayOfWritePointers(), channels, numSamples, false);
        engine.process (buffer.getArrayOfWritePointers(), channels, numSamples);
        return;
    }

    // The engine hears the input as if it were not bypassed, in chunks through a copy on the
    // stack; the buffer gets the delayed input, and while the bypass fades the two are mixed.
    constexpr int chunkSize = 64;
    float copies[2][chunkSize];
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int length = juce::jmin (chunkSize, numSamples - start);
        float* chunk[2] {};
        for (int c = 0; c < channels; ++c)
        {
            // The input is copied before runBypassDelay replaces it in the buffer. A block of 150
            // samples runs as chunks of 64, 64 and 22.
            std::memcpy (copies[c], buffer.getReadPointer (c, start), sizeof (float) * static_cast<size_t> (length));
            chunk[c] = copies[c];
        }
        engine.process (chunk, channels, length, false);

        for (int c = 0; c < channels; ++c)
            chunk[c] = buffer.getWritePointer (c, start);
        runBypassDelay (chunk, channels, length, true);

        if (bypassHeard.isMoving())
        {
            for (int i = 0; i < length; ++i)
            {
                // The fade advances once per sample frame, outside the channel loop, so both
                // channels get the same mix. At 0.25 the result is three quarters engine and one
                // quarter delayed input.
                const float heard = bypassHeard.next();
                for (int c = 0; c < channels; ++c)
                    chunk[c][i] = copies[c][i] * (1.0f - heard) + chunk[c][i] * heard;
            }
        }
        else if (bypassHeard.isOff()) // faded out within this block
        {
            // The remaining chunks still came through the delay, so the engine's output has to be
            // put back over it. When the bypass is fully on neither branch runs, and the delayed
            // input stays.
            for (int c = 0; c < channels; ++c)
                std::memcpy (chunk[c], copies[c], sizeof (float) * static_cast<size_t> (length));
        }

        for (int c = 0; c < channels; ++c) // the meters show what is heard
            engine.getMeter()[static_cast<size_t> (c)].raiseToPeakOf (chunk[c], length);
    }
}

juce::AudioProcessorEditor* QuillonAudioProcessor::createEditor()
{
    return new QuillonAudioProcessorEditor (*this);
}

juce::int32 QuillonAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                   const juce::AudioChannelSet& mainOutputLayout,
                                                                   bool idForAudioSuite) const
{
    return harvelin::plugin::aaxPluginIdOfLayout (*this, identity::aaxPluginIds, mainInputLayout, mainOutputLayout,
                                                  idForAudioSuite);
}

void QuillonAudioProcessor::setParameter (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return;
    parameters[static_cast<size_t> (parameterIndex)]->setValue (saneNormalisedValue (parameterIndex, newValue));
}

void QuillonAudioProcessor::setParameterNotifyingHost (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= numParameters)
        return;
    parameters[static_cast<size_t> (parameterIndex)]->setValueNotifyingHost (saneNormalisedValue (parameterIndex, newValue));
}

void QuillonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writeState (destData, false);
}

void QuillonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    readState (data, sizeInBytes, false);
}

void QuillonAudioProcessor::writeState (juce::MemoryBlock& dest, bool presetMode)
{
    // The hashes are fetched once, before the writer is made, so the announced size and the bytes
    // written agree even if another thread changes the preset meanwhile.
    const auto hashes = presetMode ? std::nullopt : presets.getCurrentPresetHashes();

    harvelin::plugin::StateBlobWriter writer (dest, valuesSize + (hashes ? presetHashesSize : 0));
    // Values carry no names or indices, so the table order is the file format: moving a row would
    // make old states load into the wrong parameters.
    for (const auto* parameter : parameters)
        writer.writeFloat (parameter->getValue());

    if (hashes)
    {
        writer.writeInt (hashes->categoryNameHash);
        writer.writeInt (hashes->presetNameHash);
    }
}

void QuillonAudioProcessor::readState (const void* data, int size, bool presetMode)
{
    harvelin::plugin::StateBlobReader reader (data, size);

    // Parameter values are the framework's atomics: set (and announced to the host) without
    // any lock held. A value the blob does not reach takes its default; a cut-short one reads as 0.
    for (int index = 0; index < numParameters; ++index)
    {
        // A blob of 8 bytes fills indices 0 and 1 and leaves the other fourteen at their defaults.
        const float value = reader.bytesLeft() > 0 ? reader.readFloat() : defaultNormalisedValue (index);
        parameters[static_cast<size_t> (index)]->setValueNotifyingHost (saneNormalisedValue (index, value));
    }

    if (! presetMode && reader.bytesLeft() > 0)
    {
        const auto categoryHash = reader.readInt();
        const auto presetHash = reader.readInt();
        // Selecting only marks the preset as current, so the values restored above survive even if
        // they were edited after the preset was loaded.
        if (! presets.selectPresetByHashes (categoryHash, presetHash))
            presets.invalidateCurrentPreset();
    }

    {
        // The engine's ramps come to rest at the copies of the last block; the loaded values
        // ramp in over the next one.
        const juce::ScopedLock lock (getCallbackLock());
        // The lock keeps processBlock from running while the ramps are changed.
        engine.updateFromParameters();
    }

    sendChangeMessage();
}
} // namespace quillon
