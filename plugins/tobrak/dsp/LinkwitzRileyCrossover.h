#pragma once

#include <dsp/LinkwitzRiley.h>

namespace tobrak
{
/** Tobrak's band split: two fourth-order Linkwitz-Riley filters side by side, `low` running only
    its low-pass pair and `high` only its high-pass pair, so each is designed for half the work.
    low + high of one input is an all-pass with the crossover's phase.
*/
class LinkwitzRileyCrossover
{
public:
    /** Designs both bands at frequency (Hz per lane); the filter states are kept. */
    void setFrequency (harvelin::dsp::Vec4 frequency) noexcept;

    /** Rate in Hz per lane; takes effect at the next design. */
    void setSampleRate (harvelin::dsp::Vec4 rate) noexcept;

    void reset() noexcept;

    harvelin::dsp::Vec4 processLowPass (harvelin::dsp::Vec4 x) noexcept { return low.processLowPass (x); }
    harvelin::dsp::Vec4 processHighPass (harvelin::dsp::Vec4 x) noexcept { return high.processHighPass (x); }

private:
    harvelin::dsp::LinkwitzRileyFilter low, high;
};
} // namespace tobrak
