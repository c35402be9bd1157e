/*
 * Splits a stereo sample into 16 bands held as four groups of four lanes, turns the linked level
 * of the bands into gains, and sums the bands back into a processed pair and a dry pair. A
 * learning pass sends the same split into the accumulators instead; finishLearning turns their
 * levels into the dB profile, and applyProfile or setThreshold scales that profile into the
 * groups' thresholds. Several setters compare against a cached last value and return early, so
 * code that changes what lies behind a cache must also invalidate it, as applyProfile and
 * setProfile do with a NaN. The rate has to be set before the filter bank is designed.
 */
#include "dsp/NoiseReductionEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nimbel
{
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

namespace
{
    /** A cached setter value that equals nothing, so the next call always applies. */
    constexpr float unsetValue = std::numeric_limits<float>::quiet_NaN();
} // namespace

// The fraction of the rate is dropped before the length is rounded up: 44100.7 counts as 44100 and
// gives 882, while 11025 gives 220.5 and so 221.
int NoiseReductionEngine::lookaheadSamplesFor (double rate) noexcept
{
    // Written as a negated comparison so that NaN, which compares false, also returns 0 along with
    // zero and negative rates.
    if (! (rate > 0.0))
        return 0;

    // The cap comes before the cast because converting a double beyond the range of int is
    // undefined.
    const auto wholeRate = static_cast<int> (std::min (rate, 1.0e7));
    const float length = std::ceil (static_cast<float> (wholeRate) * lookaheadSeconds);
    return std::clamp (static_cast<int> (length), 0, maximumDelaySamples);
}

NoiseReductionEngine::NoiseReductionEngine (double rate)
{
    for (auto& sidechain : sidechainHighPasses)
        sidechain.reset();

    // The rate goes first: the crossover design that follows depends on it. This call also designs
    // the detector filters at the cached 50 Hz, which is why a first setSidechainHighPass (50) may
    // return early.
    setSampleRate (rate);
    designFilterBank();
}

void NoiseReductionEngine::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    filterBank.setSampleRate (rate);
    lookaheadLength = lookaheadSamplesFor (rate);

    for (auto& group : groups)
    {
        group.setSampleRate (static_cast<float> (rate));
        group.left.setDelay (lookaheadLength);
        group.right.setDelay (lookaheadLength);
        group.left.clear();
        group.right.clear();
        group.resetEnvelope();
    }

    // Reads lookaheadLength, so it has to come after the new length is stored.
    updateDryDelays();

    // The cutoff has not changed, so setSidechainHighPass would skip it; the filters are
    // redesigned here directly, since their coefficients depend on the rate as well.
    const Vec4 rateVector = VecMath::broadcast (static_cast<float> (rate));
    for (auto& sidechain : sidechainHighPasses)
        sidechain.design (rateVector, lastSidechainHz);
}

void NoiseReductionEngine::designFilterBank() noexcept
{
    filterBank.design();
}

// The learning accumulators also keep their sums here; resetLearning is what empties them.
void NoiseReductionEngine::reset() noexcept
{
    filterBank.reset();
    clearBandProcessing();
    dryDelayLeft.clear();
    dryDelayRight.clear();
}

// The crossover and the dry delays are left running, so the dry signal continues without a gap
// while the expanders start afresh.
void NoiseReductionEngine::clearBandProcessing() noexcept
{
    for (auto& group : groups)
    {
        group.left.clear();
        group.right.clear();
        group.resetEnvelope();
    }

    for (auto& sidechain : sidechainHighPasses)
        sidechain.reset();
}

// Advances the crossover, detector, expander and delay states by one sample, so it must run once
// per sample and in order. Both output pairs come from the same split: where the gains are 0, the
// processed pair is the same band sum as the dry one.
void NoiseReductionEngine::processSample (float inLeft, float inRight,
                                          float& processedLeft, float& processedRight,
                                          float& dryLeft, float& dryRight) noexcept
{
    CrossoverFilterBank::BandGroups left, right;
    filterBank.split (inLeft, inRight, left, right);

    // Dry path: the sum of the 16 bands of each channel, delayed like the processed bands.
    float sumLeft = VecMath::sumLanes (left[0]) + VecMath::sumLanes (left[1]);
    sumLeft = sumLeft + VecMath::sumLanes (left[2]);
    sumLeft = sumLeft + VecMath::sumLanes (left[3]);
    float sumRight = VecMath::sumLanes (right[0]) + VecMath::sumLanes (right[1]);
    sumRight = sumRight + VecMath::sumLanes (right[2]);
    sumRight = sumRight + VecMath::sumLanes (right[3]);
    dryLeft = dryDelayLeft.process (sumLeft);
    dryRight = dryDelayRight.process (sumRight);

    // Magnitudes are taken before averaging, so channels in opposite phase do not cancel: 0.2 and
    // -0.4 give 0.3. One detector serves both channels, which therefore get equal gains and keep
    // their balance.
    std::array<Vec4, 4> detectors, gains;
    for (std::size_t j = 0; j < groups.size(); ++j)
    {
        detectors[j] = (VecMath::abs (left[j]) + VecMath::abs (right[j])) * 0.5f;
        if (sidechainHighPassOn)
            detectors[j] = sidechainHighPasses[j].process (detectors[j]);
    }

    // Takes the four groups in one call, so the detectors must be complete first; that is why the
    // bands are handled in two loops.
    BandExpanderGroup::computeGains (groups.data(), detectors, gains);

    float outLeft = 0.0f, outRight = 0.0f;

    for (std::size_t j = 0; j < groups.size(); ++j)
    {
        auto& group = groups[j];
        // A gain here is the amount removed: 0 leaves a band untouched and 1 mutes it.
        const Vec4 keep = 1.0f - gains[j];

        Vec4 bandsLeft, bandsRight;
        if (lookaheadOn)
        {
            bandsLeft = group.left.process (left[j]) * keep;
            bandsRight = group.right.process (right[j]) * keep;
        }
        else
        {
            // The look-ahead lines keep running, so switching look-ahead on later never replays
            // old audio.
            group.left.push (left[j]);
            group.right.push (right[j]);
            bandsLeft = left[j] * keep;
            bandsRight = right[j] * keep;
        }

        outLeft += VecMath::sumLanes (bandsLeft);
        outRight += VecMath::sumLanes (bandsRight);
    }

    processedLeft = outLeft;
    processedRight = outRight;
}

//==============================================================================
void NoiseReductionEngine::updateThresholds (float factor) noexcept
{
    // The factor multiplies decibels, not amplitudes. For a profile value of -60 dB, the control
    // at 1 gives factor 1.5 and -90 dB, at 0 factor 1 and -60 dB, at -1 factor 0.5 and -30 dB.
    for (std::size_t j = 0; j < groups.size(); ++j)
        groups[j].setThreshold (profile[j] * factor);
}

void NoiseReductionEngine::setThreshold (float x) noexcept
{
    // After applyProfile or setProfile the cache holds NaN, which equals nothing, so this test
    // lets the next call through whatever x is.
    if (x == lastThreshold)
        return;

    lastThreshold = x;
    updateThresholds ((x + 1.0f) * 0.5f + 0.5f);
}

void NoiseReductionEngine::setAttack (float milliseconds) noexcept
{
    // A first call with the cache's initial 10 ms is skipped, so that initial value must agree
    // with the attack the groups start with. The release and ratio caches carry the same
    // condition.
    if (milliseconds == lastAttack)
        return;

    lastAttack = milliseconds;
    for (auto& group : groups)
        group.setAttack (milliseconds);
}

void NoiseReductionEngine::setRelease (float milliseconds) noexcept
{
    if (milliseconds == lastRelease)
        return;

    lastRelease = milliseconds;
    for (auto& group : groups)
        group.setRelease (milliseconds);
}

void NoiseReductionEngine::setSmooth (float x) noexcept
{
    if (x == lastSmooth)
        return;

    lastSmooth = x;
    // For x = 0.4 this is 1.4 + 1.5 = 2.9.
    setExpansionRatio (x * 5.0f * 0.7f + 1.5f);
}

void NoiseReductionEngine::setExpansionRatio (float ratio) noexcept
{
    if (ratio == lastRatio)
        return;

    lastRatio = ratio;
    for (auto& group : groups)
        group.setExpansionRatio (ratio);
}

void NoiseReductionEngine::setSidechainHighPass (float hertz) noexcept
{
    if (hertz == lastSidechainHz)
        return;

    lastSidechainHz = hertz;
    const Vec4 rateVector = VecMath::broadcast (static_cast<float> (sampleRate));
    for (auto& sidechain : sidechainHighPasses)
        sidechain.design (rateVector, hertz);
}

void NoiseReductionEngine::setLookahead (bool enabled) noexcept
{
    lookaheadOn = enabled;
    updateDryDelays();
}

void NoiseReductionEngine::updateDryDelays() noexcept
{
    // The dry path is delayed exactly when the processed bands are. Anything that changes
    // lookaheadOn or lookaheadLength has to call this afterwards, or the two paths drift apart in
    // time.
    const int delay = lookaheadOn ? lookaheadLength : 0;
    dryDelayLeft.setDelay (delay);
    dryDelayRight.setDelay (delay);
}

//==============================================================================
void NoiseReductionEngine::resetLearning() noexcept
{
    for (auto& accumulator : accumulators)
        accumulator.reset();

    for (auto& p : profile)
        p = Vec4();

    for (auto& group : groups)
        group.setThreshold (Vec4());

    profileApplied = false;
}

void NoiseReductionEngine::accumulateLearning (float inLeft, float inRight) noexcept
{
    // Uses the crossover that processSample uses, so a sample goes to one of the two, not both;
    // otherwise the filter states would advance twice.
    CrossoverFilterBank::BandGroups left, right;
    filterBank.split (inLeft, inRight, left, right);

    for (std::size_t j = 0; j < accumulators.size(); ++j)
        accumulators[j].add (left[j], right[j]);
}

void NoiseReductionEngine::finishLearning (int numChannels) noexcept
{
    lastThreshold = 0.0f;

    for (std::size_t j = 0; j < accumulators.size(); ++j)
        for (int lane = 0; lane < 4; ++lane)
        {
            const double level = accumulators[j].level (lane, numChannels);
            // The floor keeps silence finite, since log10 (0) is minus infinity. A level of 0.01
            // becomes -40 dB; 0.00001 and below become -100 dB. The thresholds stay as they are
            // until applyProfile.
            const double db = level <= 1.0e-5 ? -100.0 : 20.0 * std::log10 (level);
            profile[j].set (lane, static_cast<float> (db));
        }

    profileApplied = true;
}

void NoiseReductionEngine::applyProfile() noexcept
{
    updateThresholds (1.0f);
    // Factor 1 matches the control at 0, but the control may stand elsewhere, so the cache is
    // voided to make the next setThreshold apply its real position.
    lastThreshold = unsetValue;
    profileApplied = true;
}

float NoiseReductionEngine::getProfileValue (int i) const noexcept
{
    // Indices outside the range read the first or last entry. Index 6 is group 1, lane 2, which is
    // band 4 * 2 + 1 = 9.
    const int index = std::clamp (i, 0, numBands - 1);
    return profile[static_cast<std::size_t> (index / 4)].get (index % 4);
}

void NoiseReductionEngine::setProfile (const float* values) noexcept
{
    // Reads 16 floats from values, which must hold that many. The groups keep their old thresholds
    // until the next setThreshold.
    for (int i = 0; i < numBands; ++i)
        profile[static_cast<std::size_t> (i / 4)].set (i % 4, values[i]);

    lastThreshold = unsetValue;
}

float NoiseReductionEngine::getThresholdDb (int i) const noexcept
{
    // Reads the groups, not the profile, so the result includes the factor last applied.
    const int index = std::clamp (i, 0, numBands - 1);
    return groups[static_cast<std::size_t> (index / 4)].getThreshold().get (index % 4);
}

} // namespace nimbel
