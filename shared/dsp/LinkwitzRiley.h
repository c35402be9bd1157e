#pragma once

// Butterworth sections and fourth-order Linkwitz-Riley crossover pairs on four lanes.
//
// Namespace: harvelin::dsp.

#include <dsp/Biquad.h>

#include <cstdint>

namespace harvelin::dsp
{

/** A second-order Butterworth section (Q = 1/sqrt(2)) in direct form II, per lane. Two in
    series give a fourth-order Linkwitz-Riley slope.

    Frequencies and sample rates are in Hz, per lane. The section starts at 44100 Hz with zero
    state and zero coefficients (it outputs 0 until designed). A design reads the sampleRate the
    section holds; changing sampleRate takes effect at the next design. A design frequency at or
    above half the rate is lowered to 0.49 times the rate; lowPassFrequency and
    highPassFrequency keep the frequency the caller asked for. A redesign keeps the state, so
    designs may change per sample while audio runs.
*/
struct LinkwitzRileySection
{
    Vec4 w0, w1, w2;       // intermediate values; w0 (and, after a step, w1) the newest
    Vec4 a1, a2;           // feedback coefficients, signs folded in
    Vec4 gain;             // numerator scale
    Vec4 middle;           // numerator middle coefficient: +2 low-pass, -2 high-pass
    Vec4 sampleRate { 44100.0f, 44100.0f, 44100.0f, 44100.0f };
    Vec4 lowPassFrequency, highPassFrequency; // last design frequencies, for the user

    /** Designs the section as a Butterworth low-pass at frequency. */
    void setLowPass (Vec4 frequency) noexcept
    {
        Vec4 kk, d;
        design (frequency, kk, d);
        gain = kk / d;
        middle = VecMath::broadcast (2.0f);
        lowPassFrequency = frequency;
    }

    /** Designs the section as a Butterworth high-pass at frequency. */
    void setHighPass (Vec4 frequency) noexcept
    {
        Vec4 kk, d;
        design (frequency, kk, d);
        gain = 1.0f / d;
        middle = VecMath::broadcast (-2.0f);
        highPassFrequency = frequency;
    }

    /** One sample on all four lanes. */
    Vec4 process (Vec4 x) noexcept
    {
        w0 = (x + a1 * w1) + a2 * w2;
        const Vec4 y = gain * ((w0 + middle * w1) + w2);
        w2 = w1;
        w1 = w0;
        return y;
    }

    void reset() noexcept { w0 = w1 = w2 = VecMath::zero(); }

private:
    /** Sets a1 and a2; hands back k^2 and the denominator d for the gain. */
    void design (Vec4 frequency, Vec4& kk, Vec4& d) noexcept
    {
        const Vec4 f = limitDesignFrequency (frequency, sampleRate);
        const Vec4 k = VecMath::tan (detail::pi * f / sampleRate);
        const Vec4 twoSinThreeQuarterPi = 2.0f * VecMath::sin (VecMath::broadcast (3.0f * detail::pi / 4.0f)); // sqrt(2)
        const Vec4 r = twoSinThreeQuarterPi * k;
        kk = k * k;
        d = (kk + r) + 1.0f;
        a1 = 2.0f * (1.0f - kk) / d;
        a2 = -((kk - r) + 1.0f) / d;
    }
};

/** A fourth-order Linkwitz-Riley crossover on four lanes: two low-pass and two high-pass
    Butterworth sections. Low-pass plus high-pass of one input is an all-pass with the
    crossover's phase, and each branch is 6 dB down at the crossover frequency.

    `mode` tells the user which pairs are designed and run: 0 low-pass only, 1 high-pass only,
    2 both (set by setCrossover). A user needing one pair sets mode itself and designs only that
    pair's two sections at one frequency. Processing never reads mode. Holds no heap memory; build
    arrays of filters freely.
*/
struct LinkwitzRileyFilter
{
    std::int32_t mode = 0;
    LinkwitzRileySection lowPass1, lowPass2, highPass1, highPass2;

    /** Designs both pairs at frequency (Hz per lane) and sets mode 2. */
    void setCrossover (Vec4 frequency) noexcept
    {
        mode = 2;
        lowPass1.setLowPass (frequency);
        lowPass2.setLowPass (frequency);
        highPass1.setHighPass (frequency);
        highPass2.setHighPass (frequency);
    }

    /** Sample rate (Hz per lane) of all four sections; takes effect at the next design. */
    void setSampleRate (Vec4 rate) noexcept
    {
        lowPass1.sampleRate = lowPass2.sampleRate = highPass1.sampleRate = highPass2.sampleRate = rate;
    }

    void reset() noexcept
    {
        lowPass1.reset();
        lowPass2.reset();
        highPass1.reset();
        highPass2.reset();
    }

    Vec4 processLowPass (Vec4 x) noexcept { return lowPass2.process (lowPass1.process (x)); }
    Vec4 processHighPass (Vec4 x) noexcept { return highPass2.process (highPass1.process (x)); }

    /** Low-pass plus high-pass of the same input: the crossover's all-pass, for keeping the
        bands of one branch of a crossover tree in phase with another branch. */
    Vec4 processAllPass (Vec4 x) noexcept { return processLowPass (x) + processHighPass (x); }
};

} // namespace harvelin::dsp
