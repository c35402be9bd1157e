#include "dsp/NoiseBurst.h"

#include <algorithm>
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
    if (newSampleRate != sampleRate && newSampleRate > 0.0)
    {
        sampleRate = newSampleRate;
        designLowCut();
        designHighCut();
    }
}

void NoiseBurst::changeLowCut (float hz) noexcept
{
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

void NoiseBurst::process (float* left, float* right, const float* gains, float width, int n) noexcept
{
    alignas (16) float pairs[2 * runLength];
    for (int start = 0; start < n; start += runLength)
    {
        const int count = std::min (runLength, n - start);
        unfilteredPairs (pairs, gains + start, width, count);
        filterPairs (pairs, left + start, right + start, count);
    }
}

namespace
{
/** floatOfBits of four lanes: each lane's bits converted in two exact 16-bit halves whose sum is
    rounded once (the conversion of the whole value), times 2^-32; a 1 becomes 1 - epsilon. */
__m128 floatsOfBits (const juce::uint32* bits) noexcept
{
    const __m128i b = _mm_load_si128 (reinterpret_cast<const __m128i*> (bits));
    const __m128 high = _mm_cvtepi32_ps (_mm_srli_epi32 (b, 16));
    const __m128 low = _mm_cvtepi32_ps (_mm_and_si128 (b, _mm_set1_epi32 (0xffff)));
    const __m128 d = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (high, _mm_set1_ps (65536.0f)), low), _mm_set1_ps (0x1.0p-32f));
    const __m128 isOne = _mm_cmpeq_ps (d, _mm_set1_ps (1.0f));
    return _mm_sub_ps (d, _mm_and_ps (isOne, _mm_set1_ps (std::numeric_limits<float>::epsilon())));
}

/** d x 1.414 - 0.707 in four lanes. */
__m128 centred (__m128 d) noexcept
{
    return _mm_sub_ps (_mm_mul_ps (d, _mm_set1_ps (1.414f)), _mm_set1_ps (0.707f));
}
} // namespace

void NoiseBurst::unfilteredPairs (float* pairs, const float* gains, float width, int n) noexcept
{
    // The draws first (the generator's chain of states, one sample after the other), as the
    // upper bits of the states d1 (right), d2 (left) and d3 (common) of each sample.
    alignas (16) juce::uint32 rightBits[runLength], leftBits[runLength], commonBits[runLength];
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
    lastGainValue = gains[n - 1];

    // Then mix of four samples at a time, lane by lane the same operations in the same order.
    const __m128 widths = _mm_set1_ps (width);
    const __m128 commonWidths = _mm_set1_ps (1.0f - width);
    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const __m128 g = _mm_loadu_ps (gains + j);
        const __m128 common = _mm_mul_ps (_mm_mul_ps (centred (floatsOfBits (commonBits + j)), g), commonWidths);
        const __m128 l = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (centred (floatsOfBits (leftBits + j)), g), widths), common);
        const __m128 r = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (centred (floatsOfBits (rightBits + j)), g), widths), common);
        _mm_storeu_ps (pairs + 2 * j, _mm_unpacklo_ps (l, r));
        _mm_storeu_ps (pairs + 2 * j + 4, _mm_unpackhi_ps (l, r));
    }
    for (; j < n; ++j)
        mix (floatOfBits (rightBits[j]), floatOfBits (leftBits[j]), floatOfBits (commonBits[j]), gains[j], width,
             pairs[2 * j], pairs[2 * j + 1]);
}

void NoiseBurst::filterPairs (float* pairs, float* left, float* right, int n) noexcept
{
    float highCutOutLeft = highCutLeft.processSample (pairs[0]);
    float highCutOutRight = highCutRight.processSample (pairs[1]);
    if (n > 1)
    {
        IIRSectionLanes lanes;
        lanes.load (&highCutLeft, &highCutRight, &lowCutLeft, &lowCutRight);
        __m128 y = _mm_setr_ps (highCutOutLeft, highCutOutRight, 0.0f, 0.0f);
        for (int j = 1; j < n; ++j)
        {
            // The high cuts take pair j, the low cuts the high cuts' outputs of sample j - 1,
            // whose output pair replaces pair j - 1.
            const __m128 in = _mm_loadl_pi (_mm_movelh_ps (y, y), reinterpret_cast<const __m64*> (pairs + 2 * j));
            y = lanes.process (in);
            _mm_storeh_pi (reinterpret_cast<__m64*> (pairs + 2 * (j - 1)), y);
        }
        lanes.store (&highCutLeft, &highCutRight, &lowCutLeft, &lowCutRight);
        highCutOutLeft = lane0Of (y);
        highCutOutRight = lane1Of (y);
    }
    pairs[2 * (n - 1)] = lowCutLeft.processSample (highCutOutLeft);
    pairs[2 * (n - 1) + 1] = lowCutRight.processSample (highCutOutRight);

    int j = 0;
    for (; j + 4 <= n; j += 4)
    {
        const __m128 a = _mm_loadu_ps (pairs + 2 * j);
        const __m128 b = _mm_loadu_ps (pairs + 2 * j + 4);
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
