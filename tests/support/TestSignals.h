#pragma once

// Test signals and measurements of output, computed in double precision independently of the code
// under test.

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <random>
#include <vector>

namespace harvelin::testsupport
{
constexpr double pi = 3.141592653589793238462643383279502884;

/** amplitude · sin (2π · frequency · n / sampleRate) for n from firstSample on. */
inline std::vector<float> sine (double frequency, double sampleRate, int numSamples, double amplitude, int firstSample = 0)
{
    std::vector<float> signal (static_cast<size_t> (numSamples));
    for (int n = 0; n < numSamples; ++n)
        signal[static_cast<size_t> (n)] = static_cast<float> (amplitude * std::sin (2.0 * pi * frequency * (n + firstSample) / sampleRate));
    return signal;
}

/** Reproducible uniform noise in [-peak, peak]: the same seed gives the same samples. */
inline std::vector<float> noise (int numSamples, float peak, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-peak, peak);
    std::vector<float> signal (static_cast<size_t> (numSamples));
    for (auto& x : signal)
        x = distribution (generator);
    return signal;
}

/** Silence with one sample of the given height. */
inline std::vector<float> impulse (int numSamples, int at = 0, float height = 1.0f)
{
    std::vector<float> signal (static_cast<size_t> (numSamples), 0.0f);
    signal[static_cast<size_t> (at)] = height;
    return signal;
}

/** A buffer holding the channels (all of one length). */
inline juce::AudioBuffer<float> bufferOf (const std::vector<std::vector<float>>& channels)
{
    const int numSamples = channels.empty() ? 0 : static_cast<int> (channels.front().size());
    juce::AudioBuffer<float> buffer (static_cast<int> (channels.size()), numSamples);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        buffer.copyFrom (c, 0, channels[static_cast<size_t> (c)].data(), numSamples);
    return buffer;
}

//==============================================================================
/** Amplitude of the component at frequency in signal[start, start + length). */
inline double amplitudeAt (const std::vector<float>& signal, int start, int length, double frequency, double sampleRate)
{
    std::complex<double> sum { 0.0, 0.0 };
    for (int n = 0; n < length; ++n)
    {
        const double phase = -2.0 * pi * frequency * (start + n) / sampleRate;
        sum += static_cast<double> (signal[static_cast<size_t> (start + n)]) * std::polar (1.0, phase);
    }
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

inline double mean (const std::vector<float>& signal, int start, int length)
{
    double sum = 0.0;
    for (int n = 0; n < length; ++n)
        sum += signal[static_cast<size_t> (start + n)];
    return sum / length;
}

inline double rms (const std::vector<float>& signal, int start, int length)
{
    double sum = 0.0;
    for (int n = 0; n < length; ++n)
        sum += static_cast<double> (signal[static_cast<size_t> (start + n)]) * signal[static_cast<size_t> (start + n)];
    return std::sqrt (sum / length);
}

/** The largest magnitude in signal. */
inline double peak (const std::vector<float>& signal)
{
    double p = 0.0;
    for (const auto x : signal)
        p = std::fmax (p, std::fabs (static_cast<double> (x)));
    return p;
}

inline double decibels (double ratio) { return 20.0 * std::log10 (ratio); }

inline bool allFinite (const std::vector<float>& signal)
{
    for (const auto x : signal)
        if (! std::isfinite (x))
            return false;
    return true;
}

inline bool allFinite (const std::vector<std::vector<float>>& channels)
{
    for (const auto& channel : channels)
        if (! allFinite (channel))
            return false;
    return true;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace harvelin::testsupport
