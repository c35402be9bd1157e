/*
 * Broadcasts scalar rate, cutoff and Q so that every lane gets the same low-pass; the constructor
 * already designs one, so process has coefficients before any caller sets them.
 */
#include "dsp/ResonantLowPass.h"

#include <dsp/VecMath.h>

namespace tobrak
{
using namespace harvelin::dsp;

ResonantLowPass::ResonantLowPass() noexcept
    : sampleRate (VecMath::broadcast (44100.0f))
{
    setFrequencyAndQ (300.0f, 0.707f);
}

void ResonantLowPass::setSampleRate (float rate) noexcept
{
    sampleRate = VecMath::broadcast (rate);
}

void ResonantLowPass::setFrequencyAndQ (float frequency, float q) noexcept
{
    filter.setCoefficients (BiquadCoefficients::makeLowPass (sampleRate, VecMath::broadcast (frequency), VecMath::broadcast (q)));
}
} // namespace tobrak
