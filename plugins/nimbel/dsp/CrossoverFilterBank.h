#pragma once

#include <dsp/LinkwitzRiley.h>

#include <array>

namespace nimbel
{

/** A four-way split of four lanes at once, each lane with its own three crossover frequencies
    a < b < c, built from fourth-order Linkwitz-Riley pairs:

        band 0 = AP(c) (AP(b) (LP(a) (x)))     phase-matched to the other bands
        band 1 = AP(c) (LP(b) (HP(a) (x)))
        band 2 = LP(c) (HP(b) (HP(a) (x)))
        band 3 = HP(c) (HP(b) (HP(a) (x)))

    (AP = the low-pass and high-pass pair of one frequency fed with the same input and summed,
    an all-pass with that crossover's phase.) Every band carries the phase of all three
    crossovers, so the four bands add up to an all-pass of the input. */
class CrossoverStage
{
public:
    using Vec4 = harvelin::dsp::Vec4;

    /** Writes the rate into every section; takes effect at the next design. */
    void setSampleRate (Vec4 sampleRate) noexcept;

    /** Designs the nine filters from the lanes' frequencies; filter states are kept. */
    void design (Vec4 a, Vec4 b, Vec4 c) noexcept;

    /** Zeroes every filter state. */
    void reset() noexcept;

    /** Splits x (per lane) into bands 0..3. */
    void split (Vec4 x, Vec4& band0, Vec4& band1, Vec4& band2, Vec4& band3) noexcept;

    /** Two independent splits, a of xa and b of xb, computed filter by filter side by side so
        that their dependency chains overlap; the results are those of two split calls. */
    static void splitPair (CrossoverStage& a, Vec4 xa, std::array<Vec4, 4>& bandsA,
                           CrossoverStage& b, Vec4 xb, std::array<Vec4, 4>& bandsB) noexcept;

private:
    // In this order: LP a, AP b, AP c (band 0); HP a; LP b, AP c (band 1); HP b; LP c; HP c.
    std::array<harvelin::dsp::LinkwitzRileyFilter, 9> filters;
};

/** The crossover frequencies of the 16 bands, in Hz, in frequency order (band edges 0..14). */
constexpr std::array<float, 15> bandEdgeFrequencies {
    63.2444f, 222.978f, 489.2f, 861.911f, 1341.11f, 1926.8f, 2618.98f, 3417.64f,
    4322.8f, 5334.44f, 6452.58f, 7677.2f, 9008.31f, 10445.9f, 11990.0f
};

/** Splits two channels into 16 bands each with a fixed two-stage tree of CrossoverStages.

    The first stage splits a channel into four coarse bands at 861.911, 3417.64 and 7677.2 Hz;
    the second splits coarse band k (lane k) into four sub-bands with the frequencies of that
    lane. Band number = 4 * coarse band + sub-band, and the result is held as four band groups:
    group j holds the bands j, 4 + j, 8 + j and 12 + j in lanes 0..3.

    The first stage of both channels runs in one vector (left in lane 0, right in lane 1): every
    lane is computed on its own, so the result is that of a separate stage per channel. */
class CrossoverFilterBank
{
public:
    using Vec4 = harvelin::dsp::Vec4;
    using BandGroups = std::array<Vec4, 4>;

    void setSampleRate (double sampleRate) noexcept;

    /** Designs both stages from the frequency table; states are kept. */
    void design() noexcept;

    void reset() noexcept;

    /** One stereo sample into the 16 bands of each channel, as four band groups each. */
    void split (float left, float right, BandGroups& leftGroups, BandGroups& rightGroups) noexcept;

private:
    CrossoverStage coarse;            // both channels: lane 0 left, lane 1 right
    CrossoverStage fineLeft, fineRight;
};

} // namespace nimbel
