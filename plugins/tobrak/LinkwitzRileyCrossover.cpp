/*
 * Keeps the two halves of a band split in step: both get the same frequency and rate and are reset
 * together, because LowBandShaper adds their outputs back together.
 */
#include "LinkwitzRileyCrossover.h"

namespace tobrak
{
void LinkwitzRileyCrossover::setFrequency (harvelin::dsp::Vec4 frequency) noexcept
{
    low.mode = 0;
    low.lowPass1.setLowPass (frequency);
    low.lowPass2.setLowPass (frequency);
    high.mode = 1;
    high.highPass1.setHighPass (frequency);
    high.highPass2.setHighPass (frequency);
}

void LinkwitzRileyCrossover::setSampleRate (harvelin::dsp::Vec4 rate) noexcept
{
    low.setSampleRate (rate);
    high.setSampleRate (rate);
}

void LinkwitzRileyCrossover::reset() noexcept
{
    low.reset();
    high.reset();
}
} // namespace tobrak
