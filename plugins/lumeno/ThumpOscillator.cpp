/*
 * Generates the thump as a cosine whose pitch glides between a base and a drop frequency, scaled
 * by the caller's amplitude and passed through two high-pass sections. Call prepare before
 * process: without a rate the phase does not advance.
 */
#include "ThumpOscillator.h"

#include <cmath>
#include <limits>

namespace lumeno
{
void ThumpOscillator::setFrequency (float hz) noexcept
{
    // Stored atomically so that the current frequency can be read from another thread.
    currentFrequency.store (hz, std::memory_order_relaxed);
    phaseIncrement = sampleRateFloat > 0.0f ? hz * twoPi / sampleRateFloat : 0.0f;
}

void ThumpOscillator::prepare (double newSampleRate, float baseFrequencyHz, int riseLengthSamples, int fallLengthSamples) noexcept
{
    sampleRate = newSampleRate;
    sampleRateFloat = static_cast<float> (newSampleRate);
    setFrequency (baseFrequencyHz);
    phase = 0.0f;
    glideValue = glideTarget = baseFrequencyHz;
    glideStep = 0.0f;
    glideCountdown = 0;
    riseLength = riseLengthSamples;
    fallLength = fallLengthSamples;

    if (sampleRate > 0.0)
    {
        const auto coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, lowCutHz);
        lowCut1.setCoefficients (coefficients);
        lowCut2.setCoefficients (coefficients);
    }
}

void ThumpOscillator::changeLowCut (float hz) noexcept
{
    if (sampleRate > 0.0)
    {
        lowCutHz = hz;
        const auto coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, hz);
        lowCut1.setCoefficients (coefficients);
        lowCut2.setCoefficients (coefficients);
    }
}

float ThumpOscillator::process (float amplitude, bool releasing) noexcept
{
    const float target = releasing ? dropFrequency : baseFrequency;
    if (target != glideTarget)
    {
        // Starting from the present pitch lets a glide reverse midway without a jump. From 70 Hz
        // to 35 Hz over 100 samples, the step is -0.35 Hz.
        const float start = glideValue;
        glideTarget = target;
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

    float f;
    if (glideCountdown > 0)
    {
        --glideCountdown;
        glideValue += glideStep;
        f = glideValue;
    }
    else
    {
        // Using the target itself drops the rounding error the repeated steps have built up.
        f = glideTarget;
    }

    // The phase is kept when the frequency changes, so the waveform stays continuous.
    if (f != currentFrequency.load (std::memory_order_relaxed))
        setFrequency (f);

    const float s = std::cos (phase);

    phase += phaseIncrement;
    if (phase >= twoPi)
        phase -= twoPi;
    // One subtraction suffices for any frequency below the rate; anything else restarts the phase.
    if (! (phase >= 0.0f && phase < twoPi))
        phase = 0.0f;

    float y = s * amplitude;
    // Two second-order sections in series make a fourth-order low cut.
    y = lowCut1.processSample (y);
    y = lowCut2.processSample (y);
    return y;
}
} // namespace lumeno
