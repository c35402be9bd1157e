#include "dsp/NoiseBurst.h"

#include <cmath>
#include <limits>

namespace lumeno
{
void NoiseBurst::designLowCut() noexcept
{
    const auto coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, lowCutHz);
    lowCutLeft.setDesign (coefficients);
    lowCutRight.setDesign (coefficients);
}

void NoiseBurst::designHighCut() noexcept
{
    const auto coefficients = juce::IIRCoefficients::makeLowPass (sampleRate, highCutHz);
    highCutLeft.setDesign (coefficients);
    highCutRight.setDesign (coefficients);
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

} // namespace lumeno
