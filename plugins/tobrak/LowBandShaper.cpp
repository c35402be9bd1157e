#include "LowBandShaper.h"

#include <dsp/VecMath.h>

#include <algorithm>
#include <cmath>

namespace tobrak
{
using namespace harvelin::dsp;

namespace
{
constexpr float pi = 3.1415927f;
constexpr float dcBlockerFrequency = 30.0f;

/** Input samples beyond +-1000 (60 dB over full scale) are held there, so that no finite input,
    however absurd, can overflow the shaper's sine argument or the filters; non-finite samples are 0. */
constexpr float inputLimit = 1000.0f;

/** An output beyond this (100 dB over full scale; the chain's largest legitimate output from the
    limited input is below 1e4) means a filter state has run away. */
constexpr float outputBound = 1.0e5f;

inline float saneInput (float x) noexcept
{
    if (! std::isfinite (x))
        return 0.0f;
    return std::clamp (x, -inputLimit, inputLimit);
}
} // namespace

BiquadCoefficients makeButterworthHighPass (Vec4 sampleRate, Vec4 frequency) noexcept
{
    // A design the rate cannot hold (at or above half of it) is lowered to 0.49 x rate.
    Vec4 f = frequency;
    VecMath::setWhereGreaterOrEqual (f, frequency, sampleRate * 0.5f, sampleRate * 0.49f);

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
    numChannels = std::min (numChannels, 4);
    if (numChannels <= 0 || numSamples <= 0)
        return;

    // The display carries the channel average.
    const float channelScale = 1.0f / (float) numChannels;
    const __m128 bound = _mm_set1_ps (outputBound);
    __m128 runaway = _mm_setzero_ps();

    for (int i = 0; i < numSamples; ++i)
    {
        const float drive = driveRamp.getNextValue();
        const float q = biteRamp.getNextValue();
        const float frequency = rangeRamp.getNextValue();
        const float gain = outputGainRamp.getNextValue();
        const float bypass = bypassRamp.getNextValue();

        alignas (16) float in[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        for (int c = 0; c < numChannels; ++c)
            in[c] = saneInput (channels[c][i]);
        const Vec4 x = VecMath::load (in);

        // The designs are pure functions of frequency and Q: they are redone only when the ramped
        // values moved, which gives the same coefficients as redesigning every sample.
        const bool frequencyMoved = frequency != designedFrequency;
        if (frequencyMoved)
            crossover.setFrequency (VecMath::broadcast (frequency));

        const Vec4 low = crossover.processLowPass (x);
        const Vec4 high = crossover.processHighPass (x);

        if (frequencyMoved || q != designedQ)
        {
            resonantLowPass.setFrequencyAndQ (frequency, q);
            designedFrequency = frequency;
            designedQ = q;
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
        runaway = _mm_or_ps (runaway, _mm_andnot_ps (sane, _mm_castsi128_ps (_mm_set1_epi32 (-1))));

        alignas (16) float result[4];
        VecMath::store (result, Vec4 (_mm_and_ps (out.v, sane)));
        for (int c = 0; c < numChannels; ++c)
            channels[c][i] = result[c];
    }

    if (_mm_movemask_ps (runaway) != 0)
        clearFilters();
}

void LowBandShaper::clearFilters() noexcept
{
    crossover.reset();
    resonantLowPass.reset();
    dcBlocker.reset();
}
} // namespace tobrak
