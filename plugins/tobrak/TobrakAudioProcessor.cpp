#include "TobrakAudioProcessor.h"

#include "ui/TobrakAudioProcessorEditor.h"

#include <plugin/NormalisedValue.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <memory>

namespace tobrak
{
namespace
{
/** A normalised value fit for the engine: non-finite values give the row's default, and the
    result lies in 0..1. */
float saneNormalisedValue (int index, float value) noexcept
{
    return harvelin::plugin::normalisedOr (value, defaultNormalisedValue (index));
}

constexpr size_t stateSize = numParameters * sizeof (float);

/** The host parameter of an on/off row: a switch of two steps to the host, which offers it as its
    own bypass, holding the normalised value it is given like every other parameter (so a state
    keeps the value it was saved with; the engine reads 0.5 and above as on). */
class OnOffParameter final : public juce::AudioParameterFloat
{
public:
    using juce::AudioParameterFloat::AudioParameterFloat;

    bool isDiscrete() const override { return true; }
    bool isBoolean() const override { return true; }

private:
    int getNumSteps() const override { return 2; }
};

std::unique_ptr<juce::AudioParameterFloat> makeHostParameter (int index)
{
    const auto& row = parameterTable[(size_t) index];
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction ([index] (float value, int) { return hostParameterText (index, value); })
                          .withValueFromStringFunction ([index] (const juce::String& text) { return parseHostParameterText (index, text); });
    const juce::ParameterID id { parameterIdentifier (index), 1 };
    const juce::NormalisableRange<float> range (0.0f, 1.0f);

    if (row.kind == harvelin::dsp::ParameterKind::onOff)
        return std::make_unique<OnOffParameter> (id, row.name, range, defaultNormalisedValue (index), attributes);

    return std::make_unique<juce::AudioParameterFloat> (id, row.name, range, defaultNormalisedValue (index), attributes);
}
} // namespace

TobrakAudioProcessor::TobrakAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int index = 0; index < numParameters; ++index)
    {
        auto parameter = makeHostParameter (index);
        parameters[(size_t) index] = parameter.get();
        addParameter (parameter.release());
    }

    // The ramps start at rest at the values of the default parameters.
    updateParameters (256);
    resetRamps();
}

TobrakAudioProcessor::~TobrakAudioProcessor() = default;

bool TobrakAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

void TobrakAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const juce::ScopedLock lock (getCallbackLock());
    shapedRing.setSampleRate (sampleRate);
    lowRing.setSampleRate (sampleRate);
    shaper.prepare (sampleRate);
    updateParameters (1);
    resetRamps();
}

void TobrakAudioProcessor::updateParameters (int rampLength) noexcept
{
    ShaperTargets targets;
    targets.drive = driveFromLevel (saneNormalisedValue (levelIndex, parameters[levelIndex]->getValue()));
    targets.q = qFromBite (saneNormalisedValue (biteIndex, parameters[biteIndex]->getValue()));
    targets.frequency = frequencyFromRange (saneNormalisedValue (rangeIndex, parameters[rangeIndex]->getValue()));
    targets.gain = gainFromOutputGain (saneNormalisedValue (outputGainIndex, parameters[outputGainIndex]->getValue()));
    targets.bypass = bypassTarget (saneNormalisedValue (bypassIndex, parameters[bypassIndex]->getValue()));
    shaper.setTargets (targets, rampLength);
}

void TobrakAudioProcessor::resetRamps() noexcept
{
    shaper.resetRamps();
}

void TobrakAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int bufferChannels = buffer.getNumChannels();
    if (numSamples <= 0 || bufferChannels <= 0)
        return;

    // The engine runs the channels that have both an input and an output (at most two: the
    // layouts allowed are mono and stereo); any further output channel is cleared.
    const int numChannels = juce::jmin (getTotalNumInputChannels(), getTotalNumOutputChannels(), bufferChannels, 2);
    for (int channel = juce::jmax (numChannels, 0); channel < bufferChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numChannels <= 0)
        return;

    updateParameters (numSamples);
    shaper.process (buffer.getArrayOfWritePointers(), numChannels, numSamples, shapedRing, lowRing);
}

juce::AudioProcessorEditor* TobrakAudioProcessor::createEditor()
{
    return new TobrakAudioProcessorEditor (*this);
}

juce::AudioProcessorParameter* TobrakAudioProcessor::getBypassParameter() const
{
    return parameters[bypassIndex];
}

juce::String TobrakAudioProcessor::getParameterValueText (int index) const
{
    if (index < 0 || index >= numParameters)
        return {};
    return formatParameterText (index, parameters[(size_t) index]->getValue());
}

void TobrakAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The five normalised values as little-endian float32, in table order.
    harvelin::plugin::StateBlobWriter writer (destData, stateSize);
    for (const auto* parameter : parameters)
        writer.writeFloat (parameter->getValue());
}

void TobrakAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    // Only whole words are read: a blob shorter than 20 bytes sets the parameters it covers and
    // leaves the others as they are; a longer one is read for its first 20 bytes.
    harvelin::plugin::StateBlobReader reader (data, sizeInBytes);
    for (int index = 0; index < numParameters && reader.hasWord(); ++index)
    {
        // Parameter values are the framework's atomics; the host hears of each change here, with
        // no lock held.
        parameters[(size_t) index]->setValueNotifyingHost (saneNormalisedValue (index, reader.readFloat()));
    }

    {
        // The loaded state takes effect at once, without a ramp.
        const juce::ScopedLock lock (getCallbackLock());
        updateParameters (2);
        resetRamps();
    }

    // An open editor follows on the message thread.
    sendChangeMessage();
}
} // namespace tobrak
