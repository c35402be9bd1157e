#pragma once

// Four-lane single-precision vector: the value type of the Harvelin DSP toolkit.
//
// Namespace: harvelin::dsp. Every header of the toolkit lives in shared/dsp/ and is included as
// <dsp/Name.h>; link the CMake target harvelin_dsp.

#include <cstdint>

#if ! (defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64))
 #error "The DSP toolkit needs SSE2 (the x86_64 baseline)."
#endif

#include <emmintrin.h>

namespace harvelin::dsp
{

/** Four IEEE single-precision lanes processed together in one SSE register.

    Lane 0 comes first. The lanes are independent and carry whatever the user gives them: two
    stereo signals, four crossover bands, four filter stages. Vec4 is a plain value (16 bytes,
    16-byte aligned), copied by value; the default value is all lanes 0.

    All arithmetic is lane by lane in IEEE single precision; a float operand is broadcast to all
    four lanes first. Nothing here is fused: a * b + c is a product, then a sum.
*/
struct Vec4
{
    __m128 v;

    /** All lanes 0. */
    Vec4() noexcept : v (_mm_setzero_ps()) {}

    /** Wraps a raw SSE register. */
    constexpr Vec4 (__m128 raw) noexcept : v (raw) {}

    /** Lanes in argument order (l0 first). Usable in constant expressions, so a Vec4 constant
        made this way is set before any static initialiser runs. */
    constexpr Vec4 (float l0, float l1, float l2, float l3) noexcept : v { l0, l1, l2, l3 } {}

    /** One lane, 0..3. */
    float get (int lane) const noexcept { return v[lane & 3]; }

    /** Replaces one lane, 0..3; the other lanes keep their values. */
    void set (int lane, float value) noexcept { v[lane & 3] = value; }

    /** Lane 0. */
    float first() const noexcept { return _mm_cvtss_f32 (v); }

    Vec4& operator+= (Vec4 b) noexcept { v = _mm_add_ps (v, b.v); return *this; }
    Vec4& operator-= (Vec4 b) noexcept { v = _mm_sub_ps (v, b.v); return *this; }
    Vec4& operator*= (Vec4 b) noexcept { v = _mm_mul_ps (v, b.v); return *this; }
    Vec4& operator/= (Vec4 b) noexcept { v = _mm_div_ps (v, b.v); return *this; }
    Vec4& operator*= (float s) noexcept { v = _mm_mul_ps (v, _mm_set1_ps (s)); return *this; }
};

inline Vec4 operator+ (Vec4 a, Vec4 b) noexcept { return _mm_add_ps (a.v, b.v); }
inline Vec4 operator- (Vec4 a, Vec4 b) noexcept { return _mm_sub_ps (a.v, b.v); }
inline Vec4 operator* (Vec4 a, Vec4 b) noexcept { return _mm_mul_ps (a.v, b.v); }
inline Vec4 operator/ (Vec4 a, Vec4 b) noexcept { return _mm_div_ps (a.v, b.v); }

inline Vec4 operator+ (Vec4 a, float s) noexcept { return _mm_add_ps (a.v, _mm_set1_ps (s)); }
inline Vec4 operator+ (float s, Vec4 a) noexcept { return _mm_add_ps (_mm_set1_ps (s), a.v); }
inline Vec4 operator- (Vec4 a, float s) noexcept { return _mm_sub_ps (a.v, _mm_set1_ps (s)); }
inline Vec4 operator- (float s, Vec4 a) noexcept { return _mm_sub_ps (_mm_set1_ps (s), a.v); }
inline Vec4 operator* (Vec4 a, float s) noexcept { return _mm_mul_ps (a.v, _mm_set1_ps (s)); }
inline Vec4 operator* (float s, Vec4 a) noexcept { return _mm_mul_ps (_mm_set1_ps (s), a.v); }
inline Vec4 operator/ (Vec4 a, float s) noexcept { return _mm_div_ps (a.v, _mm_set1_ps (s)); }
inline Vec4 operator/ (float s, Vec4 a) noexcept { return _mm_div_ps (_mm_set1_ps (s), a.v); }

/** 0 - a in every lane (so -(+0) is +0). */
inline Vec4 operator- (Vec4 a) noexcept { return _mm_sub_ps (_mm_setzero_ps(), a.v); }

} // namespace harvelin::dsp
