/*
 * Prepares the values that computeGains reads for every sample. A setter stores its setting and at
 * once refreshes what is derived from it; the coefficients depend on both the rate and the times,
 * so a change of either recomputes them.
 */
#include "dsp/BandExpanderGroup.h"

namespace nimbel
{
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

BandExpanderGroup::BandExpanderGroup()
    : kneeWidth (VecMath::broadcast (8.0f)),
      kneeHalfWidth (kneeWidth * 0.5f),
      kneeDenominator (kneeWidth * 2.0f)
{
    setExpansionRatio (1.5f);
    setThreshold (Vec4());
    // Both times are set directly, because setSampleRate below derives the two coefficients from
    // them.
    attackTime = VecMath::broadcast (10.0f / millisecondsPerTimeConstant);
    releaseTime = VecMath::broadcast (100.0f / millisecondsPerTimeConstant);
    setSampleRate (44100.0f);
}

// Example: 10 ms is stored as 10 / 2197 = 0.00455 s; at 44100 Hz that is about 200.7 samples and a
// coefficient near 0.005.
Vec4 BandExpanderGroup::coefficientFor (Vec4 rate, Vec4 timeSeconds) noexcept
{
    // 1 - e^(-1 / (rate * time)); the exponential clamps its argument to +-88.376.
    return 1.0f - VecMath::exp (-1.0f / (rate * timeSeconds));
}

void BandExpanderGroup::setSampleRate (float rate) noexcept
{
    sampleRate = VecMath::broadcast (rate);
    attackCoefficient = coefficientFor (sampleRate, attackTime);
    releaseCoefficient = coefficientFor (sampleRate, releaseTime);
}

void BandExpanderGroup::setAttack (float milliseconds) noexcept
{
    attackTime = VecMath::broadcast (milliseconds / millisecondsPerTimeConstant);
    attackCoefficient = coefficientFor (sampleRate, attackTime);
}

void BandExpanderGroup::setRelease (float milliseconds) noexcept
{
    releaseTime = VecMath::broadcast (milliseconds / millisecondsPerTimeConstant);
    releaseCoefficient = coefficientFor (sampleRate, releaseTime);
}

void BandExpanderGroup::setExpansionRatio (float r) noexcept
{
    ratio = VecMath::broadcast (r);
    inverseRatio = 1.0f / ratio;
    slope = inverseRatio - 1.0f;
}

void BandExpanderGroup::setThreshold (Vec4 thresholdDb) noexcept
{
    // computeGains picks the curve by the edges but measures from the threshold, so all three move
    // together: -40 dB gives edges at -44 and -36.
    threshold = thresholdDb;
    lowerKneeEdge = threshold - kneeHalfWidth;
    upperKneeEdge = threshold + kneeHalfWidth;
}

} // namespace nimbel
