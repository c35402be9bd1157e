#pragma once

#include <array>

namespace hobrin
{
/** Coefficients of one second-order Butterworth section in direct form II:
        w0 = w1 * a1 + w2 * a2 + x
        y  = (w1 * middle + w0 + w2) * gain
    middle is 2 for the low-pass and -2 for the high-pass; a1 and a2 are the same for both at one
    frequency. */
struct ButterworthCoefficients
{
    double a1 = 0.0;
    double a2 = 0.0;
    double gain = 0.0;
    double middle = 0.0;
};

/** Bilinear-transform Butterworth designs (Q = 1/sqrt 2), k = tan (pi f / fs). A frequency at or
    above half the rate (where the design breaks down) is designed at 0.49 times the rate, by the
    family's design-frequency limit; every frequency below half the rate as it is. */
ButterworthCoefficients designButterworthLowPass (double frequencyHz, double sampleRate) noexcept;
ButterworthCoefficients designButterworthHighPass (double frequencyHz, double sampleRate) noexcept;

/** Four-band fourth-order Linkwitz-Riley crossover for one or two channels.

    Each band is a cascade of two Butterworth sections (low-pass, high-pass) or of the all-pass
    formed by a low-pass pair plus a high-pass pair at the same frequency:
        band 1 = AP(f3) AP(f2) LP(f1)
        band 2 = AP(f3) LP(f2) HP(f1)
        band 3 = LP(f3) HP(f2) HP(f1)
        band 4 = HP(f3) HP(f2) HP(f1)
    so the four bands sum to the input passed through AP(f3) AP(f2) AP(f1), flat in magnitude.

    Every section works in double precision, and the signal stays in double from section to
    section; only the band outputs are rounded to float. A section input of exactly 0 is fed as
    1e-6, so that the recursions never decay into subnormal numbers. The two channels run side
    by side in the two lanes of one vector, and the 24 sections of a channel run sample by
    sample, so that their recursions overlap.

    The split frequencies are given per sample (Hz). Each section is redesigned only when its
    frequency differs from its last design; sections at the same frequency share one design. */
class FourBandCrossover
{
public:
    static constexpr int maxChannels = 2;
    static constexpr int numBands = 4;
    static constexpr int numSections = 24; // second-order sections per channel

    FourBandCrossover();

    /** Sets the rate (Hz) and forces every section to be designed again at its next sample. */
    void setSampleRate (double newSampleRate) noexcept;
    double getSampleRate() const noexcept { return sampleRate; }

    /** Zeroes the state of every section of both channels. */
    void reset() noexcept;

    /** Splits numChannels (1 or 2) channels and writes, for each channel, the sum of the bands
        marked active (silence when none is). input and output may be the same buffers. */
    void process (const float* const* input, float* const* output, int numChannels,
                  const float* f1, const float* f2, const float* f3, int numSamples,
                  const std::array<bool, numBands>& activeBands) noexcept;

    /** Splits numChannels (1 or 2) channels and writes, for each channel, the sum of the bands
        weighted by their per-sample gains (bandGains[band][sample]). */
    void process (const float* const* input, float* const* output, int numChannels,
                  const float* f1, const float* f2, const float* f3, int numSamples,
                  const std::array<const float*, numBands>& bandGains) noexcept;

    /** Splits numChannels channels and writes the four bands of each: bands[channel][band]. */
    void split (const float* const* input, float* const* const* bands, int numChannels,
                const float* f1, const float* f2, const float* f3, int numSamples) noexcept;

private:
    template <typename Sink>
    void run (const float* const* input, int numChannels, const float* f1, const float* f2,
              const float* f3, int numSamples, Sink&& sink) noexcept;

    void design (int frequencyIndex, float frequencyHz) noexcept;

    double sampleRate = 44100.0;

    // Per split frequency: the frequency of the current designs (NaN = none yet) and the
    // low-pass and high-pass designs made from it.
    std::array<float, 3> designedFrequency {};
    std::array<ButterworthCoefficients, 3> lowPass {};
    std::array<ButterworthCoefficients, 3> highPass {};

    // Section states, [section][channel]: w1 and w2 of the direct form II.
    std::array<std::array<double, maxChannels>, numSections> w1 {};
    std::array<std::array<double, maxChannels>, numSections> w2 {};
};
} // namespace hobrin
