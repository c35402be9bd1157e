/*
 * Turns a frequency and a rate into the biquad coefficients that the header's per-sample loop
 * reads, and clears its histories.
 */
#include "dsp/PeakingFilter.h"

#include <plugin/DesignFrequency.h>

#include <cmath>

namespace zentor
{
void PeakingFilter::design (float newFrequency, float newSampleRate) noexcept
{
    // Stored before limiting, because TumboProcessor::followSplit compares the requested value and
    // would otherwise redesign repeatedly at high splits.
    frequency = newFrequency;
    sampleRate = newSampleRate;

    const float f = harvelin::plugin::limitDesignFrequency (newFrequency, newSampleRate);
    const float pi = 3.14159265358979323846f;
    const float A = std::sqrt (std::pow (10.0f, gainDb / 20.0f));
    const float w = 2.0f * pi * f / newSampleRate;
    const float alpha = std::sin (w) / (2.0f * q);
    const float a0 = 1.0f + alpha / A;

    b0 = (1.0f + alpha * A) / a0;
    b1 = -2.0f * std::cos (w) / a0;
    a1 = b1;
    b2 = (1.0f - alpha * A) / a0;
    a2 = (1.0f - alpha / A) / a0;
}

void PeakingFilter::reset() noexcept
{
    for (auto& h : channels)
        h = {};
}
} // namespace zentor
