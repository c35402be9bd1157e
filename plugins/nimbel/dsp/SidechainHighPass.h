#pragma once

#include <dsp/VecMath.h>

#include <emmintrin.h>

namespace nimbel
{

/** Second-order Butterworth high-pass on four lanes, in direct form I, that keeps low-frequency
    rumble out of a band group's level detector (it never touches the audio path).

    Coefficients and states are held in double precision (two SSE2 pairs per quantity): at the
    bottom of the HPF range the poles lie within 1e-4 of z = 1, where single-precision
    coefficients round onto or outside the unit circle and the detector runs away within
    seconds. Designs below minimumHertz use minimumHertz, so that even double-precision
    coefficients stay clear of the unit circle. Input and output are single precision. */
class SidechainHighPass
{
public:
    using Vec4 = harvelin::dsp::Vec4;

    /** Lowest design frequency in Hz (HPF 0 switches the filter off instead). */
    static constexpr float minimumHertz = 0.01f;

    /** Designs the high-pass at `hertz` for `sampleRate`; the filter state is kept. */
    void design (Vec4 sampleRate, float hertz) noexcept
    {
        using namespace harvelin::dsp;
        const float designHertz = hertz > minimumHertz ? hertz : minimumHertz;
        frequency = VecMath::broadcast (hertz);
        const Vec4 h = VecMath::tan (3.1415927f * VecMath::broadcast (designHertz) / sampleRate);

        const Pair hh = widen (h);
        const auto designPair = [] (__m128d k, __m128d& c0, __m128d& c1, __m128d& c2, __m128d& d1, __m128d& d2)
        {
            const __m128d one = _mm_set1_pd (1.0), two = _mm_set1_pd (2.0);
            const __m128d k2 = _mm_mul_pd (k, k);
            const __m128d sqrt2k = _mm_mul_pd (_mm_set1_pd (1.4142135623730951), k);
            const __m128d m = _mm_add_pd (_mm_add_pd (one, sqrt2k), k2);
            c0 = _mm_div_pd (one, m);
            c1 = _mm_div_pd (_mm_sub_pd (_mm_setzero_pd(), two), m);
            c2 = c0;
            d1 = _mm_div_pd (_mm_mul_pd (_mm_set1_pd (-2.0), _mm_sub_pd (k2, one)), m);
            d2 = _mm_div_pd (_mm_sub_pd (_mm_setzero_pd(), _mm_add_pd (_mm_sub_pd (one, sqrt2k), k2)), m);
        };
        designPair (hh.low, b0.low, b1.low, b2.low, f1.low, f2.low);
        designPair (hh.high, b0.high, b1.high, b2.high, f1.high, f2.high);
    }

    Vec4 process (Vec4 x) noexcept
    {
        const Pair in = widen (x);
        const auto step = [] (__m128d input, __m128d c0, __m128d c1, __m128d c2, __m128d d1, __m128d d2,
                              __m128d& px1, __m128d& px2, __m128d& py1, __m128d& py2)
        {
            __m128d y = _mm_mul_pd (c0, input);
            y = _mm_add_pd (y, _mm_mul_pd (c1, px1));
            y = _mm_add_pd (y, _mm_mul_pd (c2, px2));
            y = _mm_add_pd (y, _mm_mul_pd (d1, py1));
            y = _mm_add_pd (y, _mm_mul_pd (d2, py2));
            px2 = px1;
            px1 = input;
            py2 = py1;
            py1 = y;
            return y;
        };
        const __m128d low = step (in.low, b0.low, b1.low, b2.low, f1.low, f2.low, x1.low, x2.low, y1.low, y2.low);
        const __m128d high = step (in.high, b0.high, b1.high, b2.high, f1.high, f2.high, x1.high, x2.high, y1.high, y2.high);
        return _mm_movelh_ps (_mm_cvtpd_ps (low), _mm_cvtpd_ps (high));
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = Pair {}; }

private:
    /** Four lanes in double precision: lanes 0, 1 in `low`, lanes 2, 3 in `high`. */
    struct Pair
    {
        __m128d low = _mm_setzero_pd(), high = _mm_setzero_pd();
    };

    static Pair widen (Vec4 x) noexcept { return { _mm_cvtps_pd (x.v), _mm_cvtps_pd (_mm_movehl_ps (x.v, x.v)) }; }

    Vec4 frequency;              // Hz as set (the design uses at least minimumHertz)
    Pair b0, b1, b2, f1, f2;     // f1, f2: feedback coefficients with the sign that is added
    Pair y1, y2, x1, x2;
};

} // namespace nimbel
