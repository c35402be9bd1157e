#pragma once

#include <dsp/VecMath.h>

namespace nimbel
{

/** Second-order Butterworth high-pass on four lanes, in direct form I, that keeps low-frequency
    rumble out of a band group's level detector (it never touches the audio path). */
class SidechainHighPass
{
public:
    using Vec4 = harvelin::dsp::Vec4;

    /** Designs the high-pass at `hertz` for `sampleRate`; the filter state is kept. */
    void design (Vec4 sampleRate, float hertz) noexcept
    {
        using namespace harvelin::dsp;
        frequency = VecMath::broadcast (hertz);
        const Vec4 h = VecMath::tan (3.1415927f * frequency / sampleRate);
        const Vec4 h2 = h * h;
        const Vec4 sqrt2h = 1.41421356f * h;
        const Vec4 m = 1.0f + sqrt2h + h2;
        b0 = 1.0f / m;
        b1 = -2.0f / m;
        b2 = 1.0f / m;
        f1 = -2.0f * (h2 - 1.0f) / m;
        f2 = -(1.0f - sqrt2h + h2) / m;
    }

    Vec4 process (Vec4 x) noexcept
    {
        const Vec4 y = b0 * x + b1 * x1 + b2 * x2 + f1 * y1 + f2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = Vec4(); }

private:
    Vec4 frequency, b0, b1, b2, f1, f2; // f1, f2: feedback coefficients with the sign that is added
    Vec4 y1, y2, x1, x2;
};

} // namespace nimbel
