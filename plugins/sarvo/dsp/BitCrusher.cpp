#include "dsp/BitCrusher.h"

#include <dsp/VecMath.h>

#include <cmath>

namespace sarvo
{
using harvelin::dsp::Vec4;
namespace VecMath = harvelin::dsp::VecMath;

namespace
{
/** ceil per lane with SSE2 only: truncate toward zero, then add 1 where that went down. The
    result takes the sign of the input, as std::ceil does, so values in (-1, 0) give negative
    zero. Lanes of magnitude 2^23 or more are already whole numbers and pass unchanged (the
    truncating conversion would overflow on them). */
inline Vec4 ceilLanes (Vec4 v) noexcept
{
    const __m128 truncated = _mm_cvtepi32_ps (_mm_cvttps_epi32 (v.v));
    const __m128 wentDown = _mm_cmplt_ps (truncated, v.v);
    const __m128 sign = _mm_and_ps (v.v, _mm_set1_ps (-0.0f));
    const __m128 up = _mm_or_ps (_mm_add_ps (truncated, _mm_and_ps (wentDown, _mm_set1_ps (1.0f))), sign);
    const __m128 isWhole = _mm_cmpge_ps (VecMath::abs (v).v, _mm_set1_ps (8388608.0f));
    return _mm_or_ps (_mm_and_ps (isWhole, v.v), _mm_andnot_ps (isWhole, up));
}

/** Lanes 0 and 1 set, lanes 2 and 3 clear. */
inline __m128 stereoLanes() noexcept
{
    return _mm_castsi128_ps (_mm_set_epi32 (0, 0, -1, -1));
}
} // namespace

BitCrusher::BitCrusher() noexcept
    : exponent (1.0f)
{
    levels.setValue (levelsForDepth (1.0f));
}

double BitCrusher::levelsForDepth (float depth) noexcept
{
    const float a = depth * depth;
    const float b = static_cast<float> (static_cast<double> (a) * 0.55 + 0.45);
    return std::pow (static_cast<double> (b), 18.0) * 8388608.0 + 1.5;
}

void BitCrusher::setDepth (float depth, int n) noexcept
{
    const double target = levelsForDepth (depth);
    levels.length = n;

    if (n <= 0)
    {
        levels.setValue (target);
        return;
    }
    if (target != levels.target)
    {
        levels.target = target;
        levels.stepsLeft = n;
        levels.step = (target - levels.current) / n;
    }
}

void BitCrusher::snap() noexcept
{
    levels.snap();
    exponent.snap();
}

Vec4 BitCrusher::process (Vec4 x) noexcept
{
    const float e = exponent.getNextValue();
    const float L = static_cast<float> (levels.getNextValue());

    const Vec4 zero = VecMath::zero();
    const Vec4 magnitude = VecMath::abs (x);

    if (L < 22000.0f)
        VecMath::setWhereLess (x, magnitude, VecMath::broadcast (1.0e-6f), zero);

    // sign(x) * |x|^e. The exponent 1 (no saturation) is exact; otherwise the toolkit's pow on the
    // magnitude, with zero lanes kept at 0 (pow of 0 is not 0 in the approximation).
    Vec4 shaped = x;
    if (e != 1.0f)
    {
        const Vec4 absX = VecMath::abs (x);
        Vec4 powered = VecMath::pow (absX, VecMath::broadcast (e));
        VecMath::setWhereLessOrEqual (powered, absX, zero, zero);
        const __m128 sign = _mm_and_ps (x.v, _mm_set1_ps (-0.0f));
        shaped = _mm_or_ps (powered.v, sign);
    }

    const Vec4 quantised = ceilLanes (shaped * L) / L;
    return _mm_and_ps (quantised.v, stereoLanes());
}
} // namespace sarvo
