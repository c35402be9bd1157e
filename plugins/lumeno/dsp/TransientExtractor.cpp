#include "dsp/TransientExtractor.h"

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

void TransientExtractor::changeThreshold (float dB) noexcept
{
    thresholdIsSet = true;
    threshold = dB;
    lowerKneeEdge = dB - halfKnee;
    upperKneeEdge = dB + halfKnee;
    // A magnitude safely below the lower edge (0.01 % under it, far more than the rounding of
    // 20 log10) needs no logarithm: its reduction is 0 either way.
    surelyBelowKnee = static_cast<float> (std::pow (10.0, static_cast<double> (lowerKneeEdge) / 20.0) * 0.9999);
}
} // namespace lumeno
