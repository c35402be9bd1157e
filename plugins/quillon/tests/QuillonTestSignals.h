/*
 * Generates float test signals and reduces float buffers to single figures, such as the amplitude
 * at one frequency, a peak or an RMS level. The functions are free and share no state, so they can
 * be called in any order. Tests feed the generated signals to the code under test and pass its
 * output to the measurements, which accumulate in double so that their own rounding stays far
 * below the tolerances. Ranges and positions are not checked against the buffer; the caller must
 * keep them inside it.
 */
#pragma once

// Small signals and measurements for Quillon's tests, computed in double precision
// independently of the code under test.

#include <cmath>
#include <complex>
#include <cstdint>
#include <random>
#include <vector>

namespace quillon::test
{
constexpr double pi = 3.14159265358979323846;

inline std::vector<float> sine (double frequency, double sampleRate, int numSamples, double amplitude)
{
    std::vector<float> signal (static_cast<size_t> (numSamples));
    for (int n = 0; n < numSamples; ++n)
        signal[static_cast<size_t> (n)] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * n / sampleRate));
    return signal;
}

inline std::vector<float> impulse (int numSamples, int at = 0, float height = 1.0f)
{
    std::vector<float> signal (static_cast<size_t> (numSamples), 0.0f);
    signal[static_cast<size_t> (at)] = height;
    return signal;
}

/** Reproducible uniform noise in [-amplitude, amplitude]. */
inline std::vector<float> noise (int numSamples, double amplitude, std::uint32_t seed)
{
    // The same seed gives the same signal on every run, so a failing sample index can be
    // reproduced.
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> uniform (-amplitude, amplitude);
    std::vector<float> signal (static_cast<size_t> (numSamples));
    for (auto& x : signal)
        x = static_cast<float> (uniform (generator));
    return signal;
}

/** Amplitude of the component at frequency in signal[start, start + length). */
inline double amplitudeAt (const std::vector<float>& signal, int start, int length, double frequency, double sampleRate)
{
    std::complex<double> sum { 0.0, 0.0 };
    for (int n = 0; n < length; ++n)
    {
        const double phase = -2.0 * pi * frequency * (start + n) / sampleRate;
        sum += static_cast<double> (signal[static_cast<size_t> (start + n)]) * std::polar (1.0, phase);
    }
    // A sine of amplitude A adds up to A * length / 2 here, hence the factor 2 / length. This is
    // exact only when the window holds whole cycles; otherwise neighbouring frequencies leak in.
    return 2.0 * std::abs (sum) / length;
}

/** |sum h[n] e^(-j w n)| of an impulse response at frequency. */
inline double magnitudeAt (const std::vector<float>& response, double frequency, double sampleRate)
{
    std::complex<double> sum { 0.0, 0.0 };
    for (size_t n = 0; n < response.size(); ++n)
        sum += static_cast<double> (response[n]) * std::polar (1.0, -2.0 * pi * frequency * static_cast<double> (n) / sampleRate);
    return std::abs (sum);
}

inline double rms (const std::vector<float>& signal, int start, int length)
{
    double sum = 0.0;
    for (int n = 0; n < length; ++n)
        sum += static_cast<double> (signal[static_cast<size_t> (start + n)]) * signal[static_cast<size_t> (start + n)];
    return std::sqrt (sum / length);
}

inline double peak (const std::vector<float>& signal)
{
    // fmax drops a NaN operand, so a NaN sample does not raise the peak; allFinite is the check
    // for those.
    double p = 0.0;
    for (const auto x : signal)
        p = std::fmax (p, std::fabs (static_cast<double> (x)));
    return p;
}

// A ratio of 0 gives minus infinity, which fails any lower bound.
inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

inline bool allFinite (const std::vector<float>& signal)
{
    for (const auto x : signal)
        if (! std::isfinite (x))
            return false;
    return true;
}
} // namespace quillon::test
