#include "dsp/ButterworthBandPass.h"

#include <plugin/DesignFrequency.h>

#include <cmath>

namespace zentor
{
namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

// Per section of n = 4: r = sin(π(2i + 1)/(4n)) and the prototype pole p = −r + j·q with
// q = √(1 − r²), together with p²'s parts r² − q² and −2rq.
struct SectionAngles
{
    double r[ButterworthBandPass::numSections];
    double q[ButterworthBandPass::numSections];
    double squareReal[ButterworthBandPass::numSections];
    double squareImag[ButterworthBandPass::numSections];

    SectionAngles() noexcept
    {
        for (int i = 0; i < ButterworthBandPass::numSections; ++i)
        {
            r[i] = std::sin (pi * (2.0 * i + 1.0) / (4.0 * ButterworthBandPass::numSections));
            q[i] = std::sqrt (1.0 - r[i] * r[i]);
            squareReal[i] = r[i] * r[i] - q[i] * q[i];
            squareImag[i] = -2.0 * r[i] * q[i];
        }
    }
};

const SectionAngles sectionAngles;
} // namespace

ButterworthBandPass::ButterworthBandPass() noexcept
{
    const __m128d zero = _mm_setzero_pd();
    for (int i = 0; i < numSections; ++i)
    {
        sections[i] = {};
        stages[i] = { zero, zero, zero, zero, zero };
    }
    reset();
}

void ButterworthBandPass::reset() noexcept
{
    const __m128d zero = _mm_setzero_pd();
    for (auto& s : states)
        s = { zero, zero, zero, zero, zero, zero };
}

void ButterworthBandPass::design (double lowEdge, double highEdge, double rate, bool continuing) noexcept
{
    sampleRate = rate;
    const double f1 = harvelin::plugin::limitDesignFrequency (lowEdge, rate);
    const double f2 = harvelin::plugin::limitDesignFrequency (highEdge, rate);

    // A band that opens again while audio runs starts from rest, not from what it held when it
    // closed.
    const bool wasEmpty = empty;
    empty = (f1 >= f2);
    if (continuing && wasEmpty && ! empty)
        reset();

    const double a = std::cos (pi * (f1 + f2) / rate) / std::cos (pi * (f2 - f1) / rate);
    const double b = std::tan (pi * (f2 - f1) / rate);

    for (int i = 0; i < numSections; ++i)
    {
        const double r = sectionAngles.r[i];
        const double s = b * b + 2.0 * b * r + 1.0;
        sections[i] = { b * b / s, 4.0 * a * (1.0 + b * r) / s, 2.0 * (b * b - 2.0 * a * a - 1.0) / s,
                        4.0 * a * (1.0 - b * r) / s, -(b * b - 2.0 * b * r + 1.0) / s };

        // The section's poles. Its denominator is the prototype pole pair's s² + 2r·s + 1 under
        // s = (z² − 2a·z + 1) / (b·(z² − 1)); the prototype pole p = −r + j·q gives
        // (1 − p·b)·z² − 2a·z + (1 + p·b) = 0, whose two roots z1, z2 and their conjugates are
        // the section's four poles: z = (a ± √(a² − 1 + p²b²)) / (1 − p·b). The root with the
        // larger numerator comes without cancellation; the other follows from the product of
        // the roots, z2 = (1 + p·b) / (a ± √…).
        const double q = sectionAngles.q[i];

        // w = √(X + jY), X + jY = a² − 1 + p²b², taken without cancellation.
        const double X = a * a - 1.0 + b * b * sectionAngles.squareReal[i];
        const double Y = b * b * sectionAngles.squareImag[i];
        const double m = std::sqrt (X * X + Y * Y); // |X + jY| is at most a few units
        double u, v;
        if (X >= 0.0)
        {
            u = std::sqrt ((m + X) / 2.0);
            v = u > 0.0 ? Y / (2.0 * u) : 0.0;
        }
        else
        {
            v = std::copysign (std::sqrt ((m - X) / 2.0), Y);
            u = Y / (2.0 * v);
        }

        // The numerator a ± w of larger magnitude.
        const bool plusLarger = a * u >= 0.0;
        const double nr = plusLarger ? a + u : a - u;
        const double ni = plusLarger ? v : -v;
        const double numNorm = nr * nr + ni * ni;

        // z1 = (nr + j·ni) / (1 + rb − j·qb).
        const double dr = 1.0 + b * r, di = -q * b;
        const double denInverse = 1.0 / (dr * dr + di * di);
        const double z1Real = (nr * dr + ni * di) * denInverse;
        const double z1Norm = numNorm * denInverse;

        // z2 = (1 − rb + j·qb) / (nr + j·ni).
        const double er = 1.0 - b * r, ei = q * b;
        const double numInverse = 1.0 / numNorm;
        const double z2Real = (er * nr + ei * ni) * numInverse;
        const double z2Norm = (er * er + ei * ei) * numInverse;

        // z1 goes to the first stage, unless the section keeps the other order of its last design.
        const bool plusFirst = continuing ? plusRootFirst[i] : plusLarger;
        plusRootFirst[i] = plusFirst;
        const bool z1First = plusFirst == plusLarger;

        stages[i].A = _mm_set1_pd (sections[i].A);
        stages[i].p1 = _mm_set1_pd (-2.0 * (z1First ? z1Real : z2Real));
        stages[i].q1 = _mm_set1_pd (z1First ? z1Norm : z2Norm);
        stages[i].p2 = _mm_set1_pd (-2.0 * (z1First ? z2Real : z1Real));
        stages[i].q2 = _mm_set1_pd (z1First ? z2Norm : z1Norm);
    }
}
} // namespace zentor
