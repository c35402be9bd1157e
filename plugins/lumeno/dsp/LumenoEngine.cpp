/*
 * Adds an oscillator and a noise layer to the audio, both shaped by the part of the input that a
 * band-pass and a threshold pick out. process cuts the block into chunks, and each chunk runs four
 * stages that hand over through member arrays: the trigger first, then oscillator and noise, which
 * read it, then the output mix. Settings come from smoothers; while those of a stage rest, it
 * works with fixed settings for the whole chunk, otherwise it draws new ones at every sample.
 * prepare must run first, since it hands the sample rate to the envelopes and generators.
 */
#include "dsp/LumenoEngine.h"

#include <algorithm>
#include <cmath>

#include <xmmintrin.h>

namespace lumeno
{
namespace
{
/** The largest of start and the magnitudes of x[0..n): the value that
    start = std::max (start, std::abs (x[j])) gives for j in order, four lanes at a time (the
    maximum of a set does not depend on the order; a NaN is passed over either way). */
float maxMagnitude (float start, const float* x, int n) noexcept
{
    // -0.0f has only the sign bit set, so andnot with it leaves the absolute value.
    const __m128 signBits = _mm_set1_ps (-0.0f);
    __m128 lanes = _mm_set1_ps (start);
    int j = 0;
    for (; j + 4 <= n; j += 4)
        lanes = _mm_max_ps (_mm_andnot_ps (signBits, _mm_loadu_ps (x + j)), lanes); // (x > lanes) ? x : lanes
    alignas (16) float values[4];
    _mm_store_ps (values, lanes);
    float result = std::max (std::max (values[0], values[1]), std::max (values[2], values[3]));
    // Takes the up to three samples left over: with n = 10 the vector loop covers 0 to 7 and this
    // one 8 and 9. With n = 0 the result is start.
    for (; j < n; ++j)
        result = std::max (result, std::abs (x[j]));
    return result;
}

/** The largest of start and the four lanes (a NaN lane is passed over, as std::max (start, x)
    passes over a NaN x). */
float maxOfLanes (float start, __m128 lanes) noexcept
{
    // start has to be the second operand, because _mm_max_ps returns that one when either is NaN.
    lanes = _mm_max_ps (lanes, _mm_set1_ps (start));
    alignas (16) float values[4];
    _mm_store_ps (values, lanes);
    return std::max (std::max (values[0], values[1]), std::max (values[2], values[3]));
}

/** True when none of the smoothers moves: each would hand out its target at every sample. */
template <typename... Ramps>
bool atRest (const Ramps&... ramps) noexcept
{
    // One moving smoother is enough to send its stage down the per-sample path. The stages ask
    // once per chunk, so a smoother that arrives midway still finishes the chunk there; only the
    // solo crossfade asks again at every sample.
    return ((ramps.stepsLeft <= 0) && ...);
}
} // namespace

//==================================================================================================
void LumenoEngine::prepare (double rate, float oscillatorAttackMs, float oscillatorReleaseMs, float oscillatorFrequencyHz) noexcept
{
    sampleRate = rate;
    sampleRateFloat = static_cast<float> (rate);

    // The rate has to reach the envelope before the times do: a changed time is turned into a
    // coefficient at once, with the stored rate.
    oscillatorEnvelope.prepare (rate);
    oscillatorEnvelope.setAttackTime (oscillatorAttackMs);
    oscillatorEnvelope.setReleaseTime (oscillatorReleaseMs);
    noiseEnvelope.prepare (rate);

    // The rise is half the attack and the fall the full release, in whole samples: at 48 kHz, 5 ms
    // is 240 samples and gives rise = 120, and 260 ms gives fall = 12480. setThumpValues derives
    // both again whenever it runs.
    const int rise = static_cast<int> (static_cast<int> (rate * oscillatorEnvelope.getAttackTime() * 0.001) * 0.5);
    const int fall = static_cast<int> (rate * oscillatorEnvelope.getReleaseTime() * 0.001);
    thump.prepare (rate, oscillatorFrequencyHz, rise, fall);
    noise.prepare (rate);
    extractor.prepare (rate);

    for (auto& smoother : smoothers)
        smoother.snap();
}

LumenoEngine::Levels LumenoEngine::process (float* left, float* right, int numInputs, int numOutputs, int numSamples, bool solo,
                                            harvelin::plugin::ShortFade* soloFade) noexcept
{
    Levels levels;
    // The member arrays need room for chunkLength samples only, whatever numSamples is. levels is
    // passed through all chunks, so its maxima cover the whole block. right may be null and is
    // then handed on as null rather than offset.
    for (int start = 0; start < numSamples; start += chunkLength)
        processChunk (left + start, right != nullptr ? right + start : nullptr, numInputs, numOutputs,
                      std::min (chunkLength, numSamples - start), solo, soloFade, levels);

    thump.publishCurrentFrequency();
    noise.publishLastGain();
    return levels;
}

void LumenoEngine::processChunk (float* left, float* right, int numInputs, int numOutputs, int n, bool solo,
                                 harvelin::plugin::ShortFade* soloFade, Levels& levels) noexcept
{
    // The order is fixed: the later stages read trigger[], and processOutput mixes oscillator[]
    // and the noise arrays. It comes last also because it writes over left and right, which hold
    // the dry input until then.
    processTrigger (left, right, numInputs, n, levels);
    processThump (n, levels);
    processNoise (n, levels);
    processOutput (left, right, numInputs, numOutputs, n, solo, soloFade, levels);
}

//==================================================================================================
void LumenoEngine::processTrigger (const float* left, const float* right, int numInputs, int n, Levels& levels) noexcept
{
    // The mono detector input: the single input channel itself, or (left + right) x 0.707.
    const float* m = left;
    if (numInputs >= 2)
    {
        // right is read as soon as there are two inputs and must not be null then. With one input
        // m stays on left and nothing is copied.
        for (int j = 0; j < n; ++j)
            mono[j] = (left[j] + right[j]) * 0.707f;
        m = mono;
    }
    levels.input = maxMagnitude (levels.input, m, n);

    auto& frequency = smoothers[trigFrequencyIndex];
    auto& width = smoothers[trigWidthIndex];
    auto& floor = smoothers[trigFloorIndex];
    auto& level = smoothers[trigLevelIndex];

    if (atRest (frequency, width, floor, level))
    {
        triggerBandPass.design (sampleRate, frequency.target, width.target);
        extractor.setThreshold (floor.target);
        // One design for the whole chunk: the band-pass runs in vector steps, and the extractor
        // takes each band-passed sample as it comes.
        const float levelGain = trigLevelGain (level.target);
        triggerBandPass.process (
            n, [m] (int j) { return m[j]; },
            [this, levelGain] (int j, float b)
            {
                // The extractor takes a level from positive input only, hence the magnitude; the
                // sign of the trigger comes from b itself.
                const float g = extractor.process (std::abs (b));
                // Keeps what the extractor's gain would take away: g = 1 gives a trigger of 0,
                // while b = 0.8 with g = 0.25 gives 0.6 before the level gain.
                trigger[j] = (b - g * b) * levelGain;
            });
    }
    else
    {
        for (int j = 0; j < n; ++j)
        {
            // The new design and threshold are in place before the sample they belong to is
            // filtered. Each of the four smoothers is drawn exactly once per sample, so they stay
            // in step with the audio.
            triggerBandPass.design (sampleRate, frequency.getNextValue(), width.getNextValue());
            extractor.setThreshold (floor.getNextValue());
            const float b = triggerBandPass.process (m[j]);
            const float g = extractor.process (std::abs (b));
            trigger[j] = (b - g * b) * trigLevelGain (level.getNextValue());
        }
    }
    levels.trigger = maxMagnitude (levels.trigger, trigger, n);
}

//==================================================================================================
void LumenoEngine::setThumpValues (float frequencyHz, float drop, float lowCutHz, float attackMs, float releaseMs) noexcept
{
    thump.baseFrequency = frequencyHz;
    thump.pitchDrop = drop;
    // Interpolates between the base frequency and 15 Hz: a drop of 0 leaves the base, 1 gives 15
    // Hz, and 0.5 at 70 Hz gives 0.5 x 55 + 15 = 42.5 Hz.
    thump.dropFrequency = (1.0f - thump.pitchDrop) * (thump.baseFrequency - 15.0f) + 15.0f;
    thump.setLowCut (lowCutHz);
    // The envelope recomputes a coefficient only when its time differs from the stored one, so
    // calling this at every sample costs no exponential for times that rest.
    oscillatorEnvelope.setAttackTime (attackMs);
    oscillatorEnvelope.setReleaseTime (releaseMs);
    thump.riseLength = static_cast<int> (static_cast<int> (oscillatorEnvelope.getAttackTime() * sampleRateFloat * 0.001f) * 0.5f);
    thump.fallLength = static_cast<int> (oscillatorEnvelope.getReleaseTime() * sampleRateFloat * 0.001f);
}

void LumenoEngine::processThump (int n, Levels& levels) noexcept
{
    auto& frequency = smoothers[oscillatorFrequencyIndex];
    auto& drop = smoothers[oscillatorPitchDropIndex];
    auto& lowCut = smoothers[oscillatorLowCutIndex];
    auto& attack = smoothers[oscillatorAttackIndex];
    auto& release = smoothers[oscillatorReleaseIndex];
    auto& gain = smoothers[oscillatorGainIndex];

    if (atRest (frequency, drop, lowCut, attack, release, gain))
    {
        setThumpValues (frequency.target, drop.target, lowCut.target, attack.target, release.target);
        // The low cut's design holds for the whole chunk.
        const float g = oscillatorGain (gain.target);
        thump.process (oscillator, n,
                       [this, g] (int j)
                       {
                           // The envelope must step before getPhase is read, because the phase
                           // describes the latest step. An input equal to the value counts as
                           // release, so in silence with the value at 0 the flag is true.
                           const float e = oscillatorEnvelope.process (trigger[j]);
                           return ThumpOscillator::Drive { g * e, oscillatorEnvelope.getPhase() == 1 };
                       });
    }
    else
    {
        for (int j = 0; j < n; ++j)
        {
            const float frequencyHz = frequency.getNextValue();
            const float dropValue = drop.getNextValue();
            const float lowCutHz = lowCut.getNextValue();
            const float attackMs = attack.getNextValue();
            // Applies the times before the envelope steps below, so this sample already follows
            // the new attack and release.
            setThumpValues (frequencyHz, dropValue, lowCutHz, attackMs, release.getNextValue());
            const float e = oscillatorEnvelope.process (trigger[j]);
            oscillator[j] = thump.process (oscillatorGain (gain.getNextValue()) * e, oscillatorEnvelope.getPhase() == 1);
        }
    }
    levels.oscillator = maxMagnitude (levels.oscillator, oscillator, n);
}

//==================================================================================================
void LumenoEngine::processNoise (int n, Levels& levels) noexcept
{
    auto& attack = smoothers[noiseAttackIndex];
    auto& release = smoothers[noiseReleaseIndex];
    auto& lowCut = smoothers[noiseLowCutIndex];
    auto& highCut = smoothers[noiseHighCutIndex];
    auto& width = smoothers[noiseStereoWidthIndex];
    auto& gain = smoothers[noiseGainIndex];

    if (atRest (attack, release, lowCut, highCut, width, gain))
    {
        noiseEnvelope.setAttackTime (attack.target);
        noiseEnvelope.setReleaseTime (release.target);
        noise.setLowCut (lowCut.target);
        noise.setHighCut (highCut.target);
        // The cuts' designs and the width hold for the whole chunk.
        const float g = noiseGain (gain.target);
        // The callback steps the envelope, which remembers its last value, so it has to be called
        // once for each j, in ascending order.
        noise.process (noiseLeft, noiseRight, width.target, n, [this, g] (int j) { return g * noiseEnvelope.process (trigger[j]); });
    }
    else
    {
        for (int j = 0; j < n; ++j)
        {
            noiseEnvelope.setAttackTime (attack.getNextValue());
            noiseEnvelope.setReleaseTime (release.getNextValue());
            const float e = noiseEnvelope.process (trigger[j]);
            noise.setLowCut (lowCut.getNextValue());
            noise.setHighCut (highCut.getNextValue());
            float out[2];
            noise.process (out, noiseGain (gain.getNextValue()) * e, width.getNextValue());
            noiseLeft[j] = out[0];
            noiseRight[j] = out[1];
        }
    }
    // The noise level is taken from the left channel alone; noiseRight does not enter it.
    levels.noise = maxMagnitude (levels.noise, noiseLeft, n);
}

//==================================================================================================
void LumenoEngine::processOutput (float* left, float* right, int numInputs, int numOutputs, int n, bool solo,
                                  harvelin::plugin::ShortFade* soloFade, Levels& levels) noexcept
{
    // While the fade moves, it alone sets the balance and solo is not consulted. Without a fade,
    // or with one at rest, solo decides for the whole chunk.
    if (soloFade != nullptr && soloFade->isMoving())
    {
        processOutputWhileSoloMoves (left, right, numInputs, numOutputs, n, *soloFade, levels);
        return;
    }

    // The output gain of every sample (one value for the chunk while Output Gain rests).
    auto& gainSmoother = smoothers[outputGainIndex];
    const bool gainMoves = ! atRest (gainSmoother);
    const float restingGain = outputGain (gainSmoother.target);
    // Drawn in advance so that the smoother advances once per sample, not once per channel, and
    // the vector loop and the tail read one continuous sequence.
    if (gainMoves)
        for (int j = 0; j < n; ++j)
            gains[j] = outputGain (gainSmoother.getNextValue());

    // Per channel: the dry input plus both sounds (or the trigger alone in solo), times the gain;
    // the sum of the channels (times 0.707 with two) gives the output power. Four samples at a
    // time with the same operations in the same order per sample.
    const bool stereo = numOutputs >= 2;
    const float* dryRight = numInputs >= 2 ? right : left; // a mono input reaches both outputs
    __m128 power = _mm_setzero_ps();
    int j = 0;
    const auto channel = [&] (const float* dry, const float* sound, int i, __m128 g)
    {
        // oscillator and sound are read with aligned loads, so those arrays must start on a
        // 16-byte boundary and i must be a multiple of 4. dry is the caller's buffer and may start
        // anywhere.
        const __m128 mix = solo ? _mm_loadu_ps (trigger + i)
                                : _mm_add_ps (_mm_add_ps (_mm_loadu_ps (dry + i), _mm_load_ps (oscillator + i)), _mm_load_ps (sound + i));
        return _mm_mul_ps (mix, g);
    };
    for (; j + 4 <= n; j += 4)
    {
        const __m128 g = gainMoves ? _mm_load_ps (gains + j) : _mm_set1_ps (restingGain);
        const __m128 out0 = channel (left, noiseLeft, j, g);
        __m128 sum = out0;
        if (stereo)
        {
            // Computed before left is stored below: with a mono input dryRight is left, and an
            // earlier store would feed the finished left output into the right channel.
            const __m128 out1 = channel (dryRight, noiseRight, j, g);
            // Two channels of 0.5 sum to 1.0 x 0.707, a power of about 0.5; a single output of 0.5
            // gives 0.25.
            sum = _mm_mul_ps (_mm_add_ps (sum, out1), _mm_set1_ps (0.707f));
            _mm_storeu_ps (right + j, out1);
        }
        _mm_storeu_ps (left + j, out0);
        power = _mm_max_ps (_mm_mul_ps (sum, sum), power); // (x > power) ? x : power
    }
    // Folds the four lanes into the maximum of the earlier chunks, then the loop below adds the
    // last n % 4 samples.
    float maxPower = maxOfLanes (levels.outputPower, power);
    for (; j < n; ++j)
    {
        const float g = gainMoves ? gains[j] : restingGain;
        float out0 = solo ? trigger[j] : left[j] + oscillator[j] + noiseLeft[j];
        out0 *= g;
        float sum = out0;
        if (stereo)
        {
            float out1 = solo ? trigger[j] : dryRight[j] + oscillator[j] + noiseRight[j];
            out1 *= g;
            sum += out1;
            sum *= 0.707f;
            right[j] = out1;
        }
        left[j] = out0;
        maxPower = std::max (maxPower, sum * sum);
    }
    levels.outputPower = maxPower;
}

void LumenoEngine::processOutputWhileSoloMoves (float* left, float* right, int numInputs, int numOutputs, int n,
                                                harvelin::plugin::ShortFade& soloFade, Levels& levels) noexcept
{
    // Trig Solo moving: each sample crossfades between the sound and the trigger along the
    // fade, so switching solo never cuts the output.
    auto& gainSmoother = smoothers[outputGainIndex];
    const bool stereo = numOutputs >= 2;
    const float* dryRight = numInputs >= 2 ? right : left;
    float maxPower = levels.outputPower;
    for (int j = 0; j < n; ++j)
    {
        // Drawn once per sample and used for both channels. A share of 0 is the full sound and 1
        // the trigger alone; 0.25 mixes 0.75 of the sound with 0.25 of the trigger.
        const float share = soloFade.next();
        // Tested at every sample, so a gain that arrives during the chunk goes on with its target.
        const float g = atRest (gainSmoother) ? outputGain (gainSmoother.target) : outputGain (gainSmoother.getNextValue());
        const auto listened = [&] (float sound) { return sound * (1.0f - share) + trigger[j] * share; };
        float out0 = listened (left[j] + oscillator[j] + noiseLeft[j]) * g;
        float sum = out0;
        if (stereo)
        {
            const float out1 = listened (dryRight[j] + oscillator[j] + noiseRight[j]) * g;
            sum = (sum + out1) * 0.707f;
            right[j] = out1;
        }
        // Stored last, because dryRight may be this same buffer.
        left[j] = out0;
        maxPower = std::max (maxPower, sum * sum);
    }
    levels.outputPower = maxPower;
}
} // namespace lumeno
