#pragma once

#include <algorithm>
#include <cmath>

namespace lumeno
{
/** Attack/release envelope follower of the trigger signal, kept in 0..1.

    Times in ms; each coefficient is e^(-1/n) with n the time in whole samples, recomputed only
    when its time changes (or at prepare). A time shorter than one sample gives a coefficient of
    0: the envelope then follows |x| at once. Plain value type; audio thread only.
*/
class AREnvelope
{
public:
    /** Stores the rate, recomputes both coefficients from the stored times, value and phase 0. */
    void prepare (double sampleRate) noexcept;

    void setAttackTime (float ms) noexcept
    {
        if (ms != attackTime)
        {
            attackTime = ms;
            attackCoefficient = coefficientFor (ms);
        }
    }

    void setReleaseTime (float ms) noexcept
    {
        if (ms != releaseTime)
        {
            releaseTime = ms;
            releaseCoefficient = coefficientFor (ms);
        }
    }

    /** One step with input x: value = |x| + c (value - |x|) as a fused multiply-add, c the
        release coefficient when the value is at or above |x|, else the attack coefficient; then
        clamped to 0..1. Returns the new value. */
    float process (float x) noexcept
    {
        const float a = std::abs (x);
        const float d = value - a;
        phase = d >= 0.0f ? 1 : 0;
        const float c = phase == 1 ? releaseCoefficient : attackCoefficient;
        value = std::min (std::max (std::fma (c, d, a), 0.0f), 1.0f);
        return value;
    }

    float getValue() const noexcept { return value; }
    /** 0 while the input exceeded the value at the last step (attack), 1 otherwise (release). */
    int getPhase() const noexcept { return phase; }
    float getAttackTime() const noexcept { return attackTime; }
    float getReleaseTime() const noexcept { return releaseTime; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getSampleRate() const noexcept { return sampleRate; }

private:
    float coefficientFor (float ms) const noexcept;

    float attackTime = 0.0f;  // ms
    float releaseTime = 0.0f; // ms
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float value = 0.0f;
    float sampleRate = 0.0f;
    int phase = 0;
};
} // namespace lumeno
