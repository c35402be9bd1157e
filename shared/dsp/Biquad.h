#pragma once

// Second-order filters on four lanes: coefficient designs, four independent biquads, and a
// pipelined cascade of four biquads in series.
//
// Namespace: harvelin::dsp.

#include <dsp/VecMath.h>

#include <plugin/DesignFrequency.h>

namespace harvelin::dsp
{
/** The family's design-frequency limit (harvelin::plugin::limitDesignFrequency) lane by lane:
    a lane's frequency at or above half its sample rate, where the designs break down, is
    lowered to 0.49 times that rate; every lower frequency passes unchanged (bit for bit). */
inline Vec4 limitDesignFrequency (Vec4 frequency, Vec4 sampleRate) noexcept
{
    Vec4 f = frequency;
    VecMath::setWhereGreaterOrEqual (f, frequency, sampleRate * plugin::designLimitShare<float>,
                                     sampleRate * plugin::loweredDesignShare<float>);
    return f;
}

namespace detail
{
    constexpr float pi = 3.1415927f;
} // namespace detail

/** One set of biquad coefficients per lane, already divided by a0:
        y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2].
    Frequencies and sample rates are in Hz, per lane. The default value is all zero (a filter
    that outputs 0). A design frequency at or above half a lane's sample rate is lowered to 0.49
    times that rate.
*/
struct BiquadCoefficients
{
    Vec4 b0, b1, b2, a1, a2;

    /** RBJ high shelf; gain is a linear amplitude (10^(dB/20)). Gain 1 gives a flat filter
        (b0 = 1, b1 = a1, b2 = a2), which products use as a pass-through stage. */
    static BiquadCoefficients makeHighShelf (Vec4 sampleRate, Vec4 frequency, Vec4 q, Vec4 gain) noexcept
    {
        return makeShelf (sampleRate, frequency, q, gain, true);
    }

    /** RBJ low shelf; gain is a linear amplitude. Gain 1 gives a flat filter. */
    static BiquadCoefficients makeLowShelf (Vec4 sampleRate, Vec4 frequency, Vec4 q, Vec4 gain) noexcept
    {
        return makeShelf (sampleRate, frequency, q, gain, false);
    }

    /** Second-order high-pass through the bilinear transform, pre-warped with tan. */
    static BiquadCoefficients makeHighPass (Vec4 sampleRate, Vec4 frequency, Vec4 q) noexcept
    {
        const Vec4 f = limitDesignFrequency (frequency, sampleRate);
        const Vec4 k = VecMath::tan (detail::pi * f / sampleRate);
        const Vec4 kk = k * k;
        const Vec4 d = 1.0f / ((1.0f + k / q) + kk);
        BiquadCoefficients c;
        c.b0 = d;
        c.b1 = -2.0f * d;
        c.b2 = d;
        c.a1 = (2.0f * d) * (kk - 1.0f);
        c.a2 = d * ((1.0f - k / q) + kk);
        return c;
    }

    /** Second-order low-pass through the bilinear transform, pre-warped with tan. Frequency 0
        divides by zero; do not design it. */
    static BiquadCoefficients makeLowPass (Vec4 sampleRate, Vec4 frequency, Vec4 q) noexcept
    {
        const Vec4 f = limitDesignFrequency (frequency, sampleRate);
        const Vec4 k = 1.0f / VecMath::tan (detail::pi * f / sampleRate);
        const Vec4 kk = k * k;
        const Vec4 d = 1.0f / ((1.0f + k / q) + kk);
        BiquadCoefficients c;
        c.b0 = d;
        c.b1 = 2.0f * d;
        c.b2 = d;
        c.a1 = (2.0f * d) * (1.0f - kk);
        c.a2 = d * ((1.0f - k / q) + kk);
        return c;
    }

    /** Raw coefficients, each multiplied by 1 / a0. */
    static BiquadCoefficients fromRaw (Vec4 b0, Vec4 b1, Vec4 b2, Vec4 a0, Vec4 a1, Vec4 a2) noexcept
    {
        const Vec4 inverse = 1.0f / a0;
        BiquadCoefficients c;
        c.b0 = b0 * inverse;
        c.b1 = b1 * inverse;
        c.b2 = b2 * inverse;
        c.a1 = a1 * inverse;
        c.a2 = a2 * inverse;
        return c;
    }

    /** Copies one lane of another coefficient set into one lane of this one. */
    void setLane (int lane, const BiquadCoefficients& from, int fromLane) noexcept
    {
        b0.set (lane, from.b0.get (fromLane));
        b1.set (lane, from.b1.get (fromLane));
        b2.set (lane, from.b2.get (fromLane));
        a1.set (lane, from.a1.get (fromLane));
        a2.set (lane, from.a2.get (fromLane));
    }

private:
    static BiquadCoefficients makeShelf (Vec4 sampleRate, Vec4 frequency, Vec4 q, Vec4 gain, bool high) noexcept
    {
        const Vec4 f = limitDesignFrequency (frequency, sampleRate);
        const Vec4 w = (2.0f * detail::pi) * f / sampleRate;
        const Vec4 c = VecMath::cos (w);
        const Vec4 s = VecMath::sin (w);
        const Vec4 A = VecMath::sqrt (gain);
        const Vec4 beta = VecMath::sqrt (A) * s / q;
        const Vec4 ap1 = A + 1.0f, am1 = A - 1.0f;

        BiquadCoefficients r;
        if (high)
        {
            const Vec4 a0 = (ap1 - am1 * c) + beta;
            r.b0 = A * ((ap1 + am1 * c) + beta) / a0;
            r.b1 = (-2.0f * A) * (am1 + ap1 * c) / a0;
            r.b2 = A * ((ap1 + am1 * c) - beta) / a0;
            r.a1 = 2.0f * (am1 - ap1 * c) / a0;
            r.a2 = ((ap1 - am1 * c) - beta) / a0;
        }
        else
        {
            const Vec4 a0 = (ap1 + am1 * c) + beta;
            r.b0 = A * ((ap1 - am1 * c) + beta) / a0;
            r.b1 = (2.0f * A) * (am1 - ap1 * c) / a0;
            r.b2 = A * ((ap1 - am1 * c) - beta) / a0;
            r.a1 = -2.0f * (am1 + ap1 * c) / a0;
            r.a2 = ((ap1 + am1 * c) - beta) / a0;
        }
        return r;
    }
};

namespace detail
{
    /** One transposed direct form II step on four lanes. */
    inline Vec4 biquadStep (const BiquadCoefficients& c, Vec4& s1, Vec4& s2, Vec4 x) noexcept
    {
        const Vec4 y = c.b0 * x + s1;
        s1 = (c.b1 * x - c.a1 * y) + s2;
        s2 = c.b2 * x - c.a2 * y;
        return y;
    }
} // namespace detail

/** Four independent biquads, one per lane, in transposed direct form II.

    Each lane has its own coefficients (stereo pairs, bands...). Zero-initialised: until
    coefficients are set it outputs 0. Setting coefficients keeps the states, so a filter can be
    redesigned per sample while it runs and its output stays continuous.
*/
struct BiquadVec
{
    BiquadCoefficients coefficients;
    Vec4 s1, s2;
    bool hasCoefficients = false; // informational: processing never reads it

    /** Copies the coefficients; the states are unchanged. */
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        coefficients = c;
        hasCoefficients = true;
    }

    void reset() noexcept { s1 = s2 = VecMath::zero(); }

    /** One sample on all four lanes. */
    Vec4 process (Vec4 x) noexcept { return detail::biquadStep (coefficients, s1, s2, x); }
};

/** Four biquads in series on one signal, run as one four-lane biquad step per sample.

    The stages sit in the lanes, pipelined one sample apart: lane 3 is stage 1 (fed the input),
    lane 2 stage 2, lane 1 stage 3 and lane 0 stage 4, whose output is the cascade's. Each stage
    is fed the output its predecessor produced one sample earlier, so the cascade delays the
    signal by three samples (an impulse leaves on the fourth call) but otherwise filters exactly
    as the four biquads in series. Assemble coefficients stage by stage with setStage, or set lane
    (4 - stage) of each vector yourself. Zero-initialised: outputs 0 until coefficients are set.
*/
struct BiquadCascade4
{
    BiquadCoefficients coefficients;
    Vec4 s1, s2;
    bool hasCoefficients = false; // informational: processing never reads it
    Vec4 y;                       // the last output of every stage

    static constexpr int latencySamples = 3;

    /** The lane that holds stage 1..4. */
    static constexpr int laneOfStage (int stage) noexcept { return 4 - stage; }

    /** Copies all four stages' coefficients (lane i holding stage 4 - i); states unchanged. */
    void setCoefficients (const BiquadCoefficients& c) noexcept
    {
        coefficients = c;
        hasCoefficients = true;
    }

    /** Sets stage 1..4 from one lane of a design; the other stages and the states are unchanged. */
    void setStage (int stage, const BiquadCoefficients& design, int designLane = 0) noexcept
    {
        coefficients.setLane (laneOfStage (stage), design, designLane);
        hasCoefficients = true;
    }

    void reset() noexcept { s1 = s2 = y = VecMath::zero(); }

    /** One input sample in, the output of stage 4 (three samples late) out. */
    float processSample (float x) noexcept
    {
        y = detail::biquadStep (coefficients, s1, s2, VecMath::shiftIn (y, x));
        return y.first();
    }

    /** processSample over a block, in place. */
    void processBlock (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = processSample (samples[i]);
    }
};

} // namespace harvelin::dsp
