#pragma once

// Small signals and measurements shared by Tobrak's tests. Everything is computed in double
// precision, independently of the code under test.

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace tobrak::test
{
constexpr double pi = 3.14159265358979323846;

inline std::vector<float> sine (double frequency, double sampleRate, int numSamples, double amplitude)
{
    std::vector<float> signal ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
        signal[(size_t) n] = (float) (amplitude * std::sin (2.0 * pi * frequency * n / sampleRate));
    return signal;
}

/** Amplitude of the component at frequency in signal[start, start + length). */
inline double amplitudeAt (const std::vector<float>& signal, int start, int length, double frequency, double sampleRate)
{
    std::complex<double> sum { 0.0, 0.0 };
    for (int n = 0; n < length; ++n)
    {
        const double phase = -2.0 * pi * frequency * (start + n) / sampleRate;
        sum += (double) signal[(size_t) (start + n)] * std::complex<double> (std::cos (phase), std::sin (phase));
    }
    return 2.0 * std::abs (sum) / length;
}

inline double mean (const std::vector<float>& signal, int start, int length)
{
    double sum = 0.0;
    for (int n = 0; n < length; ++n)
        sum += signal[(size_t) (start + n)];
    return sum / length;
}

inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

/** |H| of the 30 Hz DC blocker (second-order Butterworth high-pass, bilinear with pre-warping) at
    frequency, from its design formulas. */
inline double dcBlockerMagnitude (double frequency, double sampleRate)
{
    const double k = std::tan (pi * 30.0 / sampleRate);
    const double c = std::sqrt (2.0) * k;
    const double d = 1.0 / (1.0 + c + k * k);
    const double b0 = d, b1 = -2.0 * d, b2 = d, a1 = 2.0 * d * (k * k - 1.0), a2 = d * (1.0 - c + k * k);
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * frequency / sampleRate);
    const std::complex<double> z2 = z1 * z1;
    return std::abs ((b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2));
}

/** A reproducible noise burst in [-amplitude, amplitude]. */
inline std::vector<float> noise (int numSamples, double amplitude, std::uint32_t seed)
{
    std::vector<float> signal ((size_t) numSamples);
    std::uint32_t state = seed;
    for (auto& sample : signal)
    {
        state = state * 1664525u + 1013904223u;
        sample = (float) (amplitude * ((double) state / 4294967295.0 * 2.0 - 1.0));
    }
    return signal;
}
} // namespace tobrak::test
