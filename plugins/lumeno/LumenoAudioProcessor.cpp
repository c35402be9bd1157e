#include "LumenoAudioProcessor.h"

#include "LumenoFactoryPresets.h"

#include <dsp/VecMath.h>
#include <StateBlobReader.h>

#include <cmath>
#include <cstring>

#include <xmmintrin.h>

namespace lumeno
{
using harvelin::dsp::dbToGain;
using harvelin::dsp::ParameterDefinition;
using harvelin::dsp::ParameterKind;

namespace
{
using BlobReader = harvelin::presets::StateBlobReader;

/** dbToGain with the last conversion kept: a value that did not move costs no exponential. */
struct GainOfDecibels
{
    float dB = 0.0f;
    float gain = 1.0f;

    float operator() (float newDb) noexcept
    {
        if (newDb != dB)
        {
            dB = newDb;
            gain = dbToGain (newDb);
        }
        return gain;
    }
};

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

/** The largest of start and the magnitudes of x[0..n): the value that
    start = std::max (start, std::abs (x[j])) gives for j in order, four lanes at a time (the
    maximum of a set does not depend on the order; a NaN is passed over either way). */
float maxMagnitude (float start, const float* x, int n) noexcept
{
    const __m128 signBits = _mm_set1_ps (-0.0f);
    __m128 lanes = _mm_set1_ps (start);
    int j = 0;
    for (; j + 4 <= n; j += 4)
        lanes = _mm_max_ps (_mm_andnot_ps (signBits, _mm_loadu_ps (x + j)), lanes); // (x > lanes) ? x : lanes
    alignas (16) float values[4];
    _mm_store_ps (values, lanes);
    float result = std::max (std::max (values[0], values[1]), std::max (values[2], values[3]));
    for (; j < n; ++j)
        result = std::max (result, std::abs (x[j]));
    return result;
}

/** True when none of the smoothers moves: each would hand out its target at every sample. */
template <typename... Ramps>
bool atRest (const Ramps&... ramps) noexcept
{
    return ((ramps.stepsLeft <= 0) && ...);
}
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
        smoothers[(size_t) index].setValue (index == trigFloorIndex ? (1.0f - value) * -80.0f : value);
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
        smoothers[(size_t) index].setTarget (v, rampLength);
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

    oscillatorEnvelope.prepare (rate);
    oscillatorEnvelope.setAttackTime (realValue (oscillatorAttackIndex));
    oscillatorEnvelope.setReleaseTime (realValue (oscillatorReleaseIndex));
    noiseEnvelope.prepare (rate);

    const int rise = static_cast<int> (static_cast<int> (rate * oscillatorEnvelope.getAttackTime() * 0.001) * 0.5);
    const int fall = static_cast<int> (rate * oscillatorEnvelope.getReleaseTime() * 0.001);
    thump.prepare (rate, realValue (oscillatorFrequencyIndex), rise, fall);
    noise.prepare (rate);
    extractor.prepare (rate);

    for (auto& smoother : smoothers)
        smoother.snap();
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
    {
        float* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }

    const double rate = sampleRate.load (std::memory_order_relaxed);
    if (rate <= 0.0)
    {
        // Not prepared yet: nothing is designed, so the input passes unchanged.
        passThrough (buffer, numInputs, numOutputs, numSamples);
        return;
    }
    if (numOutputs <= 0)
        return;

    const int fifoBlockLength = fifo.getBlockLength();
    updateParameters();
    soloHeard.setOn (parameters[trigSoloIndex]->getValue() >= 0.5f, running);
    running = true;
    const bool solo = soloHeard.isOn();

    auto& trigFrequency = smoothers[trigFrequencyIndex];
    auto& trigWidth = smoothers[trigWidthIndex];
    auto& trigFloor = smoothers[trigFloorIndex];
    auto& trigLevel = smoothers[trigLevelIndex];
    auto& oscAttack = smoothers[oscillatorAttackIndex];
    auto& oscRelease = smoothers[oscillatorReleaseIndex];
    auto& oscFrequency = smoothers[oscillatorFrequencyIndex];
    auto& oscDrop = smoothers[oscillatorPitchDropIndex];
    auto& oscLowCut = smoothers[oscillatorLowCutIndex];
    auto& oscGain = smoothers[oscillatorGainIndex];
    auto& noiseAttack = smoothers[noiseAttackIndex];
    auto& noiseRelease = smoothers[noiseReleaseIndex];
    auto& noiseLowCut = smoothers[noiseLowCutIndex];
    auto& noiseHighCut = smoothers[noiseHighCutIndex];
    auto& noiseWidth = smoothers[noiseStereoWidthIndex];
    auto& noiseGain = smoothers[noiseGainIndex];
    auto& outputGain = smoothers[outputGainIndex];

    GainOfDecibels trigLevelGain, oscGainLinear, noiseGainLinear, outputGainLinear;

    float* const left = buffer.getWritePointer (0);
    float* const right = bufferChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    const int outputsUsed = juce::jmin (numOutputs, 2);
    const float rateFloat = static_cast<float> (rate);

    float maxInput = 0.0f, maxTrigger = 0.0f, maxOscillator = 0.0f, maxNoise = 0.0f, maxOutputPower = 0.0f;

    // The chain is feed-forward (input -> trigger -> envelopes -> generators -> output), so it
    // runs stage by stage over short chunks: every stage still sees exactly the per-sample values
    // it would see sample by sample (each smoother belongs to one stage and advances once per
    // sample), and the stages' short loops overlap well in the processor.
    constexpr int chunkLength = 64;
    float dry0[chunkLength], dry1[chunkLength], mono[chunkLength], bandPassed[chunkLength], trigger[chunkLength];
    float oscillatorOut[chunkLength], noiseLeft[chunkLength], noiseRight[chunkLength];

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int n = juce::jmin (chunkLength, numSamples - start);
        float* const chunkLeft = left + start;
        float* const chunkRight = right != nullptr ? right + start : nullptr;

        // Input, mono detector signal and display fifo.
        for (int j = 0; j < n; ++j)
        {
            const float in0 = numInputs >= 1 ? chunkLeft[j] : 0.0f;
            float in1 = 0.0f;
            float m;
            if (numInputs >= 2)
            {
                in1 = chunkRight[j];
                m = (in0 + in1) * 0.707f;
            }
            else
            {
                // A mono input reaches the second output channel.
                m = in0;
                if (numOutputs >= 2)
                {
                    chunkRight[j] = m;
                    in1 = m;
                }
            }
            dry0[j] = in0;
            dry1[j] = in1;
            mono[j] = m;

            // The spectrum display sees the input, before any output is written.
            fifo.push ((numInputs >= 2 ? (in0 + in1) * 0.5f : in0) * 2.5f, fifoBlockLength);
        }

        // Each stage below comes in two forms: one that takes every smoothed value sample by
        // sample, and one for a chunk over which all of the stage's smoothers rest at their
        // targets. Then every sample would hand the same values to the same setters, which
        // change nothing after the first, so the setters run once before the loop, and the
        // stage's filters, whose designs then hold for the whole chunk, run over it as vector
        // steps (IIRSectionLanes): the results are the same bit for bit.

        // Trigger: band-pass pair, transient extractor, Trig Level.
        if (atRest (trigFrequency, trigWidth, trigFloor, trigLevel))
        {
            triggerBandPass.design (rate, trigFrequency.target, trigWidth.target);
            extractor.setThreshold (trigFloor.target);
            // One design for the whole chunk: the band-pass runs over it first.
            triggerBandPass.process (mono, bandPassed, n);
            const float levelGain = trigLevelGain (trigLevel.target);
            for (int j = 0; j < n; ++j)
            {
                const float b = bandPassed[j];
                const float g = extractor.process (std::abs (b));
                trigger[j] = (b - g * b) * levelGain;
            }
        }
        else
        {
            for (int j = 0; j < n; ++j)
            {
                triggerBandPass.design (rate, trigFrequency.getNextValue(), trigWidth.getNextValue());
                extractor.setThreshold (trigFloor.getNextValue());
                const float b = triggerBandPass.process (mono[j]);
                const float g = extractor.process (std::abs (b));
                trigger[j] = (b - g * b) * trigLevelGain (trigLevel.getNextValue());
            }
        }

        maxInput = maxMagnitude (maxInput, mono, n);
        maxTrigger = maxMagnitude (maxTrigger, trigger, n);

        // Thump with the oscillator envelope.
        const auto setThumpValues = [&] (float frequencyHz, float drop, float lowCutHz, float attackMs, float releaseMs)
        {
            thump.baseFrequency = frequencyHz;
            thump.dropFrequency = (1.0f - thump.pitchDrop) * (thump.baseFrequency - 15.0f) + 15.0f;
            thump.pitchDrop = drop;
            thump.dropFrequency = (1.0f - thump.pitchDrop) * (thump.baseFrequency - 15.0f) + 15.0f;
            thump.setLowCut (lowCutHz);
            oscillatorEnvelope.setAttackTime (attackMs);
            oscillatorEnvelope.setReleaseTime (releaseMs);
            thump.riseLength = static_cast<int> (static_cast<int> (oscillatorEnvelope.getAttackTime() * rateFloat * 0.001f) * 0.5f);
            thump.fallLength = static_cast<int> (oscillatorEnvelope.getReleaseTime() * rateFloat * 0.001f);
        };
        if (atRest (oscFrequency, oscDrop, oscLowCut, oscAttack, oscRelease, oscGain))
        {
            setThumpValues (oscFrequency.target, oscDrop.target, oscLowCut.target, oscAttack.target, oscRelease.target);
            const float gain = oscGainLinear (oscGain.target);
            for (int j = 0; j < n; ++j)
            {
                const float e = oscillatorEnvelope.process (trigger[j]);
                oscillatorOut[j] = thump.processUnfiltered (gain * e, oscillatorEnvelope.getPhase() == 1);
            }
            // The low cut's design holds for the whole chunk.
            thump.filter (oscillatorOut, n);
        }
        else
        {
            for (int j = 0; j < n; ++j)
            {
                const float frequencyHz = oscFrequency.getNextValue();
                const float drop = oscDrop.getNextValue();
                const float lowCutHz = oscLowCut.getNextValue();
                const float attackMs = oscAttack.getNextValue();
                setThumpValues (frequencyHz, drop, lowCutHz, attackMs, oscRelease.getNextValue());
                const float e = oscillatorEnvelope.process (trigger[j]);
                oscillatorOut[j] = thump.process (oscGainLinear (oscGain.getNextValue()) * e, oscillatorEnvelope.getPhase() == 1);
            }
        }
        maxOscillator = maxMagnitude (maxOscillator, oscillatorOut, n);

        // Noise burst with the noise envelope.
        if (atRest (noiseAttack, noiseRelease, noiseLowCut, noiseHighCut, noiseWidth, noiseGain))
        {
            noiseEnvelope.setAttackTime (noiseAttack.target);
            noiseEnvelope.setReleaseTime (noiseRelease.target);
            noise.setLowCut (noiseLowCut.target);
            noise.setHighCut (noiseHighCut.target);
            const float gain = noiseGainLinear (noiseGain.target);
            float gains[chunkLength];
            for (int j = 0; j < n; ++j)
                gains[j] = gain * noiseEnvelope.process (trigger[j]);
            // The cuts' designs and the width hold for the whole chunk.
            noise.process (noiseLeft, noiseRight, gains, noiseWidth.target, n);
        }
        else
        {
            for (int j = 0; j < n; ++j)
            {
                noiseEnvelope.setAttackTime (noiseAttack.getNextValue());
                noiseEnvelope.setReleaseTime (noiseRelease.getNextValue());
                const float e = noiseEnvelope.process (trigger[j]);
                noise.setLowCut (noiseLowCut.getNextValue());
                noise.setHighCut (noiseHighCut.getNextValue());
                float out[2];
                noise.process (out, noiseGainLinear (noiseGain.getNextValue()) * e, noiseWidth.getNextValue());
                noiseLeft[j] = out[0];
                noiseRight[j] = out[1];
            }
        }
        maxNoise = maxMagnitude (maxNoise, noiseLeft, n);

        // Output: the dry input plus both sounds (or the trigger alone in solo, faded between the
        // two while Trig Solo moves), times Output Gain.
        const bool soloMoving = soloHeard.isMoving();
        float soloShare[chunkLength];
        if (soloMoving)
            for (int j = 0; j < n; ++j)
                soloShare[j] = soloHeard.next();
        const auto listened = [&] (int j, float sound)
        {
            if (soloMoving)
                return sound * (1.0f - soloShare[j]) + trigger[j] * soloShare[j];
            return solo ? trigger[j] : sound;
        };
        const auto outputStage = [&] (auto moving, auto stereo)
        {
            float gain = outputGainLinear (outputGain.target);
            for (int j = 0; j < n; ++j)
            {
                if constexpr (decltype (moving)::value)
                    gain = outputGainLinear (outputGain.getNextValue());
                float out0 = listened (j, dry0[j] + oscillatorOut[j] + noiseLeft[j]);
                out0 *= gain;
                float sum = out0;
                chunkLeft[j] = out0;
                if constexpr (decltype (stereo)::value)
                {
                    float out1 = listened (j, dry1[j] + oscillatorOut[j] + noiseRight[j]);
                    out1 *= gain;
                    sum += out1;
                    chunkRight[j] = out1;
                    sum *= 0.707f;
                }
                maxOutputPower = std::max (maxOutputPower, sum * sum);
            }
        };
        const bool outputAtRest = atRest (outputGain);
        if (outputsUsed >= 2)
        {
            if (outputAtRest)
                outputStage (std::false_type {}, std::true_type {});
            else
                outputStage (std::true_type {}, std::true_type {});
        }
        else
        {
            if (outputAtRest)
                outputStage (std::false_type {}, std::false_type {});
            else
                outputStage (std::true_type {}, std::false_type {});
        }
    }

    thump.publishCurrentFrequency();
    noise.publishLastGain();
    inputPeak.update (maxInput);
    triggerPeak.update (maxTrigger);
    oscillatorPeak.update (maxOscillator);
    scopePeak.update (maxOscillator);
    noisePeak.update (maxNoise);
    outputPowerPeak.update (maxOutputPower);
}

//==================================================================================================
juce::AudioProcessorEditor* LumenoAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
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
    juce::MemoryOutputStream out (dest, true);
    out.writeInt (stateMagic);
    out.writeInt (stateVersion);
    for (int index = 0; index < numParameters; ++index)
        out.writeFloat (storedNormalisedValue (index));
    out.writeByte (triggerLock.load() ? 1 : 0);

    if (presetMode)
        return;

    if (const auto hashes = presets.getCurrentPresetHashes())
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
