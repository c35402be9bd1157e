#pragma once

// The family's rule for the samples a host hands in: NaN, infinity, subnormal numbers and
// samples beyond +-1e30 become 0 at the input, so that none of them ever reaches a gain stage,
// filter or delay line (where an infinity or NaN would stay for good, and a subnormal would cost
// time or pass through a copy path to the output). Every other sample, zeros of either sign
// included, passes unchanged, bit for bit.
//
// Free of the framework, for processors and engines alike. Namespace: harvelin::plugin.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

namespace harvelin::plugin
{
/** The largest input magnitude taken as signal: +600 dBFS, far above any real signal, yet far
    enough below the float range that no gain stage of a product overflows it to infinity. */
inline constexpr float largestInputMagnitude = 1.0e30f;

namespace detail
{
    /** Bit patterns of non-negative floats sort as their values do, with infinity and NaN above
        every finite value; the rule compares patterns, so that it also holds under the audio
        thread's denormals-are-zero mode (where a subnormal compares equal to 0). */
    inline constexpr std::uint32_t smallestNormalBits = 0x00800000u; // the smallest normal float
    inline constexpr std::uint32_t largestInputBits = 0x7149f2cau;   // the bits of 1.0e30f
    inline constexpr std::uint32_t magnitudeMask = 0x7fffffffu;
} // namespace detail

/** The sample as the engine may take it: 0 for NaN, infinity, a subnormal number or a magnitude
    beyond largestInputMagnitude; the sample itself otherwise. */
inline float cleanInputSample (float sample) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    const std::uint32_t magnitude = bits & detail::magnitudeMask;
    const bool kept = magnitude == 0 || (magnitude >= detail::smallestNormalBits && magnitude <= detail::largestInputBits);
    return kept ? sample : 0.0f;
}

/** cleanInputSample on numSamples samples in place, four at a time where the processor has SSE2
    (the same comparisons on the same bit patterns, so the same result bit for bit). */
inline void cleanInputSamples (float* samples, int numSamples) noexcept
{
    int i = 0;
#if defined(__SSE2__)
    // Magnitudes are below 2^31, so the signed comparisons order them as unsigned ones would.
    const __m128i magnitudeMask = _mm_set1_epi32 ((int) detail::magnitudeMask);
    const __m128i belowNormal = _mm_set1_epi32 ((int) detail::smallestNormalBits - 1);
    const __m128i aboveLargest = _mm_set1_epi32 ((int) detail::largestInputBits + 1);
    for (; i + 4 <= numSamples; i += 4)
    {
        const __m128 v = _mm_loadu_ps (samples + i);
        const __m128i magnitude = _mm_and_si128 (_mm_castps_si128 (v), magnitudeMask);
        const __m128i zero = _mm_cmpeq_epi32 (magnitude, _mm_setzero_si128());
        const __m128i inRange = _mm_and_si128 (_mm_cmpgt_epi32 (magnitude, belowNormal), _mm_cmplt_epi32 (magnitude, aboveLargest));
        _mm_storeu_ps (samples + i, _mm_and_ps (v, _mm_castsi128_ps (_mm_or_si128 (zero, inRange))));
    }
#endif
    for (; i < numSamples; ++i)
        samples[i] = cleanInputSample (samples[i]);
}
} // namespace harvelin::plugin
