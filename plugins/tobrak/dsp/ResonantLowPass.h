#pragma once

#include <dsp/Biquad.h>
#include <dsp/Vec4.h>

namespace tobrak
{
/** The resonant low-pass after Tobrak's sine shaper: a bilinear second-order low-pass per lane
    whose cutoff follows the split frequency and whose Q follows the Bite setting.

    Redesigning keeps the filter state, so the cutoff and Q can move every sample while it runs.
*/
class ResonantLowPass
{
public:
    /** Designed at 300 Hz, Q 0.707, for 44100 Hz. */
    ResonantLowPass() noexcept;

    /** Rate in Hz; takes effect at the next design. */
    void setSampleRate (float sampleRate) noexcept;

    /** Designs the low-pass at frequency (Hz) with the given Q, in all lanes. */
    void setFrequencyAndQ (float frequency, float q) noexcept;

    void reset() noexcept { filter.reset(); }

    /** One sample on all four lanes (transposed direct form II). */
    harvelin::dsp::Vec4 process (harvelin::dsp::Vec4 x) noexcept { return filter.process (x); }

    /** The current drive of the shaper feeding this filter, written by the engine before each use. */
    float drive = 0.0f;

private:
    harvelin::dsp::Vec4 sampleRate;
    harvelin::dsp::BiquadVec filter;
};
} // namespace tobrak
