#pragma once

// An independent model of the four-band split for the tests: each second-order section in
// direct form II (the form whose behaviour under moving frequencies the split has), with
// coefficients from the bilinear transform of the analog Butterworth prototype
// 1 / (s^2 + sqrt2 s + 1) with s = (1 / K) (1 - z^-1) / (1 + z^-1), K = tan (pi f / fs); the
// signal stays in double between sections and only the bands are rounded to float; a section
// input of exactly 0 is fed as 1e-6.

#include <cmath>
#include <vector>

namespace hobrin::reference
{
constexpr double pi = 3.14159265358979323846;

struct ReferenceSection
{
    bool highPass = false;
    double fs = 48000.0;
    double lastF = -1.0;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double w1 = 0, w2 = 0;

    void design (double f)
    {
        if (f == lastF)
            return;
        lastF = f;
        if (f >= fs / 2)
            f = 0.49 * fs;
        const double K = std::tan (pi * f / fs);
        const double norm = K * K + std::sqrt (2.0) * K + 1.0;
        if (highPass) { b0 = 1.0 / norm; b1 = -2.0 / norm; b2 = 1.0 / norm; }
        else          { b0 = K * K / norm; b1 = 2.0 * K * K / norm; b2 = K * K / norm; }
        a1 = 2.0 * (K * K - 1.0) / norm;
        a2 = (K * K - std::sqrt (2.0) * K + 1.0) / norm;
    }

    double process (double in, double f)
    {
        design (f);
        const double x = in == 0.0 ? 1.0e-6 : in;
        const double w0 = x - a1 * w1 - a2 * w2;
        const double y = b0 * w0 + b1 * w1 + b2 * w2;
        w2 = w1; w1 = w0;
        return y;
    }
};

// Two sections in series: a fourth-order Linkwitz-Riley low-pass or high-pass.
struct ReferencePair
{
    ReferenceSection a, b;
    ReferencePair (bool highPass, double fs) { a.highPass = b.highPass = highPass; a.fs = b.fs = fs; }
    double process (double x, double f) { return b.process (a.process (x, f), f); }
};

struct ReferenceAllPass
{
    ReferencePair low, high;
    explicit ReferenceAllPass (double fs) : low (false, fs), high (true, fs) {}
    double process (double x, double f) { return low.process (x, f) + high.process (x, f); }
};

/** One channel: bands 1 to 4 per sample. */
struct ReferenceCrossover
{
    explicit ReferenceCrossover (double fs)
        : lp1 (false, fs), hp1 (true, fs), lp2 (false, fs), hp2 (true, fs), lp3 (false, fs), hp3 (true, fs),
          ap2Band1 (fs), ap3Band1 (fs), ap3Band2 (fs) {}

    void process (float x, double f1, double f2, double f3, float bands[4])
    {
        bands[0] = (float) ap3Band1.process (ap2Band1.process (lp1.process (x, f1), f2), f3);
        const double c = hp1.process (x, f1);
        const double b = hp2.process (c, f2);
        bands[3] = (float) hp3.process (b, f3);
        bands[1] = (float) ap3Band2.process (lp2.process (c, f2), f3);
        bands[2] = (float) lp3.process (b, f3);
    }

    ReferencePair lp1, hp1, lp2, hp2, lp3, hp3;
    ReferenceAllPass ap2Band1, ap3Band1, ap3Band2;
};
} // namespace hobrin::reference
