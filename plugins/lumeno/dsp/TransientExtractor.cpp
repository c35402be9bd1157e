#include "dsp/TransientExtractor.h"

#include <dsp/VecMath.h>

#include <cmath>

namespace lumeno
{
void TransientExtractor::prepare (double newSampleRate) noexcept
{
    sampleRate = static_cast<float> (newSampleRate);
    attackTime = 0.0022758306f;
    releaseTime = 0.015930815f;
    attackCoefficient = 1.0f - std::exp (-1.0f / (attackTime * sampleRate));
    releaseCoefficient = 1.0f - std::exp (-1.0f / (releaseTime * sampleRate));
    state = 0.0f;
    ratio = 100.0f;
    slope = 1.0f / ratio - 1.0f;
    kneeWidth = 3.0f;
    halfKnee = 1.5f;
    twiceKnee = 6.0f;
    thresholdIsSet = false;
    setThreshold (0.0f);
}

void TransientExtractor::setThreshold (float dB) noexcept
{
    if (dB == threshold && thresholdIsSet)
        return;
    thresholdIsSet = true;
    threshold = dB;
    lowerKneeEdge = dB - halfKnee;
    upperKneeEdge = dB + halfKnee;
    // A magnitude safely below the lower edge (0.01 % under it, far more than the rounding of
    // 20 log10) needs no logarithm: its reduction is 0 either way.
    surelyBelowKnee = static_cast<float> (std::pow (10.0, static_cast<double> (lowerKneeEdge) / 20.0) * 0.9999);
}

float TransientExtractor::process (float x) noexcept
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
} // namespace lumeno
