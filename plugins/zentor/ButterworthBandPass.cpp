#include "ButterworthBandPass.h"

#include <cmath>
#include <complex>

namespace zentor
{
namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;

// r = sin(π(2i + 1)/(4n)) of each section, n = 4 sections.
struct SectionAngles
{
    double r[ButterworthBandPass::numSections];

    SectionAngles() noexcept
    {
        for (int i = 0; i < ButterworthBandPass::numSections; ++i)
            r[i] = std::sin (pi * (2.0 * i + 1.0) / (4.0 * ButterworthBandPass::numSections));
    }
};

const SectionAngles sectionAngles;

double belowNyquist (double frequency, double sampleRate) noexcept
{
    return frequency >= 0.5 * sampleRate ? 0.49 * sampleRate : frequency;
}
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

void ButterworthBandPass::design (double lowEdge, double highEdge, double rate) noexcept
{
    sampleRate = rate;
    const double f1 = belowNyquist (lowEdge, rate);
    const double f2 = belowNyquist (highEdge, rate);

    empty = (f1 >= f2);

    const double a = std::cos (pi * (f1 + f2) / rate) / std::cos (pi * (f2 - f1) / rate);
    const double b = std::tan (pi * (f2 - f1) / rate);

    for (int i = 0; i < numSections; ++i)
    {
        const double r = sectionAngles.r[i];
        const double s = b * b + 2.0 * b * r + 1.0;
        sections[i] = { b * b / s, 4.0 * a * (1.0 + b * r) / s, 2.0 * (b * b - 2.0 * a * a - 1.0) / s,
                        4.0 * a * (1.0 - b * r) / s, -(b * b - 2.0 * b * r + 1.0) / s };

        // The section's poles. Its denominator is the prototype pole pair's s² + 2r·s + 1 under
        // s = (z² − 2a·z + 1) / (b·(z² − 1)); the prototype pole p = −r + j·√(1 − r²) gives
        // (1 − p·b)·z² − 2a·z + (1 + p·b) = 0, whose two roots and their conjugates are the
        // section's four poles. The larger root comes from the sum without cancellation, the
        // other from the product of the roots.
        const std::complex<double> p (-r, std::sqrt (1.0 - r * r));
        const std::complex<double> pb = p * b;
        const std::complex<double> root = std::sqrt (a * a - 1.0 + pb * pb);
        const std::complex<double> plus = a + root, minus = a - root;
        const std::complex<double> z1 = (std::norm (plus) >= std::norm (minus) ? plus : minus) / (1.0 - pb);
        const std::complex<double> z2 = (1.0 + pb) / (1.0 - pb) / z1;

        stages[i].A = _mm_set1_pd (sections[i].A);
        stages[i].p1 = _mm_set1_pd (-2.0 * z1.real());
        stages[i].q1 = _mm_set1_pd (std::norm (z1));
        stages[i].p2 = _mm_set1_pd (-2.0 * z2.real());
        stages[i].q2 = _mm_set1_pd (std::norm (z2));
    }
}
} // namespace zentor
