/*
 * Runs each audio block through input cleaning, then the learn sequence, which decides whether the
 * block is learned from, reduced or passed through delayed. Parameter values become ramp targets
 * once per block; only the reducing path steps the ramps sample by sample, while the other paths
 * hand the engine the targets directly. The engine, the learn sequence and the crossovers are
 * shared with preparation and state saving, which take the callback lock around them. Latency
 * travels the other way: the audio side stores it in an atomic and the message thread tells the
 * host.
 */
#include "NimbelAudioProcessor.h"

#include "ui/NimbelAudioProcessorEditor.h"

#include <dsp/VecMath.h>
#include <plugin/InputCleaning.h>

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
    // The base class owns each parameter after addParameter; the array keeps a plain pointer that
    // stays valid for the processor's lifetime. Table order is index order, so parameters, ramps
    // and identifiers must stay aligned.
    for (std::size_t i = 0; i < parameterTable.size(); ++i)
    {
        const auto& row = parameterTable[i];
        auto parameter = std::make_unique<NimbelParameter> (row, parameterIds[i]);
        parameters[i] = parameter.get();
        addParameter (parameter.release());
        // Starting the ramp at the default means the first block does not glide up from an
        // unrelated value.
        ramps[i].setValue (row.fieldToFloat (row.defaultValue));
    }

    std::copy (bandEdgeFrequencies.begin(), bandEdgeFrequencies.end(), crossoverFrequencies.begin());
    learnSequence.resetLearnControl (getNimbelParameter (learnIndex).getValue() > 0.5f);

    // The filter bank is designed before any parameter is pushed into the engine and before its
    // latency is read and published below.
    engine.designFilterBank();
    lookaheadThisBlock = getNimbelParameter (lookaheadIndex).getValue() > 0.5f;
    updateEngineParameters (false);
    lookaheadLatency.store (engine.getLookaheadLength());
    setLatencySamples (engine.getLatencySamples());
    lastBlockTime.store (juce::Time::currentTimeMillis());

    // Built on another thread, the id stays null and parameterValueChanged never reports, which
    // leaves every later Lookahead change to the timer or prepareToPlay.
    if (juce::MessageManager::existsAndIsCurrentThread())
        messageThreadId = juce::Thread::getCurrentThreadId();
    getNimbelParameter (lookaheadIndex).addListener (this);
    startTimer (latencyTimerMilliseconds);
}

NimbelAudioProcessor::~NimbelAudioProcessor()
{
    // The host deletes the editor first; should one still be open, its timer stops here and it
    // reads nothing of this processor any more.
    if (auto* editor = dynamic_cast<NimbelAudioProcessorEditor*> (getActiveEditor()))
        editor->processorDestroyed();

    // Both callbacks end here, while the members and parameters they use still exist.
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
        // Holding the callback lock keeps audio blocks and state restores out while filters and
        // delay lines are rebuilt.
        const juce::ScopedLock lock (getCallbackLock());

        // The design is redone only for a new rate. A host at 22050 Hz is prepared at 44100, which
        // equals the initial value, so only the resets below run.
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

        // Ramps jump straight to the current values, so a stream does not begin with a glide from
        // where the last one stopped.
        for (std::size_t i = 0; i < ramps.size(); ++i)
            ramps[i].setValue (parameters[i]->getRealValue());
    }

    // Called after the lock is released, because a changed latency makes the framework notify the
    // host.
    reportLatency();
}

// Callers record the rate in lastPreparedRate first. As this can run on the audio thread, it only
// stores the new look-ahead length; the host hears of it from reportLatency on the message thread.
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
    // Non-finite and huge samples would break the crossover states for good; subnormal ones
    // would pass the delay lines unchanged. All of them become 0 (the family's input rule).
    for (int channel = 0; channel < numChannels; ++channel)
        harvelin::plugin::cleanInputSamples (buffer.getWritePointer (channel), numSamples);
}

void NimbelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    lastBlockTime.store (juce::Time::currentTimeMillis(), std::memory_order_relaxed);
    // Stays false when the host offers no play head or no position.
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
    // An empty block leaves before the ramps and the learn sequence are touched, so it cannot
    // advance either.
    if (numSamples <= 0 || numChannels <= 0)
        return;

    sanitiseInput (buffer, numChannels, numSamples);

    const double hostRate = getSampleRate();
    // Catches a rate change that came without prepareToPlay. The lower bound stops a 22050 Hz
    // host, whose rate never equals the prepared 44100, from causing a redesign in every block.
    if (hostRate != lastPreparedRate && hostRate > 44000.0)
    {
        lastPreparedRate = hostRate;
        prepareEngine (hostRate);
    }

    for (std::size_t i = 0; i < ramps.size(); ++i)
        ramps[i].setTarget (parameters[i]->getRealValue(), 256);
    lookaheadThisBlock = getNimbelParameter (lookaheadIndex).getValue() > 0.5f;

    // The control must be passed on before beginBlock, which returns the mode for this block.
    learnSequence.setLearnPressed (getNimbelParameter (learnIndex).getValue() > 0.5f);

    float* const* channels = buffer.getArrayOfWritePointers();
    const auto block = learnSequence.beginBlock (channels, numChannels, numSamples);
    // The shelf filters live outside the engine, so the learn sequence can only ask for their
    // history to be cleared through this flag.
    if (block.restartFiltersAfterEngine)
    {
        trebleLeft.reset();
        trebleRight.reset();
    }

    float* left = channels[0];
    float* right = numChannels > 1 ? channels[1] : nullptr;

    switch (block.mode)
    {
        case LearnSequence::Mode::learning:
            updateEngineParameters (false);
            learnSequence.processLearning (left, right, numSamples);
            break;

        case LearnSequence::Mode::reducing:
            processReducing (left, right, numSamples);
            break;

        case LearnSequence::Mode::passThrough:
            updateEngineParameters (false);
            // The mix ramp is not stepped in this mode, so it is brought to its target here
            // instead of gliding when reduction starts.
            ramps[mixIndex].snap();
            passThrough (left, right, numSamples);
            break;
    }

    learnSequence.endBlock (block, channels, numChannels, numSamples);
}

void NimbelAudioProcessor::processReducing (float* left, float* right, int numSamples) noexcept
{
    // The shelf uses the same 44.1 kHz floor as prepareToPlay, so a 22050 Hz host gets a shelf
    // designed for 44100.
    const double rate = std::max (44100.0, getSampleRate());

    for (int i = 0; i < numSamples; ++i)
    {
        updateEngineParameters (true);

        const float inLeft = left[i];
        // A mono input feeds both engine inputs, and the right-hand result is then dropped.
        const float inRight = right != nullptr ? right[i] : inLeft;
        float processedLeft, processedRight, dryLeft, dryRight;
        engine.processSample (inLeft, inRight, processedLeft, processedRight, dryLeft, dryRight);

        // The shelf follows the smoothed Treble value; its design is recomputed whenever that
        // value (or the rate) differs from the one last set.
        const float trebleDb = ramps[trebleIndex].getNextValue();
        // shelfGainDb starts as NaN, which differs from everything, so the first sample always
        // designs the shelf. With Treble at rest the costly design is then skipped.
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
        // The shelf colours only the processed part, while the gain applies to both: at a mix of
        // 0.25 and 0 dB the output is 0.75 dry plus 0.25 shelved.
        left[i] = (dryLeft * (1.0f - mix) + shelvedLeft * mix) * gain;

        if (right != nullptr)
        {
            const float shelvedRight = trebleRight.processSingleSampleRaw (processedRight);
            right[i] = (dryRight * (1.0f - mix) + shelvedRight * mix) * gain;
        }
    }
}

// The samples still go through the engine, which keeps the delay in step with the reported
// latency. Mono is doubled as in processReducing.
void NimbelAudioProcessor::passThrough (float* left, float* right, int numSamples) noexcept
{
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

void NimbelAudioProcessor::updateEngineParameters (bool advance) noexcept
{
    const auto value = [this, advance] (int index)
    {
        auto& ramp = ramps[static_cast<std::size_t> (index)];
        return advance ? ramp.getNextValue() : ramp.target;
    };

    // Decided before the ramp advances: on while HPF moves or is not 0.
    const auto& hpfRamp = ramps[hpfIndex];
    // When HPF is turned to 0 the filter thus stays on until its ramp has arrived, rather than
    // cutting out at the start of the move.
    const bool sidechainOn = hpfRamp.isMoving() || hpfRamp.target != 0.0f;

    // With advance set, each of these five ramps moves one step per call, so processReducing must
    // call this exactly once per sample. Treble, Mix and Gain are stepped there instead.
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
    // The learn sequence sees no audio from bypassed blocks, so it has to be told that one went
    // by.
    learnSequence.noteBypassedBlock();

    passThrough (buffer.getWritePointer (0), numChannels > 1 ? buffer.getWritePointer (1) : nullptr, numSamples);
}

//==============================================================================
void NimbelAudioProcessor::reportLatency()
{
    // At 48 kHz the 20 ms look-ahead gives 960 samples. Repeated calls from the timer are cheap,
    // since the framework ignores an unchanged latency.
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
        // The lock makes the learned flag, profile and crossovers belong to the same moment.
        // Parameter values are atomics and are read after it.
        const juce::ScopedLock lock (getCallbackLock());
        state.learned = learnSequence.isLearned();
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
    // Reading always yields a full state, so even an empty blob is applied: not learned, the nine
    // leading parameters at 0 and Gain at 0.5.
    applyState (NimbelHostState::read (data, sizeInBytes));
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

        // Learn is taken from the state itself, together with the learned flag, so the sequence
        // starts from the restored control position.
        learnSequence.restore (state.learned, state.parameters[learnIndex] > 0.5f);
    }

    sendChangeMessage();
}

//==============================================================================
juce::AudioProcessorEditor* NimbelAudioProcessor::createEditor()
{
    return new NimbelAudioProcessorEditor (*this);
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
    // Mono to mono and stereo to stereo are accepted; mono to stereo and a disabled bus are
    // refused.
    return input == layouts.getMainOutputChannelSet() && (input.size() == 1 || input.size() == 2);
}

} // namespace nimbel
