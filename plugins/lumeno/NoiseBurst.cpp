/*
 * Produces stereo noise one sample at a time by mixing a shared random value with one per channel,
 * then filtering each channel. The cuts are designed only once prepare has supplied a rate.
 */
#include "NoiseBurst.h"

#include <cmath>
#include <limits>

namespace lumeno
{
void NoiseBurst::designLowCut() noexcept
{
    const auto coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, lowCutHz);
    lowCutLeft.setCoefficients (coefficients);
    lowCutRight.setCoefficients (coefficients);
}

void NoiseBurst::designHighCut() noexcept
{
    const auto coefficients = juce::IIRCoefficients::makeLowPass (sampleRate, highCutHz);
    highCutLeft.setCoefficients (coefficients);
    highCutRight.setCoefficients (coefficients);
}

void NoiseBurst::prepare (double newSampleRate) noexcept
{
    if (newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = newSampleRate;
        designLowCut();
        designHighCut();
    }
}

void NoiseBurst::changeLowCut (float hz) noexcept
{
    // Before a rate is known the frequency is not stored either, so the setter still sees a
    // difference and a later call with the same value takes effect.
    if (sampleRate > 0.0)
    {
        lowCutHz = hz;
        designLowCut();
    }
}

void NoiseBurst::changeHighCut (float hz) noexcept
{
    if (sampleRate > 0.0)
    {
        highCutHz = hz;
        designHighCut();
    }
}

void NoiseBurst::process (float out[2], float gain, float width) noexcept
{
    lastGain.store (gain, std::memory_order_relaxed);

    // Three values are drawn per sample even at width 0 or 1, so a seeded sequence does not depend
    // on the width.
    const float d1 = random.nextFloat();
    const float d2 = random.nextFloat();
    const float d3 = random.nextFloat();

    // Each draw maps from 0..1 to about -0.707..0.707.
    const float common = (d3 * 1.414f - 0.707f) * gain * (1.0f - width);
    float left = (d2 * 1.414f - 0.707f) * gain * width + common;
    float right = (d1 * 1.414f - 0.707f) * gain * width + common;

    left = lowCutLeft.processSample (highCutLeft.processSample (left));
    right = lowCutRight.processSample (highCutRight.processSample (right));

    out[0] = left;
    out[1] = right;
}
} // namespace lumeno
