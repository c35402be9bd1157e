#include "MarvonAudioProcessor.h"

#include "ui/MarvonAudioProcessorEditor.h"

#include <plugin/InputCleaning.h>
#include <plugin/NormalisedValue.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace marvon
{
namespace
{
// The host state: every parameter's normalised value as a little-endian float32, in table order.
constexpr size_t stateSize = static_cast<size_t> (numParameters) * sizeof (float);

const std::array<float, numParameters>& defaults()
{
    return normalisedPrograms()[(size_t) defaultProgram];
}

// Parameter index i is the engine's type i: the table's order is the engine's.
constexpr bool tableFollowsTheEngine()
{
    using Engine = MarvonProcessor;
    constexpr int globals[][2] = { { mixParameter, Engine::mixType },           { lowSplitParameter, Engine::lowSplitType },
                                   { midSplitParameter, Engine::midSplitType }, { lowGainParameter, Engine::lowGainType },
                                   { midGainParameter, Engine::midGainType },   { highGainParameter, Engine::highGainType },
                                   { zoomParameter, Engine::zoomType } };
    constexpr int fields[][2] = { { tapPanParameter, Engine::tapPan },
                                  { tapHighCutGainParameter, Engine::tapHighCutGain },
                                  { tapFeedbackParameter, Engine::tapFeedback },
                                  { tapPredelayParameter, Engine::tapPredelay },
                                  { tapDelayTimeParameter, Engine::tapDelayTime },
                                  { tapActiveParameter, Engine::tapActive },
                                  { tapPredelayGainParameter, Engine::tapPredelayGain } };
    bool same = numTaps == Engine::numTaps && numParameters == Engine::numTypes
                && int (numGlobalParameters) == int (Engine::firstTapType) && int (parametersPerTap) == int (Engine::fieldsPerTap);
    for (const auto& g : globals)
        same = same && g[0] == g[1];
    for (int tap = 0; tap < numTaps; ++tap)
        for (const auto& f : fields)
            same = same && tapParameter (tap, f[0]) == Engine::tapType (tap, f[1]);
    return same;
}
static_assert (tableFollowsTheEngine(), "parameter index i must be engine type i");

bool sameBits (float a, float b) noexcept
{
    std::uint32_t x, y;
    std::memcpy (&x, &a, sizeof (x));
    std::memcpy (&y, &b, sizeof (y));
    return x == y;
}
} // namespace

//==============================================================================
MarvonAudioProcessor::MarvonAudioProcessor (MillisecondClock millisecondClock)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      programGuard (millisecondClock)
{
    // Before the host prepares the processor its rate is 0: the engine starts at 44.1 kHz.
    const double rate = getSampleRate();
    engineSampleRate = static_cast<float> (rate >= 44000.0 ? rate : initialEngineRate);

    interleaved = ZeroPageBuffer (static_cast<size_t> (bufferFrames) * 2);
    engine = std::make_unique<MarvonProcessor> (engineSampleRate);

    const auto& initial = defaults();
    parameters.reserve (numParameters);
    for (int i = 0; i < numParameters; ++i)
    {
        const float value = initial[(size_t) i];
        applyDspParameter (i, value);

        const juce::String name (parameterName (i));
        auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { name, 1 }, name,
                                                                      juce::NormalisableRange<float> (0.0f, 1.0f), value);
        parameters.push_back (parameter.get());
        addParameter (parameter.release());
    }
}

MarvonAudioProcessor::~MarvonAudioProcessor() = default;

//==============================================================================
void MarvonAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // Any rate a host may run at; a nonsensical one is held where the engine's buffers stay
    // reasonable and its LFOs advance by less than a table per frame.
    const bool usable = std::isfinite (sampleRate) && sampleRate > 0.0;
    const float rate = usable ? static_cast<float> (std::clamp (sampleRate, minimumEngineRate, maximumEngineRate))
                              : engineSampleRate.load();

    if (rate != engineSampleRate)
    {
        // A new engine at the host's rate, built outside the lock (it allocates every line),
        // then swapped in: the display records keep their address for the editor.
        MarvonProcessor fresh (rate);
        for (int i = 0; i < numParameters; ++i)
            fresh.setParameter (i, parameterInfo (i).range.toUnit (parameterValue (i)));
        fresh.setIntProperty (engine->getIntProperty());

        {
            const juce::ScopedLock lock (getCallbackLock());
            engine->swapContents (fresh);
            engineSampleRate = rate;
            forgetPushedValues();
        }
        return; // fresh now holds the old lines and frees them here, outside the lock
    }

    // Playback starts afresh: nothing of earlier audio comes back out of the delay lines.
    const juce::ScopedLock lock (getCallbackLock());
    engine->clearState();
    forgetPushedValues();
}

void MarvonAudioProcessor::reset()
{
    const juce::ScopedLock lock (getCallbackLock());
    engine->clearState();
}

bool MarvonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo()
           && (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

//==============================================================================
float MarvonAudioProcessor::parameterValue (int index) const noexcept
{
    return harvelin::plugin::normalisedOr (parameters[(size_t) index]->get(), defaults()[(size_t) index]);
}

void MarvonAudioProcessor::setDspParameter (int index, float v)
{
    const juce::ScopedLock lock (getCallbackLock());
    applyDspParameter (index, v);
}

void MarvonAudioProcessor::pushParametersToEngine()
{
    const juce::ScopedLock lock (getCallbackLock());
    pushAllParameters();
}

void MarvonAudioProcessor::applyDspParameter (int index, float v) noexcept
{
    if (index < 0 || index >= numParameters)
        return;
    v = harvelin::plugin::normalisedOr (v, defaults()[(size_t) index]);
    engine->setParameter (index, parameterInfo (index).range.toUnit (v));
    pushedValues[(size_t) index] = v;
}

void MarvonAudioProcessor::pushAllParameters() noexcept
{
    for (int i = 0; i < numParameters; ++i)
        applyDspParameter (i, parameterValue (i));
}

void MarvonAudioProcessor::pushChangedParameters() noexcept
{
    // Compared bit for bit, so that the engine gets exactly the values it got when every block
    // pushed them all.
    for (int i = 0; i < numParameters; ++i)
    {
        const float v = parameterValue (i);
        if (! sameBits (v, pushedValues[(size_t) i]))
            applyDspParameter (i, v);
    }
}

void MarvonAudioProcessor::forgetPushedValues() noexcept
{
    // No parameter value is a NaN (parameterValue reads those as the default).
    pushedValues.fill (std::numeric_limits<float>::quiet_NaN());
}

void MarvonAudioProcessor::setParameterNotifyingHost (int index, float value)
{
    // The framework hands the value on to the host as it is, unclamped.
    if (index < 0 || index >= numParameters || std::isnan (value))
        return;
    parameters[(size_t) index]->setValueNotifyingHost (std::clamp (value, 0.0f, 1.0f));
}

TapDisplayRecord MarvonAudioProcessor::getTapDisplayRecord (int tap) const noexcept
{
    if (tap < 0 || tap >= numTaps)
        return {};
    std::array<float, parametersPerTap> values {};
    for (int field = 0; field < parametersPerTap; ++field)
    {
        const int index = tapParameter (tap, field);
        values[(size_t) field] = parameterInfo (index).range.toUnit (parameterValue (index));
    }
    return tapDisplayRecordFor (values, engineSampleRate.load());
}

//==============================================================================
void MarvonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void MarvonAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void MarvonAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    pushChangedParameters();

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (numSamples <= 0 || numChannels <= 0)
        return;

    const int inputs = std::min (getTotalNumInputChannels(), numChannels);
    const int outputs = std::min (getTotalNumOutputChannels(), numChannels);

    // Output channels beyond the inputs carry nothing of their own.
    for (int channel = inputs; channel < numChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    float* left = buffer.getWritePointer (0);
    float* right = outputs > 1 ? buffer.getWritePointer (1) : nullptr;
    // A mono input feeds both sides (its right channel was just cleared).
    const bool stereoInput = right != nullptr && inputs > 1;
    float* frames = interleaved.data();

    // Bypassed, the dry input passes; the host's bypass fades between the two once audio runs.
    bypassHeard.setLength (harvelin::plugin::shortFadeSamples (engine->getSampleRate()));
    bypassHeard.setOn (bypassed, engine->isRunning());
    const bool dryHeard = ! bypassHeard.isOff();

    for (int start = 0; start < numSamples; start += bufferFrames)
    {
        const int count = std::min (bufferFrames, numSamples - start);
        float* l = left + start;
        float* r = right != nullptr ? right + start : nullptr;

        for (int i = 0; i < count; ++i)
        {
            const float inLeft = harvelin::plugin::cleanInputSample (l[i]);
            const float inRight = stereoInput ? harvelin::plugin::cleanInputSample (r[i]) : inLeft;
            frames[2 * i] = inLeft;
            frames[2 * i + 1] = inRight;
            if (dryHeard)
            {
                l[i] = inLeft;
                if (r != nullptr)
                    r[i] = inRight;
            }
        }

        engine->process (frames, count * static_cast<int> (2 * sizeof (float)), count);

        harvelin::plugin::writeUnderBypass (frames, l, r, count, bypassHeard, dryHeard);
    }
}

//==============================================================================
double MarvonAudioProcessor::getTailLengthSeconds() const
{
    // Each tap is a comb: an echo every delay time, each feedback times the last, heard after
    // the pre-delay. 90 dB down takes 1 + ln(10^-4.5) / ln(feedback) echoes.
    const double floorRatio = std::log (std::pow (10.0, -90.0 / 20.0));
    double longest = 0.0;

    for (int tap = 0; tap < numTaps; ++tap)
    {
        if (parameterValue (tapParameter (tap, tapActiveParameter)) < 0.5f)
            continue;

        const double feedback = std::abs (static_cast<double> (parameterValue (tapParameter (tap, tapFeedbackParameter))));
        const double delay = std::min (static_cast<double> (parameterValue (tapParameter (tap, tapDelayTimeParameter))), 0.5);
        const double predelay = std::min (static_cast<double> (parameterValue (tapParameter (tap, tapPredelayParameter))), 1.0);

        if (feedback >= 1.0)
            return std::numeric_limits<double>::infinity();

        const double echoes = feedback > 0.0 ? 1.0 + floorRatio / std::log (feedback) : 1.0;
        longest = std::max (longest, predelay + std::max (delay, 1.0e-3) * echoes);
    }

    return longest > longestFiniteTail ? std::numeric_limits<double>::infinity() : longest;
}

juce::AudioProcessorEditor* MarvonAudioProcessor::createEditor()
{
    return new MarvonAudioProcessorEditor (*this);
}

//==============================================================================
void MarvonAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms || index == currentProgram.load())
        return;
    if (! programGuard.allowsProgramChange())
        return;

    currentProgram.store (index);
    const auto& values = normalisedPrograms()[(size_t) index];
    for (int i = 0; i < numParameters; ++i)
        parameters[(size_t) i]->setValueNotifyingHost (values[(size_t) i]);

    const juce::ScopedLock lock (getCallbackLock());
    pushAllParameters();
}

const juce::String MarvonAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};
    return programNames[index];
}

//==============================================================================
void MarvonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    harvelin::plugin::StateBlobWriter writer (destData, stateSize);
    for (int i = 0; i < numParameters; ++i)
        writer.writeFloat (parameterValue (i));
}

void MarvonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    programGuard.stateLoaded();

    // The values first (atomics, no lock), without host notification: the host is loading this
    // state itself. Only whole words are read. A value that is not a number keeps the parameter
    // as it is, like the parameters the data does not reach.
    harvelin::plugin::StateBlobReader reader (data, sizeInBytes);
    for (int i = 0; i < numParameters && reader.hasWord(); ++i)
    {
        auto& parameter = static_cast<juce::AudioProcessorParameter&> (*parameters[(size_t) i]);
        parameter.setValue (harvelin::plugin::normalisedOr (reader.readFloat(), parameter.getValue()));
    }

    const juce::ScopedLock lock (getCallbackLock());
    pushAllParameters();
}

juce::int32 MarvonAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                  const juce::AudioChannelSet& mainOutputLayout,
                                                                  bool idForAudioSuite) const
{
    return harvelin::plugin::aaxPluginIdOfLayout (*this, identity::aaxPluginIds, mainInputLayout, mainOutputLayout,
                                                  idForAudioSuite);
}
} // namespace marvon
