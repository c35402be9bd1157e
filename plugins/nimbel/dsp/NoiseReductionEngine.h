#pragma once

#include "dsp/BandExpanderGroup.h"
#include "dsp/CrossoverFilterBank.h"
#include "dsp/DelayLines.h"
#include "dsp/LearnAccumulator.h"
#include "dsp/SidechainHighPass.h"

#include <array>
#include <cstdint>

namespace nimbel
{

/** Nimbel's signal processor: a 16-band noise reducer for two channels.

    Each channel is split into 16 bands by a fixed crossover tree (CrossoverFilterBank). Every
    band passes a downward expander (BandExpanderGroup) whose threshold is the learned noise
    level of that band times a factor set by the Threshold control, so bands that hold only noise
    are muted and bands carrying the wanted signal pass. The detector of a band is the mean of the
    left and right band magnitudes, optionally high-passed; an optional look-ahead (20 ms) delays
    the bands so the expanders open before a transient arrives. The reconstructed dry signal and
    the bypassed input go through delay lines of the same length, so every path has one latency.

    Learning: resetLearning, then accumulateLearning for every sample of noise, then
    finishLearning turns the bands' RMS levels into the profile (16 values in dB) and
    applyProfile makes them the thresholds.

    Per-band values (profile, thresholds, sums) are kept in band-group order: group j holds bands
    j, 4 + j, 8 + j, 12 + j, so the flat index i = 4 * j + k addresses band 4 * k + j.

    Plain object driven sample by sample from one thread at a time; it allocates only in its
    constructor, takes no locks and has no knowledge of the host. */
class NoiseReductionEngine
{
public:
    using Vec4 = harvelin::dsp::Vec4;

    static constexpr int numBands = 16;
    static constexpr float lookaheadSeconds = 0.02f;

    /** Look-ahead length in samples for a rate: ceil (int (rate) * 0.02) in single precision,
        clamped to the delay lines (882 at 44100 Hz, 960 at 48000 Hz, 1920 at 96000 Hz). */
    static int lookaheadSamplesFor (double sampleRate) noexcept;

    explicit NoiseReductionEngine (double sampleRate);

    /** Stores the rate, sets it in every crossover section, re-derives the look-ahead length,
        the attack and release coefficients and the dry delays (L when look-ahead is on, else 0),
        clears the band delay lines and envelopes, redesigns the detector high-pass. Call
        designFilterBank afterwards. */
    void setSampleRate (double sampleRate) noexcept;
    double getSampleRate() const noexcept { return sampleRate; }

    /** Designs both crossover stages of both channels from the fixed frequency table. */
    void designFilterBank() noexcept;

    /** Clears every filter state, delay line and envelope (not the profile or the settings). */
    void reset() noexcept;

    /** Clears the look-ahead band delays, the envelopes and the detector filters, so that
        reduction starts afresh from the current audio (used when processing begins after a
        pass in which the bands were not processed). */
    void clearBandProcessing() noexcept;

    /** Clears the crossover states only. */
    void resetFilterBank() noexcept { filterBank.reset(); }

    /** One stereo sample: the noise-reduced pair and the dry pair (the reconstructed band sum,
        with the same delay as the processed one). */
    void processSample (float inLeft, float inRight,
                        float& processedLeft, float& processedRight,
                        float& dryLeft, float& dryRight) noexcept;

    /** Passes a sample pair through the dry delays (in place): the plug-in's latency without
        processing. */
    void processBypass (float& left, float& right) noexcept
    {
        left = dryDelayLeft.process (left);
        right = dryDelayRight.process (right);
    }

    //==============================================================================
    /** Threshold control -1..1: thresholds = profile * ((x + 1) * 0.5 + 0.5). */
    void setThreshold (float x) noexcept;
    void setAttack (float milliseconds) noexcept;
    void setRelease (float milliseconds) noexcept;
    /** Smooth control 0..1: expansion ratio x * 5 * 0.7 + 1.5 (1.5 to 5). */
    void setSmooth (float x) noexcept;
    void setExpansionRatio (float ratio) noexcept;
    void setSidechainHighPass (float hertz) noexcept;
    void setSidechainHighPassEnabled (bool enabled) noexcept { sidechainHighPassOn = enabled; }
    void setLookahead (bool enabled) noexcept;

    bool isLookaheadEnabled() const noexcept { return lookaheadOn; }
    /** The latency in samples: the look-ahead length when look-ahead is on, else 0. */
    int getLatencySamples() const noexcept { return lookaheadOn ? dryDelayLeft.getDelay() : 0; }
    /** The look-ahead length at the current rate, whether look-ahead is on or not. */
    int getLookaheadLength() const noexcept { return lookaheadLength; }

    //==============================================================================
    void resetLearning() noexcept;
    void accumulateLearning (float left, float right) noexcept;
    /** Turns the accumulated sums into the profile; numChannels is the number of channels that
        carried the noise (1 or 2). */
    void finishLearning (int numChannels) noexcept;
    /** Makes the profile the thresholds (factor 1); the next setThreshold recomputes them. */
    void applyProfile() noexcept;
    bool isProfileApplied() const noexcept { return profileApplied; }

    /** Profile value in dB at flat group-order index i (0..15; group i / 4, lane i % 4). */
    float getProfileValue (int i) const noexcept;
    /** Replaces the profile (16 values in dB, group order). The thresholds are recomputed at the
        next setThreshold, whatever its value. */
    void setProfile (const float* values) noexcept;

    /** Threshold in dB at flat group-order index i (for tests and displays). */
    float getThresholdDb (int i) const noexcept;

private:
    void updateThresholds (float factor) noexcept;
    void updateDryDelays() noexcept;

    CrossoverFilterBank filterBank;
    std::array<Vec4, 4> profile;         // dB, group order
    double sampleRate = 44100.0;
    std::array<BandExpanderGroup, 4> groups;
    DryDelayLine dryDelayLeft, dryDelayRight;
    std::array<SidechainHighPass, 4> sidechainHighPasses;
    std::array<LearnAccumulator, 4> accumulators;

    // Last values set, to skip setters whose value did not change.
    float lastThreshold = 0.0f;
    float lastAttack = 10.0f;
    float lastRelease = 100.0f;
    float lastRatio = 1.5f;
    float lastSmooth = 0.0f;
    float lastSidechainHz = 50.0f;

    int lookaheadLength = 0;
    bool sidechainHighPassOn = false;
    bool lookaheadOn = true;
    bool profileApplied = false;
};

} // namespace nimbel
