#pragma once

#include "dsp/DelayLines.h"

#include <dsp/VecMath.h>

#include <array>
#include <cstddef>

namespace nimbel
{

/** The downward expanders of one band group (four bands, one per lane) with the look-ahead
    delay of their left and right band signals.

    The gain computer turns the detector level of each band into a reduction: with the
    threshold T (dB), the slope s = 1/r - 1 (r = expansion ratio) and an 8 dB knee around T,
    g = s * (L - T) above the knee, 0 below it, s * (L - T + 4)^2 / 16 inside it. The squared g is
    smoothed with the attack coefficient while it grows and the release coefficient while it
    falls, and the band leaves as band * (1 - 10^(-sqrt(envelope) / 20)): a band far above its
    threshold passes almost unchanged (60 dB above with s = -1/3: gain 0.9), a band below it
    decays to silence at the release speed. */
class BandExpanderGroup
{
public:
    using Vec4 = harvelin::dsp::Vec4;

    /** Ratio of the set times in milliseconds to the time constants in seconds. */
    static constexpr float millisecondsPerTimeConstant = 2197.0f;

    BandExpanderGroup();

    /** Stores the rate and re-derives the attack and release coefficients. */
    void setSampleRate (float sampleRate) noexcept;

    /** Attack and release in milliseconds. */
    void setAttack (float milliseconds) noexcept;
    void setRelease (float milliseconds) noexcept;

    /** Stores r, 1/r and the slope 1/r - 1. */
    void setExpansionRatio (float ratio) noexcept;

    /** Threshold per lane in dB; the knee edges follow. */
    void setThreshold (Vec4 thresholdDb) noexcept;
    Vec4 getThreshold() const noexcept { return threshold; }

    /** One step of the gain computer on the detector level x (linear, per lane). Returns G;
        the caller scales each band by 1 - G. */
    Vec4 computeGain (Vec4 x) noexcept
    {
        std::array<Vec4, 1> gain;
        computeGains<1> (this, { x }, gain);
        return gain[0];
    }

    /** computeGain for N groups at once (their detector levels in x), step by step across the
        groups so that the independent groups' long dependency chains overlap. */
    template <std::size_t N>
    static void computeGains (BandExpanderGroup* groups, const std::array<Vec4, N>& x, std::array<Vec4, N>& gain) noexcept
    {
        namespace VecMath = harvelin::dsp::VecMath;
        std::array<Vec4, N> level, g;

        // Level in dB; NaN where x <= 0, which the last select below replaces.
        for (std::size_t j = 0; j < N; ++j)
            level[j] = VecMath::log (x[j]) / VecMath::ln10 * 20.0f;

        for (std::size_t j = 0; j < N; ++j)
        {
            const BandExpanderGroup& group = groups[j];
            const Vec4 aboveThreshold = level[j] - group.threshold;
            const Vec4 intoKnee = aboveThreshold + group.kneeHalfWidth;
            g[j] = group.slope * (intoKnee * intoKnee) / group.kneeDenominator;
            VecMath::setWhereGreaterOrEqual (g[j], level[j], group.upperKneeEdge, group.slope * aboveThreshold);
            VecMath::setWhereLess (g[j], level[j], group.lowerKneeEdge, Vec4());
            VecMath::setWhereLessOrEqual (g[j], x[j], Vec4(), Vec4());
        }

        for (std::size_t j = 0; j < N; ++j)
        {
            BandExpanderGroup& group = groups[j];
            const Vec4 target = g[j] * g[j];
            Vec4 coefficient = group.releaseCoefficient;
            VecMath::setWhereLess (coefficient, group.envelope, target, group.attackCoefficient);
            group.envelope = (1.0f - coefficient) * group.envelope + coefficient * target;
        }

        for (std::size_t j = 0; j < N; ++j)
            gain[j] = VecMath::exp (-VecMath::sqrt (groups[j].envelope) / 20.0f * VecMath::ln10);
    }

    /** Envelope back to 0 (no reduction memory). */
    void resetEnvelope() noexcept { envelope = Vec4(); }

    BandDelayLine left, right;

private:
    static Vec4 coefficientFor (Vec4 sampleRate, Vec4 timeSeconds) noexcept;

    Vec4 sampleRate { 44100.0f, 44100.0f, 44100.0f, 44100.0f };
    Vec4 attackTime, releaseTime;           // seconds
    Vec4 attackCoefficient, releaseCoefficient;
    Vec4 envelope;                          // smoothed squared reduction (dB^2)
    Vec4 ratio, inverseRatio, slope;
    Vec4 threshold;                         // dB
    Vec4 kneeWidth, kneeHalfWidth, kneeDenominator;
    Vec4 lowerKneeEdge, upperKneeEdge;      // dB
};

} // namespace nimbel
