#pragma once

// Four-lane vector functions: lane selects, broadcasts, lane shifting and fast per-lane
// exp, log, log10, pow, sin, cos, tan and sinCos; plus the scalar decibel conversions.
//
// Namespace: harvelin::dsp (functions in harvelin::dsp::VecMath).
//
// The transcendental functions are the single-precision Cephes polynomials with their constants,
// steps and truncating float-to-integer conversions. Products depend on their exact results,
// including the odd ones at the edges (documented per function): do not replace a step by a
// "better" one. Everything is inline, branch-free per lane (lane choices are masks), allocation-
// and lock-free, and safe on the audio thread. Accuracy: a few units in the last place over the
// stated ranges. Results are the same with denormals flushed (DAZ/FTZ, as the products process)
// and without, except where a result or an input is itself subnormal.
//
// Every function takes its vector arguments by value; that one signature serves callers holding
// an lvalue and callers passing a temporary alike.

#include <dsp/Vec4.h>

#include <cmath>

namespace harvelin::dsp
{
namespace VecMath
{
namespace detail
{
    inline __m128 bits (std::int32_t pattern) noexcept { return _mm_castsi128_ps (_mm_set1_epi32 (pattern)); }
    inline __m128 signMask() noexcept { return bits (static_cast<std::int32_t> (0x80000000u)); }
    inline __m128 select (__m128 mask, __m128 ifSet, __m128 ifClear) noexcept
    {
        return _mm_or_ps (_mm_and_ps (mask, ifSet), _mm_andnot_ps (mask, ifClear));
    }

    constexpr float expHigh = 88.3762626647949f;
    constexpr float expLow = -88.3762626647949f;

    /** Steps 2-5 of exp on an already clamped argument. */
    inline __m128 expOfClamped (__m128 x) noexcept
    {
        const __m128 one = _mm_set1_ps (1.0f);

        // n = floor (x * log2(e) + 0.5): truncate, then subtract 1 where truncation went up.
        const __m128 fx = _mm_add_ps (_mm_mul_ps (x, _mm_set1_ps (1.44269504088896341f)), _mm_set1_ps (0.5f));
        const __m128 truncated = _mm_cvtepi32_ps (_mm_cvttps_epi32 (fx));
        const __m128 n = _mm_sub_ps (truncated, _mm_and_ps (_mm_cmpgt_ps (truncated, fx), one));

        // r = x - n ln2 in two parts.
        __m128 r = _mm_sub_ps (x, _mm_mul_ps (n, _mm_set1_ps (0.693359375f)));
        r = _mm_sub_ps (r, _mm_mul_ps (n, _mm_set1_ps (-2.12194440e-4f)));

        const __m128 r2 = _mm_mul_ps (r, r);
        __m128 p = _mm_set1_ps (1.9875691500e-4f);
        p = _mm_add_ps (_mm_mul_ps (p, r), _mm_set1_ps (1.3981999507e-3f));
        p = _mm_add_ps (_mm_mul_ps (p, r), _mm_set1_ps (8.3334519073e-3f));
        p = _mm_add_ps (_mm_mul_ps (p, r), _mm_set1_ps (4.1665795894e-2f));
        p = _mm_add_ps (_mm_mul_ps (p, r), _mm_set1_ps (1.6666665459e-1f));
        p = _mm_add_ps (_mm_mul_ps (p, r), _mm_set1_ps (5.0000001201e-1f));
        p = _mm_mul_ps (p, r2);
        p = _mm_add_ps (p, r);
        p = _mm_add_ps (p, one);

        // 2^n through the exponent field; n + 127 == 0 gives exactly 0.
        const __m128i biased = _mm_add_epi32 (_mm_cvttps_epi32 (n), _mm_set1_epi32 (127));
        return _mm_mul_ps (p, _mm_castsi128_ps (_mm_slli_epi32 (biased, 23)));
    }

    /** The shared range reduction of sin, cos and sinCos. j is the octant index rounded up to
        even; r the reduced argument; z = r^2. */
    struct Reduced
    {
        __m128i j;
        __m128 c, s; // cosine and sine polynomials of r
    };

    inline Reduced reduce (__m128 absX) noexcept
    {
        Reduced out;
        __m128i j = _mm_cvttps_epi32 (_mm_mul_ps (absX, _mm_set1_ps (1.27323954473516f)));
        j = _mm_and_si128 (_mm_add_epi32 (j, _mm_set1_epi32 (1)), _mm_set1_epi32 (~1));
        out.j = j;
        const __m128 y = _mm_cvtepi32_ps (j);

        __m128 r = _mm_sub_ps (absX, _mm_mul_ps (y, _mm_set1_ps (0.78515625f)));
        r = _mm_sub_ps (r, _mm_mul_ps (y, _mm_set1_ps (2.4187564849853515625e-4f)));
        r = _mm_sub_ps (r, _mm_mul_ps (y, _mm_set1_ps (3.77489497744594108e-8f)));
        const __m128 z = _mm_mul_ps (r, r);

        __m128 c = _mm_set1_ps (2.443315711809948e-5f);
        c = _mm_add_ps (_mm_mul_ps (c, z), _mm_set1_ps (-1.388731625493765e-3f));
        c = _mm_add_ps (_mm_mul_ps (c, z), _mm_set1_ps (4.166664568298827e-2f));
        c = _mm_mul_ps (c, z);
        c = _mm_mul_ps (c, z);
        c = _mm_sub_ps (c, _mm_mul_ps (z, _mm_set1_ps (0.5f)));
        c = _mm_add_ps (c, _mm_set1_ps (1.0f));

        __m128 s = _mm_set1_ps (-1.9515295891e-4f);
        s = _mm_add_ps (_mm_mul_ps (s, z), _mm_set1_ps (8.3321608736e-3f));
        s = _mm_add_ps (_mm_mul_ps (s, z), _mm_set1_ps (-1.6666654611e-1f));
        s = _mm_mul_ps (s, z);
        s = _mm_mul_ps (s, r);
        s = _mm_add_ps (s, r);

        out.c = c;
        out.s = s;
        return out;
    }

    /** Lanes where all bits of `pattern` are set in j, as a float mask. */
    inline __m128 hasBits (__m128i j, int pattern) noexcept
    {
        const __m128i b = _mm_set1_epi32 (pattern);
        return _mm_castsi128_ps (_mm_cmpeq_epi32 (_mm_and_si128 (j, b), b));
    }

    /** Bit 2 of j moved to the sign position. */
    inline __m128 bit2AsSign (__m128i j) noexcept
    {
        return _mm_castsi128_ps (_mm_slli_epi32 (_mm_and_si128 (j, _mm_set1_epi32 (4)), 29));
    }

    inline __m128 sineOf (__m128 x, const Reduced& red) noexcept
    {
        const __m128 sign = _mm_xor_ps (_mm_and_ps (x, signMask()), bit2AsSign (red.j));
        return _mm_xor_ps (select (hasBits (red.j, 2), red.c, red.s), sign);
    }

    inline __m128 cosineOf (const Reduced& red) noexcept
    {
        const __m128i j = _mm_sub_epi32 (red.j, _mm_set1_epi32 (2));
        // Negated where bit 2 of the decreased j is clear.
        const __m128 sign = _mm_xor_ps (bit2AsSign (j), signMask());
        return _mm_xor_ps (select (hasBits (j, 2), red.c, red.s), sign);
    }
} // namespace detail

//==================================================================================================
// Construction and lane operations

/** Lanes in argument order. */
inline Vec4 make (float l0, float l1, float l2, float l3) noexcept { return _mm_setr_ps (l0, l1, l2, l3); }
/** x in all four lanes. */
inline Vec4 broadcast (float x) noexcept { return _mm_set1_ps (x); }
inline Vec4 zero() noexcept { return _mm_setzero_ps(); }
inline Vec4 one() noexcept { return _mm_set1_ps (1.0f); }

/** Four floats from memory (any alignment), lane 0 from p[0]. */
inline Vec4 load (const float* p) noexcept { return _mm_loadu_ps (p); }
/** Four floats to memory (any alignment), lane 0 to p[0]. */
inline void store (float* p, Vec4 a) noexcept { _mm_storeu_ps (p, a.v); }

/** a * b + c: a rounded product, then a rounded sum (never fused). */
inline Vec4 mulAdd (Vec4 a, Vec4 b, Vec4 c) noexcept { return _mm_add_ps (_mm_mul_ps (a.v, b.v), c.v); }

/** Clears the sign bit of every lane (NaN lanes stay NaN). */
inline Vec4 abs (Vec4 a) noexcept { return _mm_andnot_ps (detail::signMask(), a.v); }

/** Correctly rounded square root per lane; negative lanes give NaN. */
inline Vec4 sqrt (Vec4 a) noexcept { return _mm_sqrt_ps (a.v); }

/** Per-lane minimum; where either lane is NaN the result is b's lane. */
inline Vec4 min (Vec4 a, Vec4 b) noexcept { return _mm_min_ps (a.v, b.v); }
/** Per-lane maximum; where either lane is NaN the result is b's lane. */
inline Vec4 max (Vec4 a, Vec4 b) noexcept { return _mm_max_ps (a.v, b.v); }

/** (l0 + l1) + (l2 + l3), in this order. */
inline float sumLanes (Vec4 a) noexcept
{
    const __m128 pairs = _mm_add_ps (a.v, _mm_shuffle_ps (a.v, a.v, _MM_SHUFFLE (2, 3, 0, 1)));
    return _mm_cvtss_f32 (_mm_add_ss (pairs, _mm_movehl_ps (pairs, pairs)));
}

/** {v1, v2, v3, x}: every lane moves down one place, lane 0 is dropped and x enters lane 3. */
inline Vec4 shiftIn (Vec4 v, float x) noexcept
{
    const __m128 withX = _mm_move_ss (v.v, _mm_set_ss (x)); // {x, v1, v2, v3}
    return _mm_shuffle_ps (withX, withX, _MM_SHUFFLE (0, 3, 2, 1));
}

/** Lanes of target where a < b take value's lane; the others keep theirs. NaN never compares. */
inline void setWhereLess (Vec4& target, Vec4 a, Vec4 b, Vec4 value) noexcept
{
    target.v = detail::select (_mm_cmplt_ps (a.v, b.v), value.v, target.v);
}

/** Lanes of target where a <= b take value's lane; the others keep theirs. NaN never compares. */
inline void setWhereLessOrEqual (Vec4& target, Vec4 a, Vec4 b, Vec4 value) noexcept
{
    target.v = detail::select (_mm_cmple_ps (a.v, b.v), value.v, target.v);
}

/** Lanes of target where a >= b take value's lane; the others keep theirs. NaN never compares. */
inline void setWhereGreaterOrEqual (Vec4& target, Vec4 a, Vec4 b, Vec4 value) noexcept
{
    target.v = detail::select (_mm_cmpge_ps (a.v, b.v), value.v, target.v);
}

//==================================================================================================
// Transcendental approximations

/** Per-lane e^x. The argument is clamped to +-88.3762626647949 first, and a NaN lane takes the
    upper clamp: exp(NaN) and exp(100) are about 2.41e38. Arguments below about -87.68 give
    exactly 0. */
inline Vec4 exp (Vec4 x) noexcept
{
    __m128 clamped = _mm_min_ps (x.v, _mm_set1_ps (detail::expHigh)); // NaN takes the constant
    clamped = _mm_max_ps (clamped, _mm_set1_ps (detail::expLow));
    return detail::expOfClamped (clamped);
}

/** Per-lane natural logarithm. Lanes <= 0 (zero of either sign, negative numbers) give a quiet
    NaN (all bits set), not minus infinity; the other lanes are unaffected. Positive subnormal
    lanes count as the smallest normal float and give about -87.34, with or without DAZ. A NaN
    lane gives that same value, about -87.34. +inf gives about 88.72. */
inline Vec4 log (Vec4 x) noexcept
{
    // Lanes <= 0 found from the bit pattern (sign set, or all zero) rather than by a float
    // compare, which would take a positive subnormal for zero when denormals are flushed.
    // NaN lanes (either sign) are left out, as an ordered compare would leave them.
    const __m128i raw = _mm_castps_si128 (x.v);
    const __m128 positive = _mm_castsi128_ps (_mm_cmpgt_epi32 (raw, _mm_setzero_si128()));
    const __m128 invalid = _mm_andnot_ps (positive, _mm_cmpord_ps (x.v, x.v));

    const __m128 one = _mm_set1_ps (1.0f);
    __m128 m = _mm_max_ps (x.v, _mm_set1_ps (1.17549435e-38f)); // NaN and subnormals -> smallest normal

    const __m128i exponent = _mm_sub_epi32 (_mm_srli_epi32 (_mm_castps_si128 (m), 23), _mm_set1_epi32 (127));
    m = _mm_and_ps (m, detail::bits (~0x7f800000));
    m = _mm_or_ps (m, _mm_set1_ps (0.5f)); // mantissa in [0.5, 1)

    __m128 e = _mm_add_ps (_mm_cvtepi32_ps (exponent), one);
    const __m128 small = _mm_cmplt_ps (m, _mm_set1_ps (0.707106781186547524f));
    __m128 z = _mm_sub_ps (m, one);
    e = _mm_sub_ps (e, _mm_and_ps (small, one));
    z = _mm_add_ps (z, _mm_and_ps (small, m)); // 2m - 1 where m < sqrt(0.5), else m - 1

    const __m128 z2 = _mm_mul_ps (z, z);
    __m128 y = _mm_set1_ps (7.0376836292e-2f);
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (-1.1514610310e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (1.1676998740e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (-1.2420140846e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (1.4249322787e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (-1.6668057665e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (2.0000714765e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (-2.4999993993e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, z), _mm_set1_ps (3.3333331174e-1f));
    y = _mm_mul_ps (y, z);
    y = _mm_mul_ps (y, z2);

    y = _mm_add_ps (y, _mm_mul_ps (e, _mm_set1_ps (-2.12194440e-4f)));
    y = _mm_sub_ps (y, _mm_mul_ps (z2, _mm_set1_ps (0.5f)));
    __m128 result = _mm_add_ps (z, y);
    result = _mm_add_ps (result, _mm_mul_ps (e, _mm_set1_ps (0.693359375f)));
    return _mm_or_ps (result, invalid);
}

/** ln(10) as the log approximation computes it (0x40135D8E, slightly below the exact value), in
    all four lanes. A constant expression: it is set before any static initialiser runs, so a
    product's static table built with log10 sees it. A test checks it against log(10). */
inline constexpr Vec4 ln10 { 0x1.26bb1cp+1f, 0x1.26bb1cp+1f, 0x1.26bb1cp+1f, 0x1.26bb1cp+1f };

/** log(x) / ln10 per lane; log10(10) is exactly 1. Edge cases as for log. */
inline Vec4 log10 (Vec4 x) noexcept { return _mm_div_ps (log (x).v, ln10.v); }

/** exp(log(x) * y) per lane. The product is clamped like any exp argument, so x <= 0 gives the
    upper clamp value, about 2.41e38 (pow(0, 2) is not 0). */
inline Vec4 pow (Vec4 x, Vec4 y) noexcept { return exp (_mm_mul_ps (log (x).v, y.v)); }

/** Per-lane sine; sin(-x) = -sin(x), sin(0) = 0. Accurate for |x| up to about 8192. */
inline Vec4 sin (Vec4 x) noexcept
{
    const __m128 absX = _mm_andnot_ps (detail::signMask(), x.v);
    return detail::sineOf (x.v, detail::reduce (absX));
}

/** Per-lane cosine; the input sign is ignored, cos(0) = 1. Accurate for |x| up to about 8192. */
inline Vec4 cos (Vec4 x) noexcept
{
    const __m128 absX = _mm_andnot_ps (detail::signMask(), x.v);
    return detail::cosineOf (detail::reduce (absX));
}

/** Sine and cosine from one range reduction; the same results as sin and cos. */
inline void sinCos (Vec4 x, Vec4& sine, Vec4& cosine) noexcept
{
    const __m128 absX = _mm_andnot_ps (detail::signMask(), x.v);
    const auto reduced = detail::reduce (absX);
    sine = detail::sineOf (x.v, reduced);
    cosine = detail::cosineOf (reduced);
}

/** sine / cosine per lane from one shared reduction. No range test: odd multiples of pi/2
    divide by a value near 0. */
inline Vec4 tan (Vec4 x) noexcept
{
    Vec4 s, c;
    sinCos (x, s, c);
    return _mm_div_ps (s.v, c.v);
}

/** Per-lane decibels to linear gain: exp(dB * 0.115129255), with exp's clamp and edges. */
inline Vec4 dbToGain (Vec4 dB) noexcept { return exp (_mm_mul_ps (dB.v, _mm_set1_ps (0.115129255f))); }

} // namespace VecMath

//==================================================================================================
// Scalar decibel conversions (the C library's functions, single precision)

/** Decibels to linear gain: expf(dB * 0.115129255), where 0.115129255 = ln(10)/20.
    dbToGain(0) is 1, dbToGain(-6) is about 0.501. */
inline float dbToGain (float dB) noexcept { return std::exp (dB * 0.115129255f); }

/** Linear gain to decibels: -100 when x <= 1e-5 (0 and negatives included), else 20 log10(x).
    A NaN takes the logarithm path and gives NaN. */
inline float gainToDb (float x) noexcept { return x <= 1e-5f ? -100.0f : 20.0f * std::log10 (x); }

} // namespace harvelin::dsp
