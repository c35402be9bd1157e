/*
 * Designs the noise burst's cut filters and draws its random values in runs. For each run of up to
 * 128 samples, the block form of process calls centredDraws, mixes and filters the result, then
 * calls deinterleave. Both forms of process advance the same generator state by three steps per
 * sample, so they can alternate without breaking the sequence. The filters can only be designed
 * once prepare has stored a rate above 0.
 */
#include "dsp/NoiseBurst.h"

#include <cmath>
#include <limits>

#include <emmintrin.h>

namespace lumeno
{
void NoiseBurst::designLowCut() noexcept
{
    const auto coefficients = juce::IIRCoefficients::makeHighPass (sampleRate, lowCutHz);
    lowCutLeft.setDesign (coefficients);
    lowCutRight.setDesign (coefficients);
}

void NoiseBurst::designHighCut() noexcept
{
    const auto coefficients = juce::IIRCoefficients::makeLowPass (sampleRate, highCutHz);
    highCutLeft.setDesign (coefficients);
    highCutRight.setDesign (coefficients);
}

void NoiseBurst::prepare (double newSampleRate) noexcept
{
    // A rate of 0 or below is ignored, so the previous rate and designs stay in use.
    if (newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = newSampleRate;
        designLowCut();
        designHighCut();
    }
}

void NoiseBurst::changeLowCut (float hz) noexcept
{
    // Before prepare the new frequency is not stored either. lowCutHz keeps its old value, so the
    // setter still sees a difference and tries again on its next call.
    if (sampleRate > 0.0)
    {
        lowCutHz = hz;
        designLowCut();
    }
}

void NoiseBurst::changeHighCut (float hz) noexcept
{
    if (sampleRate > 0.0)
    {
        highCutHz = hz;
        designHighCut();
    }
}

namespace
{
/** floatOfBits of four lanes: each lane's bits converted in two exact 16-bit halves whose sum is
    rounded once (the conversion of the whole value), times 2^-32; a 1 becomes 1 - epsilon. */
__m128 floatsOfBits (const juce::uint32* bits) noexcept
{
    // The aligned load needs bits on a 16-byte boundary: the caller's arrays are aligned and j
    // moves in steps of four.
    const __m128i b = _mm_load_si128 (reinterpret_cast<const __m128i*> (bits));
    // SSE2 converts lanes as signed integers. Each half stays below 65536 and so never turns
    // negative: 0x80000000 gives 32768 x 65536 x 2^-32 = 0.5, where a direct conversion would give
    // -0.5.
    const __m128 high = _mm_cvtepi32_ps (_mm_srli_epi32 (b, 16));
    const __m128 low = _mm_cvtepi32_ps (_mm_and_si128 (b, _mm_set1_epi32 (0xffff)));
    const __m128 d = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (high, _mm_set1_ps (65536.0f)), low), _mm_set1_ps (0x1.0p-32f));
    // Reached by the topmost bit patterns: 0xffffffff sums to 4294967295, which rounds to 2^32 and
    // so gives 1.
    const __m128 isOne = _mm_cmpeq_ps (d, _mm_set1_ps (1.0f));
    return _mm_sub_ps (d, _mm_and_ps (isOne, _mm_set1_ps (std::numeric_limits<float>::epsilon())));
}

/** d x 1.414 - 0.707 in four lanes. */
__m128 centred (__m128 d) noexcept
{
    return _mm_sub_ps (_mm_mul_ps (d, _mm_set1_ps (1.414f)), _mm_set1_ps (0.707f));
}
} // namespace

void NoiseBurst::centredDraws (float* draws, int n) noexcept
{
    // The generator's chain of states, one sample after the other, as the upper bits of the
    // states d1 (right), d2 (left) and d3 (common) of each sample.
    alignas (16) juce::uint32 rightBits[runLength], leftBits[runLength], commonBits[runLength];
    // Unsigned, so that the products wrap modulo 2^64; signed overflow would be undefined.
    auto state = static_cast<juce::uint64> (generatorState);
    for (int j = 0; j < n; ++j)
    {
        const auto s1 = (state * multiplier1 + increment1) & stateMask;
        const auto s2 = (state * multiplier2 + increment2) & stateMask;
        const auto s3 = (state * multiplier3 + increment3) & stateMask;
        rightBits[j] = upperBits (s1);
        leftBits[j] = upperBits (s2);
        commonBits[j] = upperBits (s3);
        state = s3;
    }
    generatorState = static_cast<juce::int64> (state);

    // Then their values, four samples at a time.
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        __m128 l = centred (floatsOfBits (leftBits + j));
        __m128 r = centred (floatsOfBits (rightBits + j));
        __m128 c = centred (floatsOfBits (commonBits + j));
        __m128 zero = _mm_setzero_ps();
        // Turns rows by signal into rows by sample: afterwards l holds sample j as left, right,
        // common, 0, and r, c and zero hold samples j + 1 to j + 3.
        _MM_TRANSPOSE4_PS (l, r, c, zero);
        _mm_store_ps (draws + 4 * j, l);
        _mm_store_ps (draws + 4 * j + 4, r);
        _mm_store_ps (draws + 4 * j + 8, c);
        _mm_store_ps (draws + 4 * j + 12, zero);
    }
    // The last n mod 4 samples: with n = 6 the vector loop takes 0 to 3 and this one takes 4 and
    // 5.
    for (; j < n; ++j)
    {
        draws[4 * j] = floatOfBits (leftBits[j]) * 1.414f - 0.707f;
        draws[4 * j + 1] = floatOfBits (rightBits[j]) * 1.414f - 0.707f;
        draws[4 * j + 2] = floatOfBits (commonBits[j]) * 1.414f - 0.707f;
        draws[4 * j + 3] = 0.0f;
    }
}

void NoiseBurst::deinterleave (const float* pairs, float* left, float* right, int n) noexcept
{
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const __m128 a = _mm_loadu_ps (pairs + 2 * j);
        const __m128 b = _mm_loadu_ps (pairs + 2 * j + 4);
        // From a = L0 R0 L1 R1 and b = L2 R2 L3 R3 this picks the even lanes, L0 L1 L2 L3; the
        // next line picks the odd ones.
        _mm_storeu_ps (left + j, _mm_shuffle_ps (a, b, _MM_SHUFFLE (2, 0, 2, 0)));
        _mm_storeu_ps (right + j, _mm_shuffle_ps (a, b, _MM_SHUFFLE (3, 1, 3, 1)));
    }
    for (; j < n; ++j)
    {
        left[j] = pairs[2 * j];
        right[j] = pairs[2 * j + 1];
    }
}
} // namespace lumeno
