#pragma once

namespace marvon
{
/** The three-band split of the mono input: two cascades of four one-pole low-passes (at the low
    and the mid split) in double precision, and the input delayed by three frames, from which the
    bands are taken so that low + mid + high is that delayed input exactly. */
struct ThreeBandSplitter
{
    /** 2^-32 + 2^-64, added in the first stage of each cascade so it never decays into
        subnormal numbers. */
    static constexpr double tiny = 2.3283064370807974e-10;

    double lowCoefficient = 0.0;
    double low[4] {};
    double midCoefficient = 0.0;
    double mid[4] {};
    double history[3] {};
    double lowMultiplier = 1.0;
    double midMultiplier = 1.0;
    double highMultiplier = 1.0;

    void clearState() noexcept;

    /** c = 2 sin(pi floor(f) / floor(fs)); f at or above half the rate is lowered to 0.49 fs. */
    static double coefficientFor (double frequency, double sampleRate) noexcept;
};
} // namespace marvon
