#pragma once

#include "dsp/DisplayRing.h"
#include "dsp/LinkwitzRileyCrossover.h"
#include "dsp/ResonantLowPass.h"

#include <dsp/Biquad.h>
#include <dsp/LinearRamp.h>
#include <dsp/Vec4.h>

namespace tobrak
{
/** The values the engine ramps towards, in engine units (already mapped from the parameters). */
struct ShaperTargets
{
    float drive = 0.0f;        // sine shaper drive, 0..25
    float q = 0.707f;          // resonant low-pass Q
    float frequency = 300.0f;  // split and resonance frequency, Hz
    float gain = 1.0f;         // linear output gain
    float bypass = 0.0f;       // 0 processed, 1 bypassed
};

/** Tobrak's signal path, for one or two channels at once (one Vec4 per sample, channel c in lane c).

    The input is split at the Range frequency with fourth-order Linkwitz-Riley low- and high-pass
    filters. The low band drives a sine shaper, sin(drive * low), followed by a resonant low-pass at
    the same frequency; the shaped signal y then modulates the low band, u = gain * ((1 - y) * low
    + high), and a 30 Hz Butterworth high-pass removes the DC that the modulation makes. Bypass
    crossfades to low + high (the crossover's all-pass sum, so the fade is phase coherent).

    Every parameter moves linearly over one block (LinearRamp); the filters are redesigned each
    sample while their frequency or Q moves, so sweeps are click-free.

    Knows nothing of the plug-in framework: plain numbers and channel pointers.
*/
class LowBandShaper
{
public:
    LowBandShaper();

    /** Message thread, audio stopped: designs every filter for the rate and clears their state. */
    void prepare (double sampleRate) noexcept;

    /** Start of a block: every ramp heads for its target over rampLength samples (a ramp whose
        target is unchanged carries on as it was). */
    void setTargets (const ShaperTargets& targets, int rampLength) noexcept;

    /** Every ramp jumps to rest at its target. */
    void resetRamps() noexcept;

    /** Processes numSamples samples of numChannels channels in place (1, or 2 for any larger
        count: the engine's signal path is mono or stereo). Input samples that are not finite,
        subnormal or beyond +-1e30 count as 0. Each sample feeds the two display rings with the
        channel average of the shaped signal and of the low band. */
    void process (float* const* channels, int numChannels, int numSamples,
                  DisplayRing& shapedRing, DisplayRing& lowRing) noexcept;

    /** The rate the filters are designed for, Hz. */
    double getSampleRate() const noexcept { return sampleRate; }

private:
    /** The sample loop; returns true when an output ran away (see outputBound). */
    template <bool rampsMove, int numChannels>
    bool processSamples (float* const* channels, int numSamples, DisplayRing& shapedRing, DisplayRing& lowRing) noexcept;

    /** Zeroes every filter state (the designs stay). */
    void clearFilters() noexcept;

    LinkwitzRileyCrossover crossover;
    ResonantLowPass resonantLowPass;
    harvelin::dsp::LinearRamp driveRamp, biteRamp, rangeRamp, outputGainRamp, bypassRamp;
    harvelin::dsp::BiquadVec dcBlocker;

    double sampleRate = 44100.0;

    // The frequency and Q the filters are designed for; a sample whose ramped values equal them
    // needs no redesign (the design is a pure function of them).
    float designedFrequency = -1.0f;
    float designedQ = -1.0f;
};

/** Second-order Butterworth high-pass per lane: k = tan(pi f / fs), c = sqrt(2) k,
    d = 1 / (1 + c + k^2); b0 = d, b1 = -2d, b2 = d, a1 = 2d (k^2 - 1), a2 = d (1 - c + k^2). */
harvelin::dsp::BiquadCoefficients makeButterworthHighPass (harvelin::dsp::Vec4 sampleRate,
                                                           harvelin::dsp::Vec4 frequency) noexcept;
} // namespace tobrak
