/*
 * Turns a cycle phase into per-sample modulation of a stereo frame. The setters convert tempo,
 * rate and filter settings into a delay time and filter designs, and processSample then reads the
 * five tables at the given phase and runs glitch, volume, high-cut, low-cut and delay in that
 * order. The running flag links the two sides: while it is false a filter setting is designed in
 * at once, and once a frame has been processed it becomes a ramp that processSample advances.
 * Nothing here locks, so callers must keep table writes and setters apart from processing.
 */
#include "dsp/EnvelopeEngine.h"

#include <cmath>

namespace ostrel
{
namespace
{
    float startRate (float rate) noexcept
    {
        // NaN fails the comparison, but infinity passes it, hence the separate finite test.
        return rate >= 44000.0f && std::isfinite (rate) ? rate : 44100.0f;
    }

    float startTempo (float beatsPerMinute) noexcept
    {
        return beatsPerMinute > 0.0f && std::isfinite (beatsPerMinute) ? beatsPerMinute : 120.0f;
    }

    float limit01 (float value) noexcept
    {
        // The negated test sends NaN to 0 along with negative values; a plain value < 0 would let
        // NaN through.
        if (! (value >= 0.0f))
            return 0.0f;
        return value > 1.0f ? 1.0f : value;
    }
} // namespace

EnvelopeEngine::EnvelopeEngine (float initialTempo, float initialRate)
    : glitch (std::make_unique<GlitchBuffer>()),
      lowCut (RbjBiquad::highPass, 300.0f, 2.0f, 1.0f, startRate (initialRate)),
      highCut (RbjBiquad::lowPass, 700.0f, 0.5f, 0.0f, startRate (initialRate)),
      sampleRate (startRate (initialRate)),
      tempo (startTempo (initialTempo))
{
    // Built in the body because delay is declared before sampleRate, tempo and delayFactor, which
    // would still be uninitialised in the initialiser list. At 120 bpm and 0.5 beats this gives
    // 0.25 seconds.
    delay = std::make_unique<SyncedDelay> (60.0f / tempo * delayFactor, sampleRate);
    glitch->setSampleRate (sampleRate);

    // The ramps start from the filters' own settings because applyFilterValues writes all six at
    // once: changing one must not overwrite the other five with values nobody set.
    highCutQ.setTarget (highCut.getQ(), false);
    lowCutQ.setTarget (lowCut.getQ(), false);
    loopHighPassFrequency.setTarget (delay->getLoopHighPass().getFrequency(), false);
    loopHighPassQ.setTarget (delay->getLoopHighPass().getQ(), false);
    loopLowPassFrequency.setTarget (delay->getLoopLowPass().getFrequency(), false);
    loopLowPassQ.setTarget (delay->getLoopLowPass().getQ(), false);
    for (auto* value : { &highCutQ, &lowCutQ, &loopHighPassFrequency, &loopHighPassQ, &loopLowPassFrequency, &loopLowPassQ })
        value->setLength (harvelin::plugin::shortFadeSamples (sampleRate));

    auto& volume = tables[volumeTable];
    // The starting volume is a falling ramp, not the flat reset value: point 0 is 1 and point 735
    // is 1/736.
    for (int i = 0; i < EnvelopeTable::size; ++i)
        volume.setPointAt (i, 1.0f - static_cast<float> (i) / static_cast<float> (EnvelopeTable::size));
    for (int t = highCutTable; t < numTables; ++t)
        tables[(size_t) t].fill (flatValueOf (t));
}

float EnvelopeEngine::flatValueOf (int tableIndex) noexcept
{
    return tableIndex == volumeTable || tableIndex == highCutTable || tableIndex == glitchTable ? 1.0f : 0.0f;
}

EnvelopeTable& EnvelopeEngine::getTable (int index) noexcept
{
    return tables[(size_t) (index < 0 ? 0 : (index >= numTables ? numTables - 1 : index))];
}

const EnvelopeTable& EnvelopeEngine::getTable (int index) const noexcept
{
    return tables[(size_t) (index < 0 ? 0 : (index >= numTables ? numTables - 1 : index))];
}

void EnvelopeEngine::setSampleRate (float newSampleRate) noexcept
{
    if (! (newSampleRate > 0.0f) || ! std::isfinite (newSampleRate))
        return;
    if (static_cast<long long> (newSampleRate) == static_cast<long long> (sampleRate))
        return;

    sampleRate = newSampleRate;
    for (auto* value : { &highCutQ, &lowCutQ, &loopHighPassFrequency, &loopHighPassQ, &loopLowPassFrequency, &loopLowPassQ })
        value->setLength (harvelin::plugin::shortFadeSamples (sampleRate));
    lowCut.setSampleRate (newSampleRate);
    highCut.setSampleRate (newSampleRate);
    glitch->setSampleRate (newSampleRate);
    delay->setSampleRate (newSampleRate);
    updateDelayTime();
}

void EnvelopeEngine::setTempo (float beatsPerMinute) noexcept
{
    if (! (beatsPerMinute > 0.0f) || ! std::isfinite (beatsPerMinute))
        return;
    tempo = beatsPerMinute;
    updateDelayTime();
}

void EnvelopeEngine::setDelayFactor (float beats) noexcept
{
    if (! std::isfinite (beats))
        return;
    delayFactor = beats;
    updateDelayTime();
}

void EnvelopeEngine::updateDelayTime() noexcept
{
    delay->setDelayTime (60.0f / tempo * delayFactor);
}

void EnvelopeEngine::restart() noexcept
{
    running = false;
    delay->restart();
}

void EnvelopeEngine::setFilterValue (harvelin::plugin::ShortRamp& value, float newValue) noexcept
{
    if (! std::isfinite (newValue))
        return;
    value.setTarget (newValue, running);
    // Or-ed, so that a setting which does not move cannot cancel the stepping of another one still
    // under way.
    if (running)
        filterValuesMoving = filterValuesMoving || value.isMoving();
    else
        applyFilterValues();
}

void EnvelopeEngine::applyFilterValues() noexcept
{
    highCut.setQ (highCutQ.getCurrent());
    lowCut.setQ (lowCutQ.getCurrent());
    delay->getLoopHighPass().setFrequencyAndQ (loopHighPassFrequency.getCurrent(), loopHighPassQ.getCurrent());
    delay->getLoopLowPass().setFrequencyAndQ (loopLowPassFrequency.getCurrent(), loopLowPassQ.getCurrent());
}

void EnvelopeEngine::stepFilterValues() noexcept
{
    // Cleared first and set again if any ramp steps. After the last step one more call finds
    // nothing moving, applies the final values and leaves the flag false.
    filterValuesMoving = false;
    for (auto* value : { &highCutQ, &lowCutQ, &loopHighPassFrequency, &loopHighPassQ, &loopLowPassFrequency, &loopLowPassQ })
        if (value->isMoving())
        {
            value->next();
            filterValuesMoving = true;
        }
    applyFilterValues();
}

void EnvelopeEngine::processSample (float& left, float& right, double phase) noexcept
{
    if (filterValuesMoving)
        stepFilterValues();
    running = true;

    auto& glitchEnvelope = tables[glitchTable];
    // A repeated phase skips the glitch stage, so its buffer is not advanced. The initial
    // lastPhase of -100 lies outside 0..1, so the first frame is not taken for a repeat.
    if (phase != lastPhase)
    {
        const float g = limit01 (glitchEnvelope.valueAt (phase));
        // With g = 0.25 and a range of 0.5 seconds the read-back is 0.75 * 0.5 * 0.5 = 0.1875
        // seconds; g = 1 gives none.
        glitch->process (left, right, static_cast<double> ((1.0f - g) * 0.5f * glitchRange));
    }
    lastPhase = phase;

    // A depth of 0.4 turns a table value of 0.5 into 0.2 + 0.6 = 0.8; depth 0 holds the gain at 1.
    const float volumeTarget = tables[volumeTable].valueAt (phase) * volumeDepth + (1.0f - volumeDepth);
    smoothedVolume += (volumeTarget - smoothedVolume) * 0.01f;
    left *= smoothedVolume;
    right *= smoothedVolume;

    smoothedLowCut += (tables[lowCutTable].valueAt (phase) - smoothedLowCut) * 0.01f;
    smoothedHighCut += (tables[highCutTable].valueAt (phase) - smoothedHighCut) * 0.01f;
    const float send = tables[delaySendTable].valueAt (phase);

    // Squaring spends more of the envelope's travel on low frequencies: with the initial ranges,
    // 0.5 gives 2540 Hz here and 5060 Hz for the high-cut.
    lowCut.setFrequency (smoothedLowCut * smoothedLowCut * lowCutRangeMaximum + 40.0f);
    highCut.setFrequency (smoothedHighCut * smoothedHighCut * (20000.0f - highCutRangeMinimum) + highCutRangeMinimum);

    highCut.process (left, right);
    lowCut.process (left, right);

    // The send scales what enters the delay, not what comes out, so closing it does not mute
    // echoes already inside.
    float wetL = send * left;
    float wetR = send * right;
    delay->process (wetL, wetR);

    left += wetL;
    right += wetR;

    // A filter swept hard enough can in principle leave the finite range; start it over.
    if (! std::isfinite (left) || ! std::isfinite (right))
    {
        lowCut.reset();
        highCut.reset();
        left = 0.0f;
        right = 0.0f;
    }
}
} // namespace ostrel
