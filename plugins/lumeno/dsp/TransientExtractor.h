#pragma once

#include <dsp/VecMath.h>

#include <cmath>

namespace lumeno
{
/** Finds the part of a band-passed signal that rises above a floor: the gain that a 100:1
    compressor with a 3 dB soft knee would apply, smoothed on the squared decibel value of its
    gain reduction with a 2.28 ms attack and a 15.9 ms release. The trigger is then the part the
    compressor would remove, b - g b.

    Plain value type; audio thread only. All quantities single precision.
*/
class TransientExtractor
{
public:
    /** Stores the rate and sets the constants: attack 0.0022758306 s, release 0.015930815 s,
        ratio 100, threshold 0 dB, knee 3 dB; the smoothed state starts at 0. */
    void prepare (double sampleRate) noexcept;

    /** Threshold in dBFS; the knee edges follow it (threshold -/+ 1.5 dB). */
    void setThreshold (float dB) noexcept
    {
        if (dB != threshold || ! thresholdIsSet)
            changeThreshold (dB);
    }

    /** x = |band-passed sample|; returns the gain 10^(-sqrt (state) / 20), in (0, 1]. Inline, so
        that it overlaps with the band-pass steps around it. */
    float process (float x) noexcept
    {
        float gainReduction = 0.0f;
        if (x > surelyBelowKnee)
        {
            const float level = 20.0f * std::log10 (x);
            if (level < lowerKneeEdge)
            {
                gainReduction = 0.0f;
            }
            else if (level >= upperKneeEdge)
            {
                gainReduction = (level - threshold) * slope;
            }
            else
            {
                const float overshoot = level - threshold + halfKnee;
                gainReduction = overshoot * overshoot * slope / twiceKnee;
            }
        }

        const float y = gainReduction * gainReduction;
        const float c = y > state ? attackCoefficient : releaseCoefficient;
        state = std::fma (c, y, (1.0f - c) * state);

        // The gain of the smoothed reduction, 10^(-sqrt (state) / 20); 0 dB is exactly 1, so the
        // silence after a release costs no exponential.
        if (state == 0.0f)
            return 1.0f;
        return harvelin::dsp::dbToGain (-std::sqrt (state));
    }

    float getThreshold() const noexcept { return threshold; }
    float getAttackCoefficient() const noexcept { return attackCoefficient; }
    float getReleaseCoefficient() const noexcept { return releaseCoefficient; }
    float getState() const noexcept { return state; }

private:
    void changeThreshold (float dB) noexcept;

    float sampleRate = 44100.0f;
    float attackTime = 0.01f;   // seconds
    float releaseTime = 0.05f;  // seconds
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float state = 0.0f;         // smoothed square of the gain reduction in dB
    float ratio = 1.0f;
    float slope = 0.0f;         // 1 / ratio - 1
    float threshold = 0.0f;     // dB
    float kneeWidth = 0.0f;     // dB
    float halfKnee = 0.0f;
    float twiceKnee = 0.0f;
    float lowerKneeEdge = 0.0f; // threshold - half knee
    float upperKneeEdge = 0.0f; // threshold + half knee
    float surelyBelowKnee = 0.0f; // linear magnitude below which the reduction is certainly 0
    bool thresholdIsSet = false;
};
} // namespace lumeno
