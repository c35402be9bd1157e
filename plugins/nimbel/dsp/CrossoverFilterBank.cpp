/*
 * Splits a stereo sample into 16 bands per channel with a tree of two stages. The coarse stage
 * handles both channels in one vector; a transpose then turns its four outputs into one vector per
 * channel, and each channel's fine stage splits all four coarse bands at once. The filters carry
 * state from sample to sample, so split has to run once per sample and in order. A new sample rate
 * needs setSampleRate first and design after it.
 */
#include "dsp/CrossoverFilterBank.h"

namespace nimbel
{
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

namespace
{
    // Indices into CrossoverStage::filters. The last letter names the stage's crossover frequency
    // (a, b or c), and the digit on the all-passes names the band they correct.
    enum FilterRecord
    {
        lowA = 0,     // low-pass pair at a: low branch
        allPassB0,    // all-pass at b: phase match of band 0
        allPassC0,    // all-pass at c: phase match of band 0
        highA,        // high-pass pair at a: high branch
        lowB,         // low-pass pair at b: band 1
        allPassC1,    // all-pass at c: phase match of band 1
        highB,        // high-pass pair at b: upper branch
        lowC,         // low-pass pair at c: band 2
        highC         // high-pass pair at c: band 3
    };

    // A fourth-order Linkwitz-Riley slope is two equal Butterworth sections in series, so both
    // sections get the same corner.
    void designLowPass (harvelin::dsp::LinkwitzRileyFilter& filter, Vec4 frequency) noexcept
    {
        filter.mode = 0;
        filter.lowPass1.setLowPass (frequency);
        filter.lowPass2.setLowPass (frequency);
    }

    void designHighPass (harvelin::dsp::LinkwitzRileyFilter& filter, Vec4 frequency) noexcept
    {
        filter.mode = 1;
        filter.highPass1.setHighPass (frequency);
        filter.highPass2.setHighPass (frequency);
    }
} // namespace

void CrossoverStage::setSampleRate (Vec4 sampleRate) noexcept
{
    for (auto& filter : filters)
        filter.setSampleRate (sampleRate);
}

void CrossoverStage::design (Vec4 a, Vec4 b, Vec4 c) noexcept
{
    designLowPass (filters[lowA], a);
    // Band 0 leaves the tree at a and never meets the crossovers at b and c. These all-passes give
    // it their phase; without them the bands would not sum flat around the edges.
    filters[allPassB0].setCrossover (b);
    filters[allPassC0].setCrossover (c);
    designHighPass (filters[highA], a);
    designLowPass (filters[lowB], b);
    filters[allPassC1].setCrossover (c);
    designHighPass (filters[highB], b);
    designLowPass (filters[lowC], c);
    designHighPass (filters[highC], c);
}

void CrossoverStage::reset() noexcept
{
    for (auto& filter : filters)
        filter.reset();
}

void CrossoverStage::split (Vec4 x, Vec4& band0, Vec4& band1, Vec4& band2, Vec4& band3) noexcept
{
    band0 = filters[allPassC0].processAllPass (filters[allPassB0].processAllPass (filters[lowA].processLowPass (x)));
    // The high branch is computed once and feeds both filters at b. Running this filter again for
    // the second one would advance its state twice in one sample.
    const Vec4 high = filters[highA].processHighPass (x);
    band1 = filters[allPassC1].processAllPass (filters[lowB].processLowPass (high));
    const Vec4 upper = filters[highB].processHighPass (high);
    band2 = filters[lowC].processLowPass (upper);
    band3 = filters[highC].processHighPass (upper);
}

// The two stages must be different objects: with the same one, each filter would run twice per
// sample on mixed signals.
void CrossoverStage::splitPair (CrossoverStage& a, Vec4 xa, std::array<Vec4, 4>& bandsA,
                                CrossoverStage& b, Vec4 xb, std::array<Vec4, 4>& bandsB) noexcept
{
    auto& fa = a.filters;
    auto& fb = b.filters;

    // In these locals the capital A or B names the stage, not the frequency: highB0 is stage b's
    // high-pass at its frequency a. Each group of lines needs only results of the groups before
    // it, so the order within a group is free.
    const Vec4 lowA0 = fa[lowA].processLowPass (xa);
    const Vec4 lowB0 = fb[lowA].processLowPass (xb);
    const Vec4 highA0 = fa[highA].processHighPass (xa);
    const Vec4 highB0 = fb[highA].processHighPass (xb);

    const Vec4 phaseA0 = fa[allPassB0].processAllPass (lowA0);
    const Vec4 phaseB0 = fb[allPassB0].processAllPass (lowB0);
    const Vec4 midA = fa[lowB].processLowPass (highA0);
    const Vec4 midB = fb[lowB].processLowPass (highB0);
    const Vec4 upperA = fa[highB].processHighPass (highA0);
    const Vec4 upperB = fb[highB].processHighPass (highB0);

    bandsA[0] = fa[allPassC0].processAllPass (phaseA0);
    bandsB[0] = fb[allPassC0].processAllPass (phaseB0);
    bandsA[1] = fa[allPassC1].processAllPass (midA);
    bandsB[1] = fb[allPassC1].processAllPass (midB);
    bandsA[2] = fa[lowC].processLowPass (upperA);
    bandsB[2] = fb[lowC].processLowPass (upperB);
    bandsA[3] = fa[highC].processHighPass (upperA);
    bandsB[3] = fb[highC].processHighPass (upperB);
}

//==============================================================================
void CrossoverFilterBank::setSampleRate (double sampleRate) noexcept
{
    const Vec4 rate = VecMath::broadcast (static_cast<float> (sampleRate));
    coarse.setSampleRate (rate);
    fineLeft.setSampleRate (rate);
    fineRight.setSampleRate (rate);
}

void CrossoverFilterBank::design() noexcept
{
    // Coarse split, the same in every lane.
    coarse.design (VecMath::broadcast (bandEdgeFrequencies[3]),
                   VecMath::broadcast (bandEdgeFrequencies[7]),
                   VecMath::broadcast (bandEdgeFrequencies[11]));

    // Fine split: lane k splits coarse band k at its three inner edges.
    const Vec4 a = VecMath::make (bandEdgeFrequencies[0], bandEdgeFrequencies[4], bandEdgeFrequencies[8], bandEdgeFrequencies[12]);
    // Lane 1, for example, splits the coarse band from 861.911 to 3417.64 Hz at 1341.11, 1926.8
    // and 2618.98 Hz.
    const Vec4 b = VecMath::make (bandEdgeFrequencies[1], bandEdgeFrequencies[5], bandEdgeFrequencies[9], bandEdgeFrequencies[13]);
    const Vec4 c = VecMath::make (bandEdgeFrequencies[2], bandEdgeFrequencies[6], bandEdgeFrequencies[10], bandEdgeFrequencies[14]);
    // Both channels get the same design and differ only in filter state, which keeps their bands
    // aligned in phase.
    fineLeft.design (a, b, c);
    fineRight.design (a, b, c);
}

void CrossoverFilterBank::reset() noexcept
{
    coarse.reset();
    fineLeft.reset();
    fineRight.reset();
}

void CrossoverFilterBank::split (float left, float right, BandGroups& leftGroups, BandGroups& rightGroups) noexcept
{
    Vec4 coarse0, coarse1, coarse2, coarse3;
    // Lanes 2 and 3 are fed zeros and their results are not used.
    coarse.split (VecMath::make (left, right, 0.0f, 0.0f), coarse0, coarse1, coarse2, coarse3);

    // Transpose: lane 0 of the four coarse bands is the left channel's {band0..band3}, lane 1
    // the right channel's.
    __m128 r0 = coarse0.v, r1 = coarse1.v, r2 = coarse2.v, r3 = coarse3.v;
    // The macro works in place: afterwards r0 holds the left channel's four coarse bands and r1
    // the right channel's, while r2 and r3 hold the unused lanes.
    _MM_TRANSPOSE4_PS (r0, r1, r2, r3);

    // Lane k now holds coarse band k, as the fine design expects. Sub-band j of lane k lands in
    // group j, so band 6 (1926.8 to 2618.98 Hz) is lane 1 of group 2.
    CrossoverStage::splitPair (fineLeft, r0, leftGroups, fineRight, r1, rightGroups);
}

} // namespace nimbel
