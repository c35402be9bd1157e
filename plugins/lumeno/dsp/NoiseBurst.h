#pragma once

#include "dsp/IIRSection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include <xmmintrin.h>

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

    /** n samples of process with one width, the gain of sample j from gainOf (j), asked for in
        order, into left and right: the same samples. The draws come first, four samples at a
        time in vector steps; then each sample's gain mixes its draws, and both channels' high
        cuts and low cuts run side by side (the low cuts one sample behind), so each sample's four
        filter steps are one vector step, which overlaps with what gainOf does. */
    template <typename GainOfSample>
    void process (float* left, float* right, float width, int n, GainOfSample&& gainOf) noexcept
    {
        alignas (16) float draws[4 * runLength];
        alignas (16) float pairs[2 * runLength];
        for (int start = 0; start < n; start += runLength)
        {
            const int count = std::min (runLength, n - start);
            centredDraws (draws, count);
            filterMixes (draws, pairs, width, count, [&] (int j) { return gainOf (start + j); });
            deinterleave (pairs, left + start, right + start, count);
        }
    }

    /** n samples of process with gains[j] and one width, into left and right. */
    void process (float* left, float* right, const float* gains, float width, int n) noexcept
    {
        process (left, right, width, n, [gains] (int j) { return gains[j]; });
    }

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

    /** The draws of n <= runLength samples, each as d x 1.414 - 0.707 (the part of mix that does
        not depend on the gain and the width): per sample the left draw d2, the right draw d1,
        the common draw d3 and 0. */
    void centredDraws (float* draws, int n) noexcept;

    /** The draws of n <= runLength samples mixed with the gains gainOf (j) (lane by lane the
        operations of mix in their order) and through the filters, into interleaved pairs. */
    template <typename GainOfSample>
    void filterMixes (const float* draws, float* pairs, float width, int n, GainOfSample&& gainOf) noexcept
    {
        const __m128 widths = _mm_set1_ps (width);
        const __m128 commonWidth = _mm_set_ss (1.0f - width);
        // Sample j's unfiltered left and right in lanes 0 and 1.
        const auto unfilteredOf = [&] (int j)
        {
            const float gain = gainOf (j);
            lastGainValue = gain;
            const __m128 scaled = _mm_mul_ps (_mm_load_ps (draws + 4 * j), _mm_set1_ps (gain));
            const __m128 common = _mm_mul_ss (_mm_movehl_ps (scaled, scaled), commonWidth);
            return _mm_add_ps (_mm_mul_ps (scaled, widths), _mm_shuffle_ps (common, common, _MM_SHUFFLE (0, 0, 0, 0)));
        };

        const __m128 first = unfilteredOf (0);
        float highCutOutLeft = highCutLeft.processSample (lane0Of (first));
        float highCutOutRight = highCutRight.processSample (lane1Of (first));
        if (n > 1)
        {
            IIRSectionLanes lanes;
            lanes.load (&highCutLeft, &highCutRight, &lowCutLeft, &lowCutRight);
            __m128 y = _mm_setr_ps (highCutOutLeft, highCutOutRight, 0.0f, 0.0f);
            for (int j = 1; j < n; ++j)
            {
                // The high cuts take sample j, the low cuts the high cuts' outputs of sample j - 1.
                y = lanes.process (_mm_movelh_ps (unfilteredOf (j), y));
                _mm_storeh_pi (reinterpret_cast<__m64*> (pairs + 2 * (j - 1)), y);
            }
            lanes.store (&highCutLeft, &highCutRight, &lowCutLeft, &lowCutRight);
            highCutOutLeft = lane0Of (y);
            highCutOutRight = lane1Of (y);
        }
        pairs[2 * (n - 1)] = lowCutLeft.processSample (highCutOutLeft);
        pairs[2 * (n - 1) + 1] = lowCutRight.processSample (highCutOutRight);
    }

    /** n interleaved pairs into left and right. */
    static void deinterleave (const float* pairs, float* left, float* right, int n) noexcept;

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
