#include "NimbelAudioProcessor.h"

#include <dsp/VecMath.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nimbel
{
namespace
{
    constexpr int latencyTimerMilliseconds = 20;
} // namespace

NimbelAudioProcessor::NimbelAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (std::size_t i = 0; i < parameterTable.size(); ++i)
    {
        const auto& row = parameterTable[i];
        auto parameter = std::make_unique<NimbelParameter> (row, parameterIds[i]);
        parameters[i] = parameter.get();
        addParameter (parameter.release());
        ramps[i].setValue (row.fieldToFloat (row.defaultValue));
    }

    std::copy (bandEdgeFrequencies.begin(), bandEdgeFrequencies.end(), crossoverFrequencies.begin());
    lastLearnPressed = getNimbelParameter (learnIndex).getValue() > 0.5f;

    engine.designFilterBank();
    lookaheadThisBlock = getNimbelParameter (lookaheadIndex).getValue() > 0.5f;
    updateEngineParameters (false);
    lookaheadLatency.store (engine.getLookaheadLength());
    setLatencySamples (engine.getLatencySamples());
    lastBlockTime.store (juce::Time::currentTimeMillis());

    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadId = juce::Thread::getCurrentThreadId();
    getNimbelParameter (lookaheadIndex).addListener (this);
    startTimer (latencyTimerMilliseconds);
}

NimbelAudioProcessor::~NimbelAudioProcessor()
{
    stopTimer();
    getNimbelParameter (lookaheadIndex).removeListener (this);
}

//==============================================================================
void NimbelAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // The engine never runs below 44.1 kHz: its crossover tree and look-ahead are designed for
    // at least that rate.
    const double rate = sampleRate > 44100.0 ? sampleRate : 44100.0;

    {
        const juce::ScopedLock lock (getCallbackLock());

        if (rate != lastPreparedRate)
        {
            lastPreparedRate = rate;
            prepareEngine (rate);
        }

        // A new stream starts clean: nothing from before the last stop is replayed.
        engine.reset();
        trebleLeft.reset();
        trebleRight.reset();
        engine.setLookahead (getNimbelParameter (lookaheadIndex).getValue() > 0.5f);

        for (std::size_t i = 0; i < ramps.size(); ++i)
            ramps[i].setValue (parameters[i]->getRealValue());
    }

    reportLatency();
}

void NimbelAudioProcessor::prepareEngine (double sampleRate) noexcept
{
    engine.setSampleRate (sampleRate);
    engine.designFilterBank();
    trebleLeft.reset();
    trebleRight.reset();
    lookaheadLatency.store (engine.getLookaheadLength());
}

//==============================================================================
void NimbelAudioProcessor::sanitiseInput (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    // Non-finite samples would break the crossover states for good; subnormal ones would pass
    // the delay lines unchanged. Both become 0.
    for (int channel = 0; channel < numChannels; ++channel)
    {
        float* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < numSamples; ++i)
            if (! (std::abs (samples[i]) >= std::numeric_limits<float>::min() && std::abs (samples[i]) <= std::numeric_limits<float>::max()))
                samples[i] = 0.0f;
    }
}

void NimbelAudioProcessor::applyFadeIn (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    // Sample k of the first N = min (numSamples, 1024) gets the gain k / N.
    const int length = std::min (numSamples, learnFadeSamples);
    for (int channel = 0; channel < numChannels; ++channel)
    {
        float* samples = buffer.getWritePointer (channel);
        for (int k = 0; k < length; ++k)
            samples[k] *= static_cast<float> (k) / static_cast<float> (length);
    }
}

void NimbelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    lastBlockTime.store (juce::Time::currentTimeMillis(), std::memory_order_relaxed);
    bool playing = false;
    if (auto* currentPlayHead = getPlayHead())
        if (const auto position = currentPlayHead->getPosition())
            playing = position->getIsPlaying();
    hostPlaying.store (playing, std::memory_order_relaxed);

    const int numInputs = getTotalNumInputChannels();
    const int numSamples = buffer.getNumSamples();
    for (int channel = numInputs; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    const int numChannels = std::min ({ 2, numInputs, buffer.getNumChannels() });
    if (numSamples <= 0 || numChannels <= 0)
        return;

    sanitiseInput (buffer, numChannels, numSamples);

    const double hostRate = getSampleRate();
    if (hostRate != lastPreparedRate && hostRate > 44000.0)
    {
        lastPreparedRate = hostRate;
        prepareEngine (hostRate);
    }

    for (std::size_t i = 0; i < ramps.size(); ++i)
        ramps[i].setTarget (parameters[i]->getRealValue(), 256);
    lookaheadThisBlock = getNimbelParameter (lookaheadIndex).getValue() > 0.5f;

    // Learn edges: a press always raises an event; a release raises one unless the press's
    // event is still waiting (then both cancel). The release of a press that came with a
    // restored state is not a user's release: it raises nothing.
    const bool learnPressed = getNimbelParameter (learnIndex).getValue() > 0.5f;
    if (learnPressed != lastLearnPressed)
    {
        lastLearnPressed = learnPressed;
        if (learnPressed)
            learnEventPending = true;
        else if (! ignoreNextLearnRelease)
            learnEventPending = ! learnEventPending;
        ignoreNextLearnRelease = false;
    }

    std::int32_t state = learnState.load (std::memory_order_relaxed);
    bool fadeOutput = false;

    if (learnEventPending)
    {
        if (state == learning)
        {
            state = finishLearning;
            applyFadeIn (buffer, numChannels, numSamples);
        }
        else
        {
            state = startLearning;
        }

        learnEventPending = false;
        fadeInNextBlock = false;
        fadeOutput = true;
    }
    else if (fadeInNextBlock)
    {
        // A restored profile starts processing: the same transition as a learn release.
        fadeInNextBlock = false;
        if (state == applyProfile)
        {
            applyFadeIn (buffer, numChannels, numSamples);
            fadeOutput = true;
        }
    }

    // Bypassed blocks ran only the dry delays: the crossover and shelf states, look-ahead bands
    // and envelopes are from before the bypass. Reduction resumes from clean filters and fades
    // in, as after a learning pass, so no audio from before the bypass is replayed.
    if (resumeAfterBypass)
    {
        resumeAfterBypass = false;
        if (state == reducing)
        {
            engine.resetFilterBank();
            engine.clearBandProcessing();
            trebleLeft.reset();
            trebleRight.reset();
            applyFadeIn (buffer, numChannels, numSamples);
            fadeOutput = true;
        }
    }

    float* left = buffer.getWritePointer (0);
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    if (state == startLearning)
    {
        engine.resetLearning();
        state = learning;
    }

    if (state == learning)
    {
        updateEngineParameters (false);

        for (int i = 0; i < numSamples; ++i)
        {
            float l = left[i];
            float r = right != nullptr ? right[i] : l;
            engine.accumulateLearning (l, r);
            engine.processBypass (l, r);
            left[i] = l;
            if (right != nullptr)
                right[i] = r;
        }
    }
    else
    {
        if (state == finishLearning)
        {
            engine.finishLearning (numChannels);
            // The band delays still hold audio from before the learning pass: start afresh.
            engine.clearBandProcessing();
            state = applyProfile;
        }

        if (state == applyProfile)
        {
            engine.applyProfile();
            state = reducing;
        }

        if (state == reducing)
        {
            processReducing (left, right, numSamples);
        }
        else
        {
            updateEngineParameters (false);
            ramps[mixIndex].snap();

            for (int i = 0; i < numSamples; ++i)
            {
                float l = left[i];
                float r = right != nullptr ? right[i] : l;
                engine.processBypass (l, r);
                left[i] = l;
                if (right != nullptr)
                    right[i] = r;
            }
        }
    }

    learnState.store (state, std::memory_order_relaxed);

    if (fadeOutput)
        applyFadeIn (buffer, numChannels, numSamples);
}

void NimbelAudioProcessor::processReducing (float* left, float* right, int numSamples) noexcept
{
    const double rate = std::max (44100.0, getSampleRate());

    for (int i = 0; i < numSamples; ++i)
    {
        updateEngineParameters (true);

        const float inLeft = left[i];
        const float inRight = right != nullptr ? right[i] : inLeft;
        float processedLeft, processedRight, dryLeft, dryRight;
        engine.processSample (inLeft, inRight, processedLeft, processedRight, dryLeft, dryRight);

        // The shelf follows the smoothed Treble value; its design is recomputed whenever that
        // value (or the rate) differs from the one last set.
        const float trebleDb = ramps[trebleIndex].getNextValue();
        if (trebleDb != shelfGainDb || rate != shelfRate)
        {
            const auto coefficients = juce::IIRCoefficients::makeHighShelf (rate, trebleShelfFrequency, 1.0,
                                                                            harvelin::dsp::dbToGain (trebleDb));
            trebleLeft.setCoefficients (coefficients);
            trebleRight.setCoefficients (coefficients);
            shelfGainDb = trebleDb;
            shelfRate = rate;
        }

        const float mix = ramps[mixIndex].getNextValue();
        const float gain = harvelin::dsp::dbToGain (ramps[gainIndex].getNextValue());

        const float shelvedLeft = trebleLeft.processSingleSampleRaw (processedLeft);
        left[i] = (dryLeft * (1.0f - mix) + shelvedLeft * mix) * gain;

        if (right != nullptr)
        {
            const float shelvedRight = trebleRight.processSingleSampleRaw (processedRight);
            right[i] = (dryRight * (1.0f - mix) + shelvedRight * mix) * gain;
        }
    }
}

void NimbelAudioProcessor::updateEngineParameters (bool advance) noexcept
{
    const auto value = [this, advance] (int index)
    {
        auto& ramp = ramps[static_cast<std::size_t> (index)];
        return advance ? ramp.getNextValue() : ramp.target;
    };

    // Decided before the ramp advances: on while HPF moves or is not 0.
    const auto& hpfRamp = ramps[hpfIndex];
    const bool sidechainOn = hpfRamp.isMoving() || hpfRamp.target != 0.0f;

    const float threshold = value (thresholdIndex);
    const float attack = value (attackIndex);
    const float release = value (releaseIndex);
    const float smooth = value (smoothIndex);
    const float hpf = value (hpfIndex);

    engine.setThreshold (threshold);
    engine.setAttack (attack);
    engine.setRelease (release);
    engine.setSmooth (smooth);
    engine.setSidechainHighPass (hpf);
    engine.setSidechainHighPassEnabled (sidechainOn);
    engine.setLookahead (lookaheadThisBlock);
}

void NimbelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numInputs = getTotalNumInputChannels();
    const int numSamples = buffer.getNumSamples();
    for (int channel = numInputs; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    const int numChannels = std::min ({ 2, numInputs, buffer.getNumChannels() });
    if (numSamples <= 0 || numChannels <= 0)
        return;

    sanitiseInput (buffer, numChannels, numSamples);

    // Bypassed, the plug-in keeps the latency it reports.
    engine.setLookahead (getNimbelParameter (lookaheadIndex).getValue() > 0.5f);
    resumeAfterBypass = true;

    float* left = buffer.getWritePointer (0);
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;
    for (int i = 0; i < numSamples; ++i)
    {
        float l = left[i];
        float r = right != nullptr ? right[i] : l;
        engine.processBypass (l, r);
        left[i] = l;
        if (right != nullptr)
            right[i] = r;
    }
}

//==============================================================================
void NimbelAudioProcessor::reportLatency()
{
    const int latency = getNimbelParameter (lookaheadIndex).getValue() > 0.5f ? lookaheadLatency.load() : 0;
    setLatencySamples (latency);
}

void NimbelAudioProcessor::parameterValueChanged (int, float)
{
    // Lookahead changed. On the message thread the host hears of the new latency at once; a
    // change from the audio thread (host automation) is reported by the timer. The thread is
    // told apart by its id alone: the framework's own message-thread test takes a lock.
    if (messageThreadId != nullptr && juce::Thread::getCurrentThreadId() == messageThreadId)
        reportLatency();
}

void NimbelAudioProcessor::timerCallback()
{
    reportLatency();
}

//==============================================================================
NimbelHostState NimbelAudioProcessor::captureState() const
{
    NimbelHostState state;

    {
        const juce::ScopedLock lock (getCallbackLock());
        const auto currentState = learnState.load();
        state.learned = currentState == applyProfile || currentState == reducing;
        for (int i = 0; i < NimbelHostState::numProfileValues; ++i)
            state.profile[static_cast<std::size_t> (i)] = engine.getProfileValue (i);
        state.crossovers = crossoverFrequencies;
        state.reserved = reservedFlag;
    }

    for (int i = 0; i < NimbelHostState::numLeadingParameters; ++i)
        state.parameters[static_cast<std::size_t> (i)] = getNimbelParameter (i).getValue();
    state.gain = getNimbelParameter (gainIndex).getValue();
    return state;
}

void NimbelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto bytes = captureState().write();
    destData.replaceAll (bytes.data(), bytes.size());
}

void NimbelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    applyState (NimbelHostState::read (data, sizeInBytes > 0 ? static_cast<std::size_t> (sizeInBytes) : 0));
}

void NimbelAudioProcessor::applyState (const NimbelHostState& state)
{
    // Parameters first, outside the callback lock (their notifications reach the host).
    for (int i = 0; i < NimbelHostState::numLeadingParameters; ++i)
        getNimbelParameter (i).setValueNotifyingHost (state.parameters[static_cast<std::size_t> (i)]);
    getNimbelParameter (gainIndex).setValueNotifyingHost (state.gain);

    {
        const juce::ScopedLock lock (getCallbackLock());

        // The profile's thresholds are recomputed from the current Threshold at the next sample.
        engine.setProfile (state.profile.data());
        crossoverFrequencies = state.crossovers;
        reservedFlag = state.reserved;

        // A restored Learn value is not a press or a release: no learning pass starts, and one
        // in progress ends with the restore.
        learnEventPending = false;
        lastLearnPressed = state.parameters[learnIndex] > 0.5f;
        ignoreNextLearnRelease = lastLearnPressed;

        if (state.learned)
        {
            if (learnState.load() != reducing)
            {
                // Processing starts from audio the engine has not split: begin with clean
                // filters and fade in, as after a learning pass.
                engine.resetFilterBank();
                engine.clearBandProcessing();
                learnState.store (applyProfile);
                fadeInNextBlock = true;
            }
        }
        else
        {
            learnState.store (notLearned);
            fadeInNextBlock = false;
        }
    }

    sendChangeMessage();
}

//==============================================================================
juce::AudioProcessorEditor* NimbelAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

juce::int32 NimbelAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                  const juce::AudioChannelSet& mainOutputLayout,
                                                                  bool idForAudioSuite) const
{
    return harvelin::plugin::aaxPluginIdOfLayout (*this, identity::aaxPluginIds, mainInputLayout, mainOutputLayout,
                                                  idForAudioSuite);
}

bool NimbelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    return input == layouts.getMainOutputChannelSet() && (input.size() == 1 || input.size() == 2);
}

} // namespace nimbel
