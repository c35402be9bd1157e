/*
 * Runs the audio through the envelope engine at a phase in [0, 1) derived from the host's beat
 * position, and saves and restores the whole state as one fixed-layout blob. Each block first
 * applies changed parameters, then reads the transport, then steps the phase sample by sample
 * while mixing in the bypass fade. Tables are shared with the editor and guarded by the callback
 * lock; the level display, the phase and the view settings are atomics. The constructor loads its
 * defaults through the same path as a host restore.
 */
#include "OstrelAudioProcessor.h"

#include "ui/OstrelAudioProcessorEditor.h"

#include <plugin/InputCleaning.h>
#include <plugin/NormalisedValue.h>
#include <plugin/StateBlobReader.h>
#include <plugin/StateBlobWriter.h>

#include <cmath>

namespace ostrel
{
namespace
{
    using harvelin::plugin::normalisedOr;

    // Layout of the host state blob (little-endian, in this order): the five tables' points as
    // float32 (14720 bytes), the parameter values as float32, the grid and page indices as int32,
    // the stored width as float32.
    constexpr int tablesBytes = EnvelopeEngine::numTables * EnvelopeTable::size * 4;
    // Ties the declared size to the fields. Adding a table point or a parameter stops the build
    // until stateSize follows, and a larger stateSize makes setStateInformation refuse blobs saved
    // with the smaller one.
    static_assert (tablesBytes + numParameters * 4 + 4 + 4 + 4 == OstrelAudioProcessor::stateSize, "state layout");

    /** x modulo m for m > 0, in [0, m) also for negative x. */
    double floorModulo (double x, double m) noexcept
    {
        // With x = -1 and m = 4 the floor is -1, so r = 3. A tiny negative x can round up to m
        // itself, which lies outside the range; that case and NaN both give 0.
        const double r = x - m * std::floor (x / m);
        return r >= 0.0 && r < m ? r : 0.0;
    }

    /** The state a new instance starts with: flat tables (volume, high-cut and glitch at 1,
        low-cut and delay send at 0), the parameter defaults, grid 0, page 0, width 60. */
    juce::MemoryBlock makeDefaultState()
    {
        juce::MemoryBlock block;
        // The write order here has to match getStateInformation and the reads in
        // setStateInformation, because the fields carry no tags: a swapped pair would be read back
        // as each other.
        harvelin::plugin::StateBlobWriter writer (block, OstrelAudioProcessor::stateSize);
        for (int t = 0; t < EnvelopeEngine::numTables; ++t)
            for (int i = 0; i < EnvelopeTable::size; ++i)
                writer.writeFloat (EnvelopeEngine::flatValueOf (t));
        for (int p = 0; p < numParameters; ++p)
            writer.writeFloat (parameterTable[(size_t) p].defaultValue);
        writer.writeInt (0);
        writer.writeInt (0);
        writer.writeFloat (OstrelAudioProcessor::defaultWidth);
        return block;
    }
} // namespace

OstrelAudioProcessor::OstrelAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (std::make_unique<EnvelopeEngine> (120.0f, 44100.0f))
{
    for (auto& entry : display)
        entry.store (0.0f, std::memory_order_relaxed);

    for (size_t p = 0; p < parameterTable.size(); ++p)
    {
        const auto& info = parameterTable[p];
        // The table's order has to match ParameterIndex, since updateParameters casts the position
        // to that enum. The base class takes ownership in addParameter; the array keeps plain
        // pointers for quick access from the audio thread.
        auto parameter = std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { info.name, 1 }, info.name, juce::NormalisableRange<float> (0.0f, 1.0f), info.defaultValue);
        parameters[p] = parameter.get();
        addParameter (parameter.release());
    }
    // NaN compares unequal to everything, itself included, so the equality test in
    // updateParameters cannot skip a parameter that has not been applied yet.
    appliedValues.fill (std::numeric_limits<float>::quiet_NaN()); // the first block applies all

    // This has to come after the engine and the parameters exist, because restoring writes to
    // both.
    const auto defaultState = makeDefaultState();
    setStateInformation (defaultState.getData(), static_cast<int> (defaultState.getSize()));
}

OstrelAudioProcessor::~OstrelAudioProcessor() = default;

juce::AudioProcessorEditor* OstrelAudioProcessor::createEditor()
{
    return new OstrelAudioProcessorEditor (*this);
}

bool OstrelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    // Input and output must match, so only mono to mono and stereo to stereo are accepted.
    return layouts.getMainInputChannelSet() == output;
}

juce::int32 OstrelAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                  const juce::AudioChannelSet& mainOutputLayout,
                                                                  bool idForAudioSuite) const
{
    return harvelin::plugin::aaxPluginIdOfLayout (*this, identity::aaxPluginIds, mainInputLayout, mainOutputLayout,
                                                  idForAudioSuite);
}

void OstrelAudioProcessor::prepareToPlay (double newSampleRate, int)
{
    // The negated comparison also catches NaN, which a plain "<= 0" test would let through. A
    // refused rate leaves the previous one in force.
    if (! (newSampleRate > 0.0) || ! std::isfinite (newSampleRate))
        return;
    sampleRate = newSampleRate;
    engine->setSampleRate (static_cast<float> (newSampleRate));
    // Playback starts afresh: the settings of the first block apply at once.
    engine->restart();
}

void OstrelAudioProcessor::resetTable (int page)
{
    if (page < 0 || page >= numPages)
        return;
    // The host wrapper holds this lock while it renders a block, so the table cannot change under
    // the engine in mid-block. Pages and tables share one numbering, which is why the page serves
    // as the table index.
    const juce::ScopedLock lock (getCallbackLock());
    engine->getTable (page).fill (EnvelopeEngine::flatValueOf (page));
}

void OstrelAudioProcessor::setGridIndex (int index) noexcept
{
    gridIndex.store (index >= 0 && index < numGrids ? index : 0);
}

void OstrelAudioProcessor::setEnvelopePage (int page) noexcept
{
    envelopePage.store (page >= 0 && page < numPages ? page : 0);
}

float OstrelAudioProcessor::getDisplayValue (int index) const noexcept
{
    return index >= 0 && index < displaySize ? display[(size_t) index].load (std::memory_order_relaxed) : 0.0f;
}

void OstrelAudioProcessor::updateParameters() noexcept
{
    for (size_t p = 0; p < parameters.size(); ++p)
    {
        const float v = normalisedOr (parameters[p]->get(), parameterTable[p].defaultValue);
        // Comparing with the last applied value means the mapping and the engine's setter run only
        // for a parameter that has moved, not for all of them in each block.
        if (v == appliedValues[p])
            continue;
        appliedValues[p] = v;

        switch (static_cast<ParameterIndex> (p))
        {
            // The cycle length is the one setting kept here and not in the engine: readTransport
            // needs it to turn beats into a phase.
            case envelopeLength:        cycleBeats = mapping::cycleBeats (v); break;
            case delayTimeFactor:       engine->setDelayFactor (mapping::delayBeats (v)); break;
            case delayFeedback:         engine->setDelayFeedback (mapping::delayFeedback (v)); break;
            case delayLowCutFrequency:  engine->setDelayLowCutFrequency (mapping::delayFilterFrequency (v)); break;
            case delayLowCutResonance:  engine->setDelayLowCutQ (mapping::delayFilterQ (v)); break;
            case delayHighCutFrequency: engine->setDelayHighCutFrequency (mapping::delayFilterFrequency (v)); break;
            case delayHighCutResonance: engine->setDelayHighCutQ (mapping::delayFilterQ (v)); break;
            case highCutResonance:      engine->setHighCutQ (mapping::envelopeFilterQ (v)); break;
            case highCutRange:          engine->setHighCutRangeMinimum (mapping::highCutMinimum (v)); break;
            case lowCutResonance:       engine->setLowCutQ (mapping::envelopeFilterQ (v)); break;
            case lowCutRange:           engine->setLowCutRangeMaximum (mapping::lowCutMaximum (v)); break;
            case glitchRange:           engine->setGlitchRange (v); break;
            case volumeRange:           engine->setVolumeDepth (v); break;
            case numParameters:         break;
        }
    }
}

void OstrelAudioProcessor::readTransport (double& startPhase, double& phaseStep) noexcept
{
    auto* host = getPlayHead();
    if (host == nullptr)
    {
        // Without a playhead there is no song position, so each block starts at phase 0.
        heldBeats = 0.0;
    }
    else if (const auto position = host->getPosition(); position.hasValue())
    {
        // A tempo the host cannot mean (0, negative, NaN, infinite) keeps the last valid one.
        if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
            tempo = *bpm;

        // While the host is stopped heldBeats keeps its last value, so each block starts from the
        // same phase; the tempo above is still followed. When playing, the beat position is
        // preferred, then samples, then seconds: 88200 samples at 44100 Hz and 120 bpm are 2 s, or
        // 4 beats. If none is given, the held position stays.
        if (position->getIsPlaying())
        {
            double beats = heldBeats;
            if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
                beats = *ppq;
            else if (const auto samples = position->getTimeInSamples(); samples.hasValue())
                beats = static_cast<double> (*samples) / sampleRate * tempo / 60.0;
            else if (const auto seconds = position->getTimeInSeconds(); seconds.hasValue() && std::isfinite (*seconds))
                beats = *seconds * tempo / 60.0;
            heldBeats = std::isfinite (beats) ? beats : 0.0;
        }
    }

    // The cycle in samples, never shorter than one sample.
    const double cycleSamples = std::max (1.0, 60.0 / tempo * sampleRate * cycleBeats);
    // At 120 bpm, 44100 Hz and a 4-beat cycle the cycle lasts 88200 samples. The one-sample
    // minimum keeps the step at 1 or below, which processAudio relies on when it wraps the phase
    // with a single subtraction.
    phaseStep = 1.0 / cycleSamples;
    // In a 4-beat cycle, beat 5 gives phase 0.25 and beat -1, in a pre-roll, gives 0.75. The check
    // after it also turns a NaN quotient into 0.
    startPhase = floorModulo (heldBeats, cycleBeats) / cycleBeats;
    if (! (startPhase >= 0.0 && startPhase < 1.0))
        startPhase = 0.0;
}

void OstrelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void OstrelAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

void OstrelAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool bypassed) noexcept
{
    juce::ScopedNoDenormals noDenormals;

    // Parameters go first because readTransport uses the cycle length they set. Both run before
    // the early return for empty buffers, so even a block without samples takes over new settings.
    updateParameters();

    double phase = 0.0, phaseStep = 0.0;
    readTransport (phase, phaseStep);

    // The delay follows the host's tempo down to 30 beats per minute; below that only the
    // envelope cycle follows.
    if (tempo >= 30.0 && static_cast<float> (tempo) != engine->getTempo())
        engine->setTempo (static_cast<float> (tempo));

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (numSamples <= 0 || numChannels <= 0)
        return;

    // Channels beyond the inputs may arrive with leftover data, so they are silenced before use.
    const int numInputs = getTotalNumInputChannels();
    for (int channel = std::max (numInputs, 0); channel < numChannels; ++channel)
        buffer.clear (channel, 0, numSamples);

    float* left = buffer.getWritePointer (0);
    // Null for a mono output. The engine is still given two samples then, the right one being a
    // copy of the left.
    float* right = numChannels > 1 && getTotalNumOutputChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    const bool leftIsInput = numInputs > 0;
    const bool rightIsInput = right != nullptr && numInputs > 1;

    // Bypass is a crossfade, not a switch, to avoid a click. The length is set anew in each block
    // because it depends on the sample rate.
    bypassHeard.setLength (harvelin::plugin::shortFadeSamples (engine->getSampleRate()));
    bypassHeard.setOn (bypassed, engine->isRunning());

    double lastPhase = phase;
    for (int i = 0; i < numSamples; ++i)
    {
        float l = leftIsInput ? harvelin::plugin::cleanInputSample (left[i]) : 0.0f;
        float r = rightIsInput ? harvelin::plugin::cleanInputSample (right[i]) : l;

        // The display is indexed by phase, not time: phase 0.5 lands halfway along. It holds the
        // left input's level before processing, and the last sample to fall in a slot wins. The
        // upper limit protects against rounding at the end of the cycle.
        const int displayIndex = std::min (static_cast<int> (displaySize * phase), displaySize - 1);
        display[(size_t) displayIndex].store (std::abs (l), std::memory_order_relaxed);

        // Copied before processSample, which overwrites l and r. The engine runs during bypass
        // too, so its state stays current for the fade back; at heard = 0.25 the output is 75 %
        // processed and 25 % dry.
        const float dryLeft = l, dryRight = r;
        engine->processSample (l, r, phase);
        if (! bypassHeard.isOff())
        {
            const float heard = bypassHeard.next();
            l = l * (1.0f - heard) + dryLeft * heard;
            r = r * (1.0f - heard) + dryRight * heard;
        }
        left[i] = l;
        if (right != nullptr)
            right[i] = r;

        // Taken before the step, so that the published phase belongs to the last sample rendered
        // and not to the next one.
        lastPhase = phase;
        phase += phaseStep;
        if (phase >= 1.0)
            phase -= 1.0;
    }

    currentPhase.store (static_cast<float> (lastPhase), std::memory_order_relaxed);
}

void OstrelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // Appended to whatever the destination already holds; the room is made before the lock.
    harvelin::plugin::StateBlobWriter writer (destData, stateSize);

    {
        // The editor writes the tables under this lock.
        const juce::ScopedLock lock (getCallbackLock());
        for (int t = 0; t < EnvelopeEngine::numTables; ++t)
        {
            const auto& table = engine->getTable (t);
            for (int i = 0; i < EnvelopeTable::size; ++i)
                writer.writeFloat (table.getPoint (i));
        }
    }

    // The cast is needed because AudioParameterFloat declares getValue private, while the base
    // class has it public.
    for (int p = 0; p < numParameters; ++p)
        writer.writeFloat (static_cast<juce::AudioProcessorParameter*> (parameters[(size_t) p])->getValue());

    writer.writeInt (gridIndex.load());
    writer.writeInt (envelopePage.load());
    writer.writeFloat (storedWidth.load());
}

void OstrelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // A blob shorter than the layout is not ours; bytes beyond it are ignored.
    if (data == nullptr || sizeInBytes < stateSize)
        return;
    harvelin::plugin::StateBlobReader reader (data, sizeInBytes);

    // Everything is decoded and checked into local arrays first, so the lock that holds up the
    // audio thread covers only the copying of finished tables.
    std::array<std::array<float, EnvelopeTable::size>, EnvelopeEngine::numTables> tables;
    for (int t = 0; t < EnvelopeEngine::numTables; ++t)
        for (int i = 0; i < EnvelopeTable::size; ++i)
            tables[(size_t) t][(size_t) i] = normalisedOr (reader.readFloat(), EnvelopeEngine::flatValueOf (t));

    std::array<float, numParameters> values;
    for (int p = 0; p < numParameters; ++p)
        values[(size_t) p] = normalisedOr (reader.readFloat(), parameterTable[(size_t) p].defaultValue);

    // Read in layout order, since each read moves the reader on. The setters below turn an index
    // out of range into 0.
    const juce::int32 grid = reader.readInt();
    const juce::int32 page = reader.readInt();
    const float width = reader.readFloat();

    {
        const juce::ScopedLock lock (getCallbackLock());
        for (int t = 0; t < EnvelopeEngine::numTables; ++t)
            engine->getTable (t).assign (tables[(size_t) t].data());
    }

    // Host notifications go out after the lock is released.
    for (int p = 0; p < numParameters; ++p)
        parameters[(size_t) p]->setValueNotifyingHost (values[(size_t) p]);

    setGridIndex (grid);
    setEnvelopePage (page);
    storedWidth.store (std::isfinite (width) ? width : defaultWidth);

    // Sent last, so that listeners find the tables, parameters and view settings already restored.
    stateRestored.sendChangeMessage();
}
} // namespace ostrel
