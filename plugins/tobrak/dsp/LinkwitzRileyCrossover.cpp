#include "dsp/LinkwitzRileyCrossover.h"

namespace tobrak
{
namespace
{
/** The second section of a pair has the first one's design: its coefficients are copied rather
    than designed again (the same numbers, at half the cost of a redesign per sample). */
void copyDesign (const harvelin::dsp::LinkwitzRileySection& from, harvelin::dsp::LinkwitzRileySection& to) noexcept
{
    to.a1 = from.a1;
    to.a2 = from.a2;
    to.gain = from.gain;
    to.middle = from.middle;
    to.lowPassFrequency = from.lowPassFrequency;
    to.highPassFrequency = from.highPassFrequency;
}
} // namespace

void LinkwitzRileyCrossover::setFrequency (harvelin::dsp::Vec4 frequency) noexcept
{
    low.mode = 0;
    low.lowPass1.setLowPass (frequency);
    copyDesign (low.lowPass1, low.lowPass2);
    high.mode = 1;
    high.highPass1.setHighPass (frequency);
    copyDesign (high.highPass1, high.highPass2);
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
