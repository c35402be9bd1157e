#pragma once

// Helpers shared by Zentor's tests: the shared processor harness and test signals, and an
// independent double-precision model of the band split and its correction filters.

#include "ZentorAudioProcessor.h"

#include <ProcessorHarness.h>
#include <TestSignals.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zentor::test
{
using harvelin::testsupport::allFinite;
using harvelin::testsupport::bufferOf;
using harvelin::testsupport::noise;
using harvelin::testsupport::pi;
using harvelin::testsupport::processInBlocks;
using harvelin::testsupport::processSilence;
using harvelin::testsupport::setParameter;

/** A processor prepared at sampleRate for blockSize, on numChannels (1 or 2) in and out. */
inline std::unique_ptr<ZentorAudioProcessor> makeProcessor (double sampleRate, int blockSize, int numChannels = 2)
{
    return harvelin::testsupport::makePrepared<ZentorAudioProcessor> (sampleRate, blockSize, numChannels);
}

//==============================================================================
/** The 16th-order Butterworth band-pass as four fourth-order sections, in double. */
class BandPassModel
{
public:
    BandPassModel (double f1, double f2, double fs)
    {
        auto lowered = [fs] (double f) { return f >= fs / 2.0 ? 0.49 * fs : f; };
        f1 = lowered (f1);
        f2 = lowered (f2);
        empty = f1 >= f2;
        const double a = std::cos (pi * (f1 + f2) / fs) / std::cos (pi * (f2 - f1) / fs);
        const double b = std::tan (pi * (f2 - f1) / fs);
        for (int i = 0; i < 4; ++i)
        {
            const double r = std::sin (pi * (2.0 * i + 1.0) / 16.0);
            const double s = b * b + 2.0 * b * r + 1.0;
            sections[i] = { b * b / s, 4.0 * a * (1.0 + b * r) / s, 2.0 * (b * b - 2.0 * a * a - 1.0) / s,
                            4.0 * a * (1.0 - b * r) / s, -(b * b - 2.0 * b * r + 1.0) / s };
        }
    }

    double process (double x)
    {
        if (empty)
            return 0.0;
        for (auto& s : sections)
        {
            const double w0 = s.d1 * s.w1 + s.d2 * s.w2 + s.d3 * s.w3 + s.d4 * s.w4 + x;
            x = s.A * (w0 - 2.0 * s.w2 + s.w4);
            s.w4 = s.w3;
            s.w3 = s.w2;
            s.w2 = s.w1;
            s.w1 = w0;
        }
        return x;
    }

    struct Section
    {
        double A, d1, d2, d3, d4;
        double w1 = 0.0, w2 = 0.0, w3 = 0.0, w4 = 0.0;
    };
    Section sections[4];
    bool empty = false;
};

/** The peaking-EQ biquad (Q 4, −3 dB) of the cookbook, direct form I, in double. */
class PeakingModel
{
public:
    PeakingModel (double f, double fs)
    {
        const double A = std::sqrt (std::pow (10.0, -3.0 / 20.0));
        const double w = 2.0 * pi * f / fs;
        const double alpha = std::sin (w) / (2.0 * 4.0);
        const double a0 = 1.0 + alpha / A;
        b0 = (1.0 + alpha * A) / a0;
        b1 = -2.0 * std::cos (w) / a0;
        b2 = (1.0 - alpha * A) / a0;
        a1 = b1;
        a2 = (1.0 - alpha / A) / a0;
    }

    double process (double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    double b0, b1, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

/** Split frequency (Hz) of a normalised split parameter. */
inline double splitHzFor (double v)
{
    return 4980.0 * v * v + 20.0;
}

/** Zentor with every gain 1 and no gain reduction: the sum of the bands that play (10 Hz to the
    low split, low to mid split, mid split to 20 kHz), through the peaking filters at both splits. */
inline std::vector<double> bandSumModel (const std::vector<float>& input, double fs, double lowSplit,
                                         double midSplit, const bool bandPlays[3])
{
    // The high band's top edge, 20 kHz, is designed at 0.49 times the rate where it reaches half.
    const double top = 20000.0 >= 0.5 * fs ? 0.49 * fs : 20000.0;
    BandPassModel bands[3] = { { 10.0, lowSplit, fs }, { lowSplit, midSplit, fs }, { midSplit, top, fs } };
    PeakingModel first (lowSplit, fs), second (midSplit, fs);
    std::vector<double> out (input.size());
    for (size_t n = 0; n < input.size(); ++n)
    {
        double sum = 0.0;
        for (int b = 0; b < 3; ++b)
        {
            const double y = bands[b].process (input[n]);
            if (bandPlays[b])
                sum += y;
        }
        out[n] = second.process (first.process (sum));
    }
    return out;
}
} // namespace zentor::test
