#include "dsp/AREnvelope.h"

#include <algorithm>
#include <cmath>

namespace lumeno
{
float AREnvelope::coefficientFor (float ms) const noexcept
{
    const float samples = ms * sampleRate * 0.001f;
    // Whole samples; times below one sample (or nonsense) follow the input at once.
    if (! (samples >= 1.0f))
        return 0.0f;
    const int n = samples < 2.0e9f ? static_cast<int> (samples) : 2000000000;
    return std::exp (-1.0f / static_cast<float> (n));
}

void AREnvelope::prepare (double newSampleRate) noexcept
{
    sampleRate = static_cast<float> (newSampleRate);
    attackCoefficient = coefficientFor (attackTime);
    releaseCoefficient = coefficientFor (releaseTime);
    value = 0.0f;
    phase = 0;
}

} // namespace lumeno
