#pragma once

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

    void setAttackTime (float ms) noexcept;
    void setReleaseTime (float ms) noexcept;

    /** One step with input x; returns the new value. */
    float process (float x) noexcept;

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
