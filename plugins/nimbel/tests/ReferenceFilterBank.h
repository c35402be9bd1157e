#pragma once

// A double-precision model of Nimbel's 16-band crossover tree, written from the design's
// formulas, to compute the expected band levels of test signals.

#include <array>
#include <cmath>
#include <vector>

namespace nimbel::test
{

/** Second-order Butterworth section, direct form II, double precision. */
struct ReferenceSection
{
    double a1 = 0, a2 = 0, gain = 0, middle = 0, w1 = 0, w2 = 0;

    void design (double frequency, double sampleRate, bool lowPass)
    {
        const double k = std::tan (M_PI * frequency / sampleRate);
        const double r = std::sqrt (2.0) * k;
        const double d = k * k + r + 1.0;
        a1 = 2.0 * (1.0 - k * k) / d;
        a2 = -(k * k - r + 1.0) / d;
        gain = lowPass ? k * k / d : 1.0 / d;
        middle = lowPass ? 2.0 : -2.0;
    }

    double process (double x)
    {
        const double w0 = x + a1 * w1 + a2 * w2;
        const double y = gain * (w0 + middle * w1 + w2);
        w2 = w1;
        w1 = w0;
        return y;
    }
};

/** Fourth-order Linkwitz-Riley pair (two sections in series). */
struct ReferencePair
{
    ReferenceSection first, second;
    void design (double frequency, double sampleRate, bool lowPass)
    {
        first.design (frequency, sampleRate, lowPass);
        second.design (frequency, sampleRate, lowPass);
    }
    double process (double x) { return second.process (first.process (x)); }
};

/** Low-pass plus high-pass pair of the same input. */
struct ReferenceAllPass
{
    ReferencePair low, high;
    void design (double frequency, double sampleRate)
    {
        low.design (frequency, sampleRate, true);
        high.design (frequency, sampleRate, false);
    }
    double process (double x) { return low.process (x) + high.process (x); }
};

/** Four-way split at a < b < c, every band carrying the phase of all three crossovers. */
struct ReferenceFourWay
{
    ReferencePair lowA, highA, lowB, highB, lowC, highC;
    ReferenceAllPass allPassB, allPassC0, allPassC1;

    void design (double a, double b, double c, double sampleRate)
    {
        lowA.design (a, sampleRate, true);
        highA.design (a, sampleRate, false);
        lowB.design (b, sampleRate, true);
        highB.design (b, sampleRate, false);
        lowC.design (c, sampleRate, true);
        highC.design (c, sampleRate, false);
        allPassB.design (b, sampleRate);
        allPassC0.design (c, sampleRate);
        allPassC1.design (c, sampleRate);
    }

    std::array<double, 4> split (double x)
    {
        std::array<double, 4> bands;
        bands[0] = allPassC0.process (allPassB.process (lowA.process (x)));
        const double h = highA.process (x);
        bands[1] = allPassC1.process (lowB.process (h));
        const double u = highB.process (h);
        bands[2] = lowC.process (u);
        bands[3] = highC.process (u);
        return bands;
    }
};

/** One channel's 16 bands, band 0 lowest. */
class ReferenceFilterBank
{
public:
    explicit ReferenceFilterBank (double sampleRate)
    {
        // The 15 band edges in frequency order.
        const double edges[15] = { 63.2444, 222.978, 489.2, 861.911, 1341.11, 1926.8, 2618.98, 3417.64,
                                   4322.8, 5334.44, 6452.58, 7677.2, 9008.31, 10445.9, 11990.0 };
        coarse.design (edges[3], edges[7], edges[11], sampleRate);
        for (int k = 0; k < 4; ++k)
            fine[static_cast<std::size_t> (k)].design (edges[4 * k], edges[4 * k + 1], edges[4 * k + 2], sampleRate);
    }

    std::array<double, 16> split (double x)
    {
        std::array<double, 16> bands;
        const auto coarseBands = coarse.split (x);
        for (int k = 0; k < 4; ++k)
        {
            const auto sub = fine[static_cast<std::size_t> (k)].split (coarseBands[static_cast<std::size_t> (k)]);
            for (int j = 0; j < 4; ++j)
                bands[static_cast<std::size_t> (4 * k + j)] = sub[static_cast<std::size_t> (j)];
        }
        return bands;
    }

    /** RMS of every band over a whole signal. */
    static std::array<double, 16> bandRms (const std::vector<float>& signal, double sampleRate)
    {
        ReferenceFilterBank bank (sampleRate);
        std::array<double, 16> sums {};
        for (float x : signal)
        {
            const auto bands = bank.split (x);
            for (std::size_t b = 0; b < 16; ++b)
                sums[b] += bands[b] * bands[b];
        }
        for (auto& s : sums)
            s = std::sqrt (s / static_cast<double> (signal.size()));
        return sums;
    }

private:
    ReferenceFourWay coarse;
    std::array<ReferenceFourWay, 4> fine;
};

/** The band that the flat group-order profile index i belongs to: 4 * (i % 4) + i / 4. */
constexpr int bandOfProfileIndex (int i) { return 4 * (i % 4) + i / 4; }

} // namespace nimbel::test
