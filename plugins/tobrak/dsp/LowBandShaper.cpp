#include "dsp/LowBandShaper.h"

#include <dsp/VecMath.h>
#include <plugin/InputCleaning.h>

#include <algorithm>
#include <cmath>

namespace tobrak
{
using namespace harvelin::dsp;

namespace
{
constexpr float pi = 3.1415927f;
constexpr float dcBlockerFrequency = 30.0f;

/** Input samples beyond +-1000 (60 dB over full scale) are held there, so that no input the
    family's cleaning rule lets through can overflow the shaper's sine argument or the filters. */
constexpr float inputLimit = 1000.0f;

/** An output beyond this (100 dB over full scale; the chain's largest legitimate output from the
    limited input is below 1e4) means a filter state has run away. */
constexpr float outputBound = 1.0e5f;

} // namespace

BiquadCoefficients makeButterworthHighPass (Vec4 sampleRate, Vec4 frequency) noexcept
{
    // A design the rate cannot hold (at or above half of it) is lowered to 0.49 x rate.
    const Vec4 f = limitDesignFrequency (frequency, sampleRate);

    const Vec4 k = VecMath::tan (pi * f / sampleRate);
    const Vec4 kk = k * k;
    const Vec4 c = VecMath::broadcast (1.4142135f) * k;
    const Vec4 d = 1.0f / ((1.0f + c) + kk);

    BiquadCoefficients coefficients;
    coefficients.b0 = d;
    coefficients.b1 = -2.0f * d;
    coefficients.b2 = d;
    coefficients.a1 = (2.0f * d) * (kk - 1.0f);
    coefficients.a2 = d * ((1.0f - c) + kk);
    return coefficients;
}

LowBandShaper::LowBandShaper()
{
    resetRamps();
}

void LowBandShaper::prepare (double newSampleRate) noexcept
{
    // Filters are designed at the host's own rate at every rate; a frequency the rate cannot hold
    // is lowered to 0.49 x rate by the designs.
    sampleRate = newSampleRate > 0.0 && std::isfinite (newSampleRate) ? newSampleRate : 44100.0;
    const Vec4 rate = VecMath::broadcast ((float) sampleRate);

    crossover.reset();
    crossover.setSampleRate (rate);
    crossover.setFrequency (VecMath::broadcast (800.0f));

    resonantLowPass.reset();
    resonantLowPass.setSampleRate ((float) sampleRate);
    resonantLowPass.setFrequencyAndQ (800.0f, 3.0f);

    designedFrequency = -1.0f;
    designedQ = -1.0f;

    dcBlocker.setCoefficients (makeButterworthHighPass (rate, VecMath::broadcast (dcBlockerFrequency)));
    dcBlocker.reset();
}

void LowBandShaper::setTargets (const ShaperTargets& targets, int rampLength) noexcept
{
    driveRamp.setTarget (targets.drive, rampLength);
    biteRamp.setTarget (targets.q, rampLength);
    rangeRamp.setTarget (targets.frequency, rampLength);
    outputGainRamp.setTarget (targets.gain, rampLength);
    bypassRamp.setTarget (targets.bypass, rampLength);
}

void LowBandShaper::resetRamps() noexcept
{
    for (auto* ramp : { &driveRamp, &biteRamp, &rangeRamp, &outputGainRamp, &bypassRamp })
        ramp->setValue (ramp->target);
}

void LowBandShaper::process (float* const* channels, int numChannels, int numSamples,
                             DisplayRing& shapedRing, DisplayRing& lowRing) noexcept
{
    if (numChannels <= 0 || numSamples <= 0)
        return;

    // While no ramp moves (the usual block), every value is constant and no filter needs a new
    // design: that case runs without the per-sample ramp steps and design checks.
    const bool rampsMove = driveRamp.isMoving() || biteRamp.isMoving() || rangeRamp.isMoving()
                        || outputGainRamp.isMoving() || bypassRamp.isMoving()
                        || rangeRamp.target != designedFrequency || biteRamp.target != designedQ;

    bool runaway = false;
    if (numChannels == 1)
        runaway = rampsMove ? processSamples<true, 1> (channels, numSamples, shapedRing, lowRing)
                            : processSamples<false, 1> (channels, numSamples, shapedRing, lowRing);
    else
        runaway = rampsMove ? processSamples<true, 2> (channels, numSamples, shapedRing, lowRing)
                            : processSamples<false, 2> (channels, numSamples, shapedRing, lowRing);

    if (runaway)
        clearFilters();
}

template <bool rampsMove, int numChannels>
bool LowBandShaper::processSamples (float* const* channels, int numSamples,
                                    DisplayRing& shapedRing, DisplayRing& lowRing) noexcept
{
    static_assert (numChannels == 1 || numChannels == 2, "one or two channels");

    // The display carries the channel average.
    constexpr float channelScale = 1.0f / (float) numChannels;
    const __m128 bound = _mm_set1_ps (outputBound);
    const __m128 allBits = _mm_castsi128_ps (_mm_set1_epi32 (-1));
    __m128 runaway = _mm_setzero_ps();

    float* const left = channels[0];
    float* const right = numChannels > 1 ? channels[1] : nullptr;

    float drive = driveRamp.target, q = biteRamp.target, frequency = rangeRamp.target;
    float gain = outputGainRamp.target, bypass = bypassRamp.target;

    for (int i = 0; i < numSamples; ++i)
    {
        if constexpr (rampsMove)
        {
            drive = driveRamp.getNextValue();
            q = biteRamp.getNextValue();
            frequency = rangeRamp.getNextValue();
            gain = outputGainRamp.getNextValue();
            bypass = bypassRamp.getNextValue();
        }

        // Channel c in lane c, cleaned by the family's rule and held within the limit.
        const float inLeft = harvelin::plugin::cleanInputSample (left[i]);
        Vec4 x = numChannels == 1 ? Vec4 (_mm_set_ss (inLeft))
                                  : Vec4 (_mm_setr_ps (inLeft, harvelin::plugin::cleanInputSample (right[i]), 0.0f, 0.0f));
        x = VecMath::min (VecMath::max (x, VecMath::broadcast (-inputLimit)), VecMath::broadcast (inputLimit));

        // The designs are pure functions of frequency and Q: they are redone only when the ramped
        // values moved, which gives the same coefficients as redesigning every sample.
        bool frequencyMoved = false;
        if constexpr (rampsMove)
        {
            frequencyMoved = frequency != designedFrequency;
            if (frequencyMoved)
                crossover.setFrequency (VecMath::broadcast (frequency));
        }

        const Vec4 low = crossover.processLowPass (x);
        const Vec4 high = crossover.processHighPass (x);

        if constexpr (rampsMove)
        {
            if (frequencyMoved || q != designedQ)
            {
                resonantLowPass.setFrequencyAndQ (frequency, q);
                designedFrequency = frequency;
                designedQ = q;
            }
        }
        resonantLowPass.drive = drive;

        const Vec4 shaped = VecMath::sin (drive * low);
        const Vec4 y = resonantLowPass.process (shaped);

        shapedRing.push (VecMath::sumLanes (y) * channelScale);
        lowRing.push (VecMath::sumLanes (low) * channelScale);

        const Vec4 u = gain * ((1.0f - y) * low + high);
        const Vec4 d = dcBlocker.process (u);
        const Vec4 out = (1.0f - bypass) * d + bypass * (low + high);

        // A lane that is not finite or beyond the bound is silenced, and the filters are cleared
        // after the block. Only coefficient jumps at every sample close to half the rate (a
        // 1.2 kHz rate with automation at every sample) can drive the direct-form sections there.
        const __m128 sane = _mm_cmplt_ps (VecMath::abs (out).v, bound);
        runaway = _mm_or_ps (runaway, _mm_andnot_ps (sane, allBits));

        const __m128 result = _mm_and_ps (out.v, sane);
        left[i] = _mm_cvtss_f32 (result);
        if constexpr (numChannels > 1)
            right[i] = _mm_cvtss_f32 (_mm_shuffle_ps (result, result, _MM_SHUFFLE (1, 1, 1, 1)));
    }

    return _mm_movemask_ps (runaway) != 0;
}

void LowBandShaper::clearFilters() noexcept
{
    crossover.reset();
    resonantLowPass.reset();
    dcBlocker.reset();
}
} // namespace tobrak
