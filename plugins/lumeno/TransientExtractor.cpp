/*
 * Turns one detector magnitude per sample into a linear gain of at most 1, as a soft-knee
 * compressor does. prepare sets the time constants, the curve and a 0 dB threshold, and
 * setThreshold then moves the knee. process maps the level to a reduction in dB and smooths the
 * square of it in state, which carries over to the next sample.
 */
#include "TransientExtractor.h"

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
    // Has to come after halfKnee is set, since both knee edges are computed from it.
    setThreshold (0.0f);
}

void TransientExtractor::setThreshold (float dB) noexcept
{
    threshold = dB;
    lowerKneeEdge = dB - halfKnee;
    upperKneeEdge = dB + halfKnee;
}

float TransientExtractor::process (float x) noexcept
{
    float gainReduction = 0.0f;
    if (x > 0.0f)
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
            // The knee joins both neighbours: overshoot 0 gives 0, and 3 gives 9 x -0.99 / 6 =
            // -1.485, the same as 1.5 x -0.99.
            gainReduction = overshoot * overshoot * slope / twiceKnee;
        }
    }

    const float y = gainReduction * gainReduction;
    const float c = y > state ? attackCoefficient : releaseCoefficient;
    state = std::fma (c, y, (1.0f - c) * state);

    // 10^(-0/20) is exactly 1: silence after the release costs no power function.
    if (state == 0.0f)
        return 1.0f;
    return std::pow (10.0f, -std::sqrt (state) / 20.0f);
}
} // namespace lumeno
