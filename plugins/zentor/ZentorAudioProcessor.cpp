/*
 * Runs mono or stereo audio through a multiband engine whose settings come from normalised host
 * parameters. Each block hands every parameter to the engine, then works in chunks of at most
 * bufferFrames: the input is cleaned, interleaved, kept in a dry delay line, processed and written
 * back under the bypass fade. Program changes and state loading only set parameters; the engine
 * sees them at the next block. Block processing leaves the latency in an atomic, and
 * publishLatency passes it on to the host.
 */
#include "ZentorAudioProcessor.h"

#include "ui/ZentorAudioProcessorEditor.h"

#include <plugin/InputCleaning.h>
#include <plugin/NormalisedValue.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <algorithm>
#include <cmath>

namespace zentor
{
namespace
{
// A provisional rate, used until prepareToPlay gives the host's.
constexpr double engineConstructionRate = 44100.0;
// The state is one float for each parameter in index order, so reordering or inserting parameters
// would change the meaning of saved states.
constexpr size_t stateSize = static_cast<size_t> (numParameters) * sizeof (float);

// Maps of the normalised values to the engine's units.
inline float splitHz (float v) noexcept { return 4980.0f * (v * v) + 20.0f; }
// Linear in decibels: 0 gives -48, 0.5 gives -24 and 1 gives 0.
inline float thresholdDb (float v) noexcept { return 48.0f * v - 48.0f; }
// Squared for finer steps at low ratios: 0 gives 1, 0.5 gives 6 and 1 gives 21.
inline float ratioFor (float v) noexcept { return 20.0f * (v * v) + 1.0f; }
// The middle position is unity: 0.5 gives 1, while 0 gives silence and 1 gives a factor of 4.
inline float gainFor (float v) noexcept { return (2.0f * v) * (2.0f * v); }
// Linear from 0 to about 0.091 seconds.
inline float timeSeconds (float v) noexcept { return v * 200.0f / 2197.0f; }
} // namespace

//==============================================================================
ZentorAudioProcessor::ZentorAudioProcessor (MillisecondClock millisecondClock)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      programGuard (millisecondClock)
{
    parameters.reserve (numParameters);
    for (int i = 0; i < numParameters; ++i)
    {
        auto parameter = std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { parameterNames[i], 1 }, parameterNames[i],
            juce::NormalisableRange<float> (0.0f, 1.0f), programValues[0][i]);
        // This list holds plain pointers; addParameter takes ownership. Both follow the index
        // order that the rest of the class relies on.
        parameters.push_back (parameter.get());
        addParameter (parameter.release());
    }

    // The engine needs the parameters to exist first, and the latency query below needs the
    // engine.
    engine = std::make_unique<TumboProcessor> (engineConstructionRate);
    updateParameters();

    // Two slots per frame, allocated once here so that processAudio works in fixed buffers.
    interleaved.assign (static_cast<size_t> (bufferFrames) * 2, 0.0f);
    dryDelay.assign (static_cast<size_t> (dryDelayFrames) * 2, 0.0f);

    const int latency = getEngineLatencySamples();
    pendingLatency.store (latency);
    setLatencySamples (latency);

    startTimerHz (20);
}

ZentorAudioProcessor::~ZentorAudioProcessor()
{
    // Stopped first, so that no timer callback runs while the members are being destroyed.
    stopTimer();
}

//==============================================================================
void ZentorAudioProcessor::prepareToPlay (double sampleRate, int)
{
    {
        // Hosts do not process while preparing, but the lock keeps this safe if one does.
        const juce::ScopedLock lock (getCallbackLock());
        engine->setSampleRate (sampleRate);
        // Playback starts afresh: nothing of earlier audio is replayed from the delay lines.
        engine->reset();
        clearDryDelay();
    }

    const int latency = getEngineLatencySamples();
    // The pending value is set along with the host's; otherwise publishLatency could put back an
    // older figure.
    pendingLatency.store (latency);
    setLatencySamples (latency);
}

void ZentorAudioProcessor::reset()
{
    const juce::ScopedLock lock (getCallbackLock());
    engine->reset();
    clearDryDelay();
}

void ZentorAudioProcessor::clearDryDelay() noexcept
{
    // Both callers hold the callback lock, since processAudio uses the same line and index.
    std::fill (dryDelay.begin(), dryDelay.end(), 0.0f);
    dryWriteIndex = 0;
}

bool ZentorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    // Mono to mono and stereo to stereo pass; mono to stereo is refused, as is a disabled main
    // bus.
    return input == output && (output.size() == 1 || output.size() == 2);
}

//==============================================================================
float ZentorAudioProcessor::parameterValue (int index) const noexcept
{
    return harvelin::plugin::normalisedOr (parameters[(size_t) index]->get(), programValues[0][index]);
}

void ZentorAudioProcessor::updateParameters() noexcept
{
    auto v = [this] (int index) { return parameterValue (index); };

    engine->setLowSplit (splitHz (v (lowFreqSplit)));
    engine->setMidSplit (splitHz (v (midFreqSplit)));
    engine->setInputGain (gainFor (v (inputGain)));
    engine->setOutputGain (gainFor (v (outputGain)));
    engine->setLookahead (v (lookaheadOnOff));
    engine->setLimiter (v (limiterOnOff));

    // Band parameters are found by adding the band number to the low band's index, so each group's
    // bands must stay adjacent and in the engine's band order.
    for (int band = 0; band < TumboProcessor::numBands; ++band)
    {
        engine->setThreshold (band, thresholdDb (v (lowThreshold + band)));
        engine->setRatio (band, ratioFor (v (lowRatio + band)));
        engine->setMute (band, v (lowMuteOnOff + band));
        engine->setAttack (band, timeSeconds (v (lowAttack + band)));
        engine->setRelease (band, timeSeconds (v (lowRelease + band)));
        engine->setMakeup (band, gainFor (v (lowMakeup + band)));
        engine->setBypass (band, v (lowBypass + band));
    }
}

int ZentorAudioProcessor::getEngineLatencySamples() const noexcept
{
    // Works from the parameters rather than the engine's present state; a switch counts as on from
    // 0.5 upward.
    return engine->getDelaySamples (parameterValue (lookaheadOnOff) >= 0.5f, parameterValue (limiterOnOff) >= 0.5f);
}

void ZentorAudioProcessor::updateLatency() noexcept
{
    // Only stored here, because setLatencySamples notifies the host and does not belong in block
    // processing. Relaxed order is enough since no other data depends on the number.
    pendingLatency.store (engine->getLatencySamples(), std::memory_order_relaxed);
}

void ZentorAudioProcessor::publishLatency()
{
    const int latency = pendingLatency.load (std::memory_order_relaxed);
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

//==============================================================================
void ZentorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void ZentorAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void ZentorAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    if (numSamples <= 0)
        return;

    // The latency is read after the parameters are handed over, so that it reflects the new switch
    // settings. Both happen even for a buffer without channels.
    updateParameters();
    updateLatency();

    const int numChannels = buffer.getNumChannels();
    if (numChannels <= 0)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = (getTotalNumOutputChannels() > 1 && numChannels > 1) ? buffer.getWritePointer (1) : nullptr;
    float* frames = interleaved.data();
    float* dry = dryDelay.data();
    // Masking wraps correctly only while dryDelayFrames is a power of two, and the line must be
    // longer than the engine's largest latency.
    constexpr int dryMask = dryDelayFrames - 1;
    // Bypassed, the output is the dry input delayed as the engine would delay it; the host's
    // bypass fades between the two once audio runs.
    bypassHeard.setLength (harvelin::plugin::shortFadeSamples (engine->getSampleRate()));
    bypassHeard.setOn (bypassed, engine->isRunning());
    const bool dryHeard = ! bypassHeard.isOff();
    // The line is filled even when the dry signal is not heard, so a bypass that starts later
    // finds past audio ready.
    const int dryDelaySamples = dryHeard ? engine->getLatencySamples() : 0;

    for (int start = 0; start < numSamples; start += bufferFrames)
    {
        const int count = std::min (bufferFrames, numSamples - start);
        float* l = left + start;
        float* r = right != nullptr ? right + start : nullptr;

        // A band without a passband (low split at or above the mid split): the engine processes
        // silence, letting what it holds play out. Where a host moved a split there, the input
        // fades out and back in over a few milliseconds.
        inputHeard.setLength (harvelin::plugin::shortFadeSamples (engine->getSampleRate()));
        inputHeard.setOn (! engine->hasEmptyBand(), engine->isRunning() && engine->wasSplitMovedWhileRunning());

        // Interleave the cleaned input for the engine, and keep it in the dry delay for the
        // bypass. Without a right channel the left sample fills both slots.
        for (int i = 0; i < count; ++i)
        {
            // Both channels are read before the delayed samples overwrite them, as the buffer is
            // processed in place.
            const float inLeft = harvelin::plugin::cleanInputSample (l[i]);
            const float inRight = r != nullptr ? harvelin::plugin::cleanInputSample (r[i]) : inLeft;
            frames[2 * i] = inLeft;
            frames[2 * i + 1] = inRight;

            float* slot = dry + 2 * dryWriteIndex;
            slot[0] = inLeft;
            slot[1] = inRight;
            if (dryHeard)
            {
                // The current frame is already written, so a delay of 0 returns it. Adding the
                // line's length keeps the index from going negative: with 8 frames, write index 2
                // and delay 5, (2 - 5 + 8) & 7 is frame 5.
                const float* delayed = dry + 2 * ((dryWriteIndex - dryDelaySamples + dryDelayFrames) & dryMask);
                l[i] = delayed[0];
                if (r != nullptr)
                    r[i] = delayed[1];
            }
            dryWriteIndex = (dryWriteIndex + 1) & dryMask;
        }

        // Only the engine's copy is silenced or faded; the dry delay already holds the input at
        // full level.
        if (inputHeard.isOff())
            std::fill (frames, frames + 2 * count, 0.0f);
        else if (inputHeard.isMoving())
            for (int i = 0; i < count; ++i)
            {
                const float heard = inputHeard.next();
                frames[2 * i] *= heard;
                frames[2 * i + 1] *= heard;
            }

        engine->process (frames, count);

        // While the dry signal is heard, l and r already hold it, delayed, and frames holds the
        // engine's output for the same stretch of time.
        harvelin::plugin::writeUnderBypass (frames, l, r, count, bypassHeard, dryHeard);
    }

    // Channels the engine does not write carry silence, never stale data.
    for (int channel = right != nullptr ? 2 : 1; channel < numChannels; ++channel)
        buffer.clear (channel, 0, numSamples);
}

//==============================================================================
juce::AudioProcessorEditor* ZentorAudioProcessor::createEditor()
{
    // The caller takes ownership of the editor.
    return new ZentorAudioProcessorEditor (*this);
}

void ZentorAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;
    // Choosing the current program again changes nothing, so edited parameter values survive.
    if (index == currentProgram.load())
        return;
    // The guard is told of every state load, and when it refuses, neither the program number nor
    // the parameters change.
    if (! programGuard.allowsProgramChange())
        return;

    // Stored before the parameters are set, so a listener they notify already reads the new
    // program number.
    currentProgram.store (index);
    for (int i = 0; i < numParameters; ++i)
        parameters[(size_t) i]->setValueNotifyingHost (programValues[index][i]);
}

const juce::String ZentorAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};
    return programNames[index];
}

//==============================================================================
void ZentorAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The state replaces whatever the block held.
    destData.setSize (0);
    harvelin::plugin::StateBlobWriter writer (destData, stateSize);
    // Only parameter values are written; the program number is not part of the state.
    for (int i = 0; i < numParameters; ++i)
        writer.writeFloat (parameterValue (i));
}

void ZentorAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The guard is told before any value changes, and even when the blob turns out to be empty.
    programGuard.stateLoaded();

    // Whole words only: the parameters a short blob does not cover keep their values.
    harvelin::plugin::StateBlobReader reader (data, sizeInBytes);
    // A blob of 10 bytes holds two whole words, so it sets parameters 0 and 1 and leaves the
    // others alone.
    for (int i = 0; i < numParameters && reader.hasWord(); ++i)
        parameters[(size_t) i]->setValueNotifyingHost (harvelin::plugin::normalisedOr (reader.readFloat(), programValues[0][i]));
}

juce::int32 ZentorAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                  const juce::AudioChannelSet& mainOutputLayout,
                                                                  bool idForAudioSuite) const
{
    return harvelin::plugin::aaxPluginIdOfLayout (*this, identity::aaxPluginIds, mainInputLayout, mainOutputLayout,
                                                  idForAudioSuite);
}
} // namespace zentor
