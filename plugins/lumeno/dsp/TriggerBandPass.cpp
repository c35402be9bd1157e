/*
 * Turns a width in cents into a quality factor and hands one shared band-pass design to both
 * filter sections, remembering its inputs so that design() can tell when they change.
 */
#include "dsp/TriggerBandPass.h"

#include <cmath>

namespace lumeno
{
float bandPassQFromCents (float cents) noexcept
{
    const double r = std::pow (2.0, static_cast<double> (cents) / 1200.0);
    return static_cast<float> (std::sqrt (r) / (r - 1.0));
}

void TriggerBandPass::redesign (double sampleRate, float frequencyHz, float widthCents) noexcept
{
    // A moving frequency at a fixed width reuses q.
    if (! designed || widthCents != designedWidth)
        q = bandPassQFromCents (widthCents);

    designed = true;
    designedRate = sampleRate;
    designedFrequency = frequencyHz;
    designedWidth = widthCents;

    // Both sections take the same design.
    const auto coefficients = juce::IIRCoefficients::makeBandPass (sampleRate, frequencyHz, q);
    first.setDesign (coefficients);
    second.setDesign (coefficients);
}
} // namespace lumeno
