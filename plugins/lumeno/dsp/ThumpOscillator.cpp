/*
 * Sets up the thump's oscillator and handles its rarer events: a new low cut frequency and the
 * start of a pitch glide. The per-sample code calls startGlide when its target changes, then
 * counts the glide down itself.
 */
#include "dsp/ThumpOscillator.h"

#include <cmath>
#include <limits>

namespace lumeno
{
void ThumpOscillator::prepare (double newSampleRate, float baseFrequencyHz, int riseLengthSamples, int fallLengthSamples) noexcept
{
    sampleRate = newSampleRate;
    // Must precede setFrequency, which divides by it to get the phase increment.
    sampleRateFloat = static_cast<float> (newSampleRate);
    setFrequency (baseFrequencyHz);
    publishCurrentFrequency();
    phase = 0.0f;
    glideValue = glideTarget = baseFrequencyHz;
    glideStep = 0.0f;
    glideCountdown = 0;
    riseLength = riseLengthSamples;
    fallLength = fallLengthSamples;

    if (sampleRate > 0.0)
    {
        const auto coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, lowCutHz);
        lowCut1.setDesign (coefficients);
        lowCut2.setDesign (coefficients);
    }
}

void ThumpOscillator::changeLowCut (float hz) noexcept
{
    if (sampleRate > 0.0)
    {
        lowCutHz = hz;
        const auto coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, hz);
        lowCut1.setDesign (coefficients);
        lowCut2.setDesign (coefficients);
    }
}

void ThumpOscillator::startGlide (float target) noexcept
{
    const float start = glideValue;
    glideTarget = target;
    // Going from 90 Hz to 15 Hz with a fall length of 100 gives a step of -0.75 Hz per sample.
    // Starting at glideValue keeps the pitch continuous when a glide is interrupted.
    const int n = target > start ? riseLength : fallLength;
    if (n > 0)
    {
        glideCountdown = n;
        glideStep = (target - start) / static_cast<float> (n);
    }
    else
    {
        // No glide time: the pitch jumps.
        glideCountdown = 0;
        glideStep = 0.0f;
        glideValue = target;
    }
}
} // namespace lumeno
