#pragma once

#include "dsp/IIRSection.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace lumeno
{
/** The noise burst: stereo white noise whose width cross-fades between identical channels
    (width 0) and independent channels (width 1), through a second-order low-pass (high cut) and
    then a second-order high-pass (low cut) per channel.

    The generator is the framework's 48-bit linear congruential one, seeded randomly, so the
    noise differs between instances and sessions; tests seed it. The last gain is published to an
    atomic once per block, because the editor's oscilloscope reads it. Audio thread only
    otherwise.
*/
class NoiseBurst
{
public:
    /** Redesigns both cuts for their stored frequencies when the rate differs from the stored one. */
    void prepare (double sampleRate) noexcept;

    /** Each redesigns its two sections when hz moves by more than the single-precision epsilon. */
    void setLowCut (float hz) noexcept
    {
        if (std::abs (hz - lowCutHz) > std::numeric_limits<float>::epsilon())
            changeLowCut (hz);
    }

    void setHighCut (float hz) noexcept
    {
        if (std::abs (hz - highCutHz) > std::numeric_limits<float>::epsilon())
            changeHighCut (hz);
    }

    /** One left (out[0]) and one right (out[1]) sample at the given linear gain and width 0..1:
        three draws d1, d2, d3; common = (d3 1.414 - 0.707) gain (1 - width); left from d2 and
        right from d1 as (d 1.414 - 0.707) gain width + common; each through its high cut, then
        its low cut. */
    void process (float out[2], float gain, float width) noexcept
    {
        float left, right;
        unfiltered (left, right, gain, width);
        out[0] = lowCutLeft.processSample (highCutLeft.processSample (left));
        out[1] = lowCutRight.processSample (highCutRight.processSample (right));
    }

    /** n samples of process with gains[j] and one width, into left and right: the same
        samples. The draws of four samples at a time become their unfiltered pairs in vector
        steps; then both channels' high cuts and low cuts run side by side, the low cuts one
        sample behind, so each sample's four filter steps are one vector step. */
    void process (float* left, float* right, const float* gains, float width, int n) noexcept;

    /** Makes the last process call's gain visible to getLastGain; the engine calls it at the
        end of every block. */
    void publishLastGain() noexcept { lastGain.store (lastGainValue, std::memory_order_relaxed); }

    /** The gain of the last process call before the last publish (any thread). */
    float getLastGain() const noexcept { return lastGain.load (std::memory_order_relaxed); }
    float getLowCut() const noexcept { return lowCutHz; }
    float getHighCut() const noexcept { return highCutHz; }

    /** Restarts the generator from a fixed seed: the sequence is then that of a juce::Random
        with this seed (tests). */
    void setSeed (juce::int64 seed) noexcept { generatorState = seed; }

private:
    static constexpr int runLength = 128; // samples per pass of the block form

    /** The unfiltered pair of process. */
    void unfiltered (float& leftOut, float& rightOut, float gain, float width) noexcept
    {
        lastGainValue = gain;

        // The three draws, each computed straight from the state before them (see the
        // multipliers below): the same values as three steps in a row.
        const auto s0 = static_cast<juce::uint64> (generatorState);
        const auto s1 = (s0 * multiplier1 + increment1) & stateMask;
        const auto s2 = (s0 * multiplier2 + increment2) & stateMask;
        const auto s3 = (s0 * multiplier3 + increment3) & stateMask;
        generatorState = static_cast<juce::int64> (s3);
        mix (floatOfBits (upperBits (s1)), floatOfBits (upperBits (s2)), floatOfBits (upperBits (s3)), gain, width, leftOut, rightOut);
    }

    /** The unfiltered pair of one sample's draws d1, d2, d3. */
    static void mix (float d1, float d2, float d3, float gain, float width, float& leftOut, float& rightOut) noexcept
    {
        const float common = (d3 * 1.414f - 0.707f) * gain * (1.0f - width);
        leftOut = (d2 * 1.414f - 0.707f) * gain * width + common;
        rightOut = (d1 * 1.414f - 0.707f) * gain * width + common;
    }

    /** The unfiltered pairs of n <= runLength samples, left and right interleaved. */
    void unfilteredPairs (float* pairs, const float* gains, float width, int n) noexcept;

    /** n <= runLength interleaved pairs through their channels' high cut and low cut into left
        and right (pairs is overwritten). */
    void filterPairs (float* pairs, float* left, float* right, int n) noexcept;

    void changeLowCut (float hz) noexcept;
    void changeHighCut (float hz) noexcept;
    void designLowCut() noexcept;
    void designHighCut() noexcept;

    // The framework's random generator, juce::Random::nextFloat, step for step: the 48-bit
    // linear congruential generator of drand48 (multiplier 0x5DEECE66D, increment 11), whose
    // upper 32 bits divided by 2^32 give the value in [0, 1). Kept here so that it compiles
    // into the per-sample loop.

    /** The upper 32 bits of a 48-bit generator state. */
    static juce::uint32 upperBits (juce::uint64 state) noexcept { return static_cast<juce::uint32> (state >> 16); }

    /** The value in [0, 1) of a state's upper 32 bits: the bits divided by 2^32 (as a product
        with 2^-32, which is exact and so gives the quotient's bits); the framework hands out
        1 - epsilon where the quotient rounds to 1. */
    static float floatOfBits (juce::uint32 bits) noexcept
    {
        const float result = static_cast<float> (bits) * 0x1.0p-32f;
        return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
    }

    // One step is s -> (a s + c) mod 2^48; k steps in a row are s -> (a^k s + c (a^(k-1) + ... + 1))
    // mod 2^48. Products taken modulo 2^64 and then masked are exact modulo 2^48, so the three
    // draws of a sample are computed side by side instead of one after the other.
    static constexpr juce::uint64 stateMask = 0xffffffffffffULL;
    static constexpr juce::uint64 multiplier1 = 0x5deece66dULL;
    static constexpr juce::uint64 increment1 = 11;
    static constexpr juce::uint64 multiplier2 = (multiplier1 * multiplier1) & stateMask;
    static constexpr juce::uint64 increment2 = (increment1 * (multiplier1 + 1)) & stateMask;
    static constexpr juce::uint64 multiplier3 = (multiplier2 * multiplier1) & stateMask;
    static constexpr juce::uint64 increment3 = (increment1 * (multiplier2 + multiplier1 + 1)) & stateMask;

    // Seeded randomly at construction, so the noise differs between instances and sessions.
    juce::int64 generatorState = juce::Random().nextInt64();
    IIRSection lowCutLeft, lowCutRight;
    IIRSection highCutLeft, highCutRight;
    double sampleRate = 0.0;
    float lowCutHz = 20.0f;
    float highCutHz = 20000.0f;
    float lastGainValue = 0.0f;
    std::atomic<float> lastGain { 0.0f };
};
} // namespace lumeno
