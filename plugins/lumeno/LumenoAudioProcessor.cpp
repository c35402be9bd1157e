#include "LumenoAudioProcessor.h"

#include "LumenoFactoryPresets.h"
#include "ui/LumenoAudioProcessorEditor.h"
#include <plugin/InputCleaning.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <cmath>

#include <emmintrin.h>

namespace lumeno
{
using harvelin::dsp::ParameterDefinition;
using harvelin::dsp::ParameterKind;

namespace
{
using BlobReader = harvelin::plugin::StateBlobReader;

/** The remap pair of a row, as the framework's range calls it. */
juce::NormalisableRange<float>::ValueRemapFunction squareFrom0To1()
{
    return [] (float start, float end, float n) { return start + (end - start) * (n * n); };
}

juce::NormalisableRange<float>::ValueRemapFunction squareTo0To1()
{
    return [] (float start, float end, float r) { return std::sqrt (juce::jlimit (0.0f, 1.0f, (r - start) / (end - start))); };
}

juce::NormalisableRange<float>::ValueRemapFunction cubeFrom0To1()
{
    return [] (float start, float end, float n) { return n > 0.0f ? start + (end - start) * std::cbrt (n) : start; };
}

juce::NormalisableRange<float>::ValueRemapFunction cubeTo0To1()
{
    return [] (float start, float end, float r)
    {
        const float p = juce::jlimit (0.0f, 1.0f, (r - start) / (end - start));
        return p * p * p;
    };
}

constexpr float stateFloorConversionCutoff = 1.0e-5f;

} // namespace

//==================================================================================================
std::unique_ptr<juce::RangedAudioParameter> LumenoAudioProcessor::createParameter (
    const ParameterDefinition& row,
    juce::NormalisableRange<float>::ValueRemapFunction from0To1,
    juce::NormalisableRange<float>::ValueRemapFunction to0To1)
{
    const int index = row.index;
    const juce::ParameterID id { parameterIdentifier (index), 1 };

    switch (row.kind)
    {
        case ParameterKind::continuous:
        {
            auto range = (from0To1 != nullptr && to0To1 != nullptr)
                             ? juce::NormalisableRange<float> (row.min.asFloat, row.max.asFloat, std::move (from0To1), std::move (to0To1), nullptr)
                             : juce::NormalisableRange<float> (row.min.asFloat, row.max.asFloat);
            auto attributes = juce::AudioParameterFloatAttributes()
                                  .withStringFromValueFunction ([index] (float value, int) { return formatRealValue (index, value); })
                                  .withValueFromStringFunction ([index] (const juce::String& text) { return realValueFromText (index, text); });
            return std::make_unique<juce::AudioParameterFloat> (id, row.name, std::move (range), row.defaultValue.asFloat, attributes);
        }
        case ParameterKind::stepped:
            return std::make_unique<juce::AudioParameterInt> (id, row.name, row.min.asInt, row.max.asInt, row.defaultValue.asInt);
        case ParameterKind::onOff:
        {
            auto attributes = juce::AudioParameterBoolAttributes()
                                  .withStringFromValueFunction ([] (bool on, int) { return juce::String (on ? "On" : "Off"); });
            return std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue.asInt != 0, attributes);
        }
        case ParameterKind::choice:
        {
            juce::StringArray names;
            for (int i = 0; row.choices != nullptr && i <= row.max.asInt - row.min.asInt; ++i)
                names.add (row.choices[i]);
            return std::make_unique<juce::AudioParameterChoice> (id, row.name, names, row.defaultValue.asInt);
        }
        default:
            return nullptr;
    }
}

LumenoAudioProcessor::LumenoAudioProcessor()
    : LumenoAudioProcessor (presetProduct().dataFolder())
{
}

LumenoAudioProcessor::LumenoAudioProcessor (const juce::File& presetDataFolder)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      presets (presetProduct(), presetDataFolder)
{
    for (int index = 0; index < numParameters; ++index)
    {
        const auto& row = parameterTable[(size_t) index];
        juce::NormalisableRange<float>::ValueRemapFunction from0To1, to0To1;
        switch (rangeMappingOf (index))
        {
            case RangeMapping::square: from0To1 = squareFrom0To1(); to0To1 = squareTo0To1(); break;
            case RangeMapping::cube:   from0To1 = cubeFrom0To1(); to0To1 = cubeTo0To1(); break;
            case RangeMapping::linear: break;
        }

        auto parameter = createParameter (row, std::move (from0To1), std::move (to0To1));
        parameters[(size_t) index] = parameter.get();
        floatParameters[(size_t) index] = dynamic_cast<juce::AudioParameterFloat*> (parameter.get());
        if (parameter != nullptr)
            addParameter (parameter.release());
    }

    // The smoothers start at rest at the defaults in the units the chain uses; Trig Floor's
    // holds the threshold in dB ((1 - floor) x -80, so -80 dB at the default 0).
    for (int index = 0; index < numParameters; ++index)
    {
        const auto& row = parameterTable[(size_t) index];
        if (row.kind != ParameterKind::continuous)
            continue;
        const float value = row.defaultValue.asFloat;
        engine.setValue (index, index == trigFloorIndex ? (1.0f - value) * -80.0f : value);
    }

    // Selected, not loaded: the parameters keep their table defaults.
    presets.selectPresetByName ("General", "Default");
}

LumenoAudioProcessor::~LumenoAudioProcessor() = default;

//==================================================================================================
float LumenoAudioProcessor::getParameterRealValue (int index) const
{
    if (index < 0 || index >= numParameters || parameters[(size_t) index] == nullptr)
        return 0.0f;

    const auto& row = parameterTable[(size_t) index];
    auto* parameter = parameters[(size_t) index];
    if (auto* floatParameter = floatParameters[(size_t) index])
        return floatParameter->get();
    if (row.kind == ParameterKind::onOff)
        return parameter->getValue() >= 0.5f ? 1.0f : 0.0f;
    const float lo = static_cast<float> (row.min.asInt);
    return lo + (static_cast<float> (row.max.asInt) - lo) * parameter->getValue();
}

void LumenoAudioProcessor::updateParameters() noexcept
{
    const int rampLength = static_cast<int> (sampleRate.load (std::memory_order_relaxed) * 0.006);
    for (int index = 0; index < numParameters; ++index)
    {
        if (parameterTable[(size_t) index].kind != ParameterKind::continuous)
            continue;
        float v = getParameterRealValue (index);
        // A host that hands over a non-finite value never reaches the filters with it.
        if (! std::isfinite (v))
            v = parameterTable[(size_t) index].defaultValue.asFloat;
        if (index == trigFloorIndex)
            v = (1.0f - v) * -80.0f;
        engine.setTarget (index, v, rampLength);
    }
}

bool LumenoAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    if (input == juce::AudioChannelSet::mono())
        return output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo();
    return input == juce::AudioChannelSet::stereo() && output == juce::AudioChannelSet::stereo();
}

void LumenoAudioProcessor::prepareToPlay (double hostSampleRate, int)
{
    // Rates below 44.1 kHz (and nonsense) are processed at 44.1 kHz.
    const double rate = hostSampleRate > minimumProcessingRate ? hostSampleRate : minimumProcessingRate;

    const juce::ScopedLock lock (getCallbackLock());
    sampleRate.store (rate);

    // As in every block, a non-finite value a host handed over counts as the row's default.
    const auto realValue = [this] (int index)
    {
        const float v = getParameterRealValue (index);
        return std::isfinite (v) ? v : parameterTable[(size_t) index].defaultValue.asFloat;
    };

    engine.prepare (rate, realValue (oscillatorAttackIndex), realValue (oscillatorReleaseIndex), realValue (oscillatorFrequencyIndex));
    soloHeard.setLength (harvelin::plugin::shortFadeSamples (rate));
    running = false;

    fifo.reset (juce::jmin (static_cast<int> (rate * 0.023219954648526078), UIBlockFifo::maxBlockLength));
}

void LumenoAudioProcessor::passThrough (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs, int numSamples) noexcept
{
    if (numInputs == 1 && numOutputs >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
}

void LumenoAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    if (numSamples <= 0 || bufferChannels <= 0)
        return;

    const int numInputs = juce::jmin (getTotalNumInputChannels(), bufferChannels);
    const int numOutputs = juce::jmin (getTotalNumOutputChannels(), bufferChannels);

    for (int channel = juce::jmax (numInputs, 0); channel < bufferChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    // Non-finite input samples become 0 before anything reads them.
    for (int channel = 0; channel < numInputs; ++channel)
        harvelin::plugin::cleanInputSamples (buffer.getWritePointer (channel), numSamples);

    const double rate = sampleRate.load (std::memory_order_relaxed);
    if (rate <= 0.0)
    {
        // Not prepared yet: nothing is designed, so the input passes unchanged.
        passThrough (buffer, numInputs, numOutputs, numSamples);
        return;
    }
    if (numOutputs <= 0)
        return;

    float* const left = buffer.getWritePointer (0);
    float* const right = bufferChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    // The spectrum display sees the input, before any output is written.
    pushDisplayInput (left, right, numInputs, numSamples, fifo.getBlockLength());

    updateParameters();
    soloHeard.setOn (parameters[trigSoloIndex]->getValue() >= 0.5f, running);
    running = true;
    const bool solo = soloHeard.isOn();

    // Without an input channel the chain hears the cleared first channel: silence.
    const auto levels = engine.process (left, right, juce::jmax (numInputs, 1), juce::jmin (numOutputs, 2), numSamples, solo,
                                        soloHeard.isMoving() ? &soloHeard : nullptr);
    inputPeak.raise (levels.input);
    triggerPeak.raise (levels.trigger);
    oscillatorPeak.raise (levels.oscillator);
    scopePeak.raise (levels.oscillator);
    noisePeak.raise (levels.noise);
    outputPowerPeak.raise (levels.outputPower);
}

void LumenoAudioProcessor::pushDisplayInput (const float* left, const float* right, int numInputs, int numSamples, int fifoBlockLength) noexcept
{
    // The mean of the first two input channels (or the only one), times 2.5.
    constexpr int chunkLength = 64;
    float display[chunkLength];
    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int n = juce::jmin (chunkLength, numSamples - start);
        if (numInputs >= 2)
            for (int j = 0; j < n; ++j)
                display[j] = (left[start + j] + right[start + j]) * 0.5f * 2.5f;
        else
            for (int j = 0; j < n; ++j)
                display[j] = left[start + j] * 2.5f;
        fifo.push (display, n, fifoBlockLength);
    }
}

//==================================================================================================
juce::AudioProcessorEditor* LumenoAudioProcessor::createEditor()
{
    return new LumenoAudioProcessorEditor (*this);
}

void LumenoAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    writeState (destData, false);
}

void LumenoAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    readState (data, sizeInBytes, false);
}

float LumenoAudioProcessor::storedNormalisedValue (int index) const
{
    auto* parameter = parameters[(size_t) index];
    if (parameter == nullptr)
        return 0.0f;

    // The stored value is one that the parameter keeps exactly when it is set again: the range's
    // square roots and cube roots would otherwise let a restored state write back a value one
    // step of the last digit away. A value that alternates between two neighbours stores the
    // smaller, from either side.
    float value = saneNormalisedValue (index, parameter->getValue());
    if (floatParameters[(size_t) index] == nullptr)
        return value; // the switch keeps the value it was given
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const float again = saneNormalisedValue (index, parameter->convertTo0to1 (parameter->convertFrom0to1 (value)));
        if (again == value)
            return value;
        const float thirdTime = saneNormalisedValue (index, parameter->convertTo0to1 (parameter->convertFrom0to1 (again)));
        if (thirdTime == value)
            return std::min (value, again);
        value = again;
    }
    return value;
}

void LumenoAudioProcessor::writeState (juce::MemoryBlock& dest, bool presetMode)
{
    // Magic and version, the values, the trigger lock byte, then (host states only) the hashes of
    // the current preset's category and name.
    const auto hashes = presetMode ? std::nullopt : presets.getCurrentPresetHashes();
    const size_t size = 8 + 4 * (size_t) numParameters + 1 + (hashes ? 8 : 0);
    harvelin::plugin::StateBlobWriter out (dest, size);
    out.writeInt (stateMagic);
    out.writeInt (stateVersion);
    for (int index = 0; index < numParameters; ++index)
        out.writeFloat (storedNormalisedValue (index));
    out.writeByte (triggerLock.load() ? 1 : 0);
    if (hashes)
    {
        out.writeInt (hashes->categoryNameHash);
        out.writeInt (hashes->presetNameHash);
    }
}

void LumenoAudioProcessor::readState (const void* data, int size, bool presetMode)
{
    BlobReader reader (data, size);
    const auto wordA = static_cast<juce::int32> (reader.readWord());
    const auto wordB = static_cast<juce::int32> (reader.readWord());
    const bool floorIsAmplitude = wordA == stateMagic && wordB < stateVersion;
    const bool locked = triggerLock.load();

    // 4 ln 10, once, in single precision.
    static const float fourLn10 = 4.0f * std::log (10.0f);

    for (int index = 0; index < numParameters; ++index)
    {
        // Missing values are 0 (not the default).
        float value = reader.bytesLeft() > 0 ? reader.readFloat() : 0.0f;

        // No state changes the solo switch: it is a listening aid, not part of a sound (browsing
        // presets or reopening a project while listening to the trigger stays in solo, and never
        // drops into it). A locked trigger keeps its four rows.
        if (index == trigSoloIndex || (locked && index <= trigLevelIndex))
            continue;

        if (! std::isfinite (value))
        {
            value = defaultNormalisedValue (index);
        }
        else if (index == trigFloorIndex && floorIsAmplitude)
        {
            // Before version 6 the floor was a linear amplitude: 1 is 0 dB (1), 0.0001 is
            // -80 dB (0).
            value = value > stateFloorConversionCutoff ? (std::log (value) + fourLn10) / fourLn10 : 0.0f;
        }

        // Parameter values are the framework's atomics; the host hears of each change here, with
        // no lock held.
        parameters[(size_t) index]->setValueNotifyingHost (saneNormalisedValue (index, value));
    }

    const auto lockByte = reader.readByte();

    if (! presetMode)
    {
        triggerLock.store (lockByte != 0);
        if (reader.bytesLeft() >= 8)
        {
            const auto categoryHash = static_cast<juce::int32> (reader.readWord());
            const auto presetHash = static_cast<juce::int32> (reader.readWord());
            if (! presets.selectPresetByHashes (categoryHash, presetHash))
                presets.invalidateCurrentPreset();
        }
    }

    sendChangeMessage();
}
} // namespace lumeno
