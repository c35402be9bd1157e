#pragma once

#include <dsp/LinearRamp.h>
#include <dsp/Vec4.h>

#include <cstdint>

namespace sarvo
{
/** A linear ramp kept in double precision, for the crusher's levels, which span 6.3 to 2^23 and
    whose small steps a float ramp would lose. Same rules as harvelin::dsp::LinearRamp. */
struct DoubleRamp
{
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    std::int32_t stepsLeft = 0;
    std::int32_t length = 256;

    void setValue (double v) noexcept
    {
        current = target = v;
        step = 0.0;
        stepsLeft = 0;
    }

    void snap() noexcept
    {
        current = target;
        stepsLeft = 0;
    }

    double getNextValue() noexcept
    {
        if (stepsLeft > 0)
        {
            current += step;
            --stepsLeft;
            return current;
        }
        return target;
    }

    bool isMoving() const noexcept { return stepsLeft > 0; }
};

/** Sarvo's bit crusher: a power-law shaper followed by quantisation to L levels per unit of
    amplitude, rounding up (the ceiling: values move to the next level above).

    Per frame, lanes 0 and 1 (left, right):
        y = sign(x) * |x|^e,   out = ceil (y * L) / L,
    with the exponent e (1 - 0.6 * saturation, 0.4..1) and the levels L both ramped. With fewer
    than 22000 levels, magnitudes below 1e-6 are gated to 0 first, so that a fading tail does not
    sit forever on the lowest level. Lanes 2 and 3 of the result are 0.

    Audio thread only; no allocation.
*/
class BitCrusher
{
public:
    /** At rest at depth 1 (2^23 + 1.5 levels) and exponent 1. */
    BitCrusher() noexcept;

    /** The levels for a depth 0..1 (the square of the Bit Depth knob):
        a = d^2, b = float (a * 0.55 + 0.45), L = b^18 * 2^23 + 1.5.
        Depth 1 gives 2^23 + 1.5, depth 0 about 6.30. */
    static double levelsForDepth (float depth) noexcept;

    /** Heads for the levels of depth over n samples (at once when n <= 0). */
    void setDepth (float depth, int n) noexcept;

    /** Heads for the exponent over n samples. */
    void setExponent (float newExponent, int n) noexcept { exponent.setTarget (newExponent, n); }

    /** Both ramps jump to their targets. */
    void snap() noexcept;

    /** One frame. */
    harvelin::dsp::Vec4 process (harvelin::dsp::Vec4 x) noexcept;

    double getLevelsTarget() const noexcept { return levels.target; }
    float getExponentTarget() const noexcept { return exponent.target; }

private:
    DoubleRamp levels;
    harvelin::dsp::LinearRamp exponent;
};
} // namespace sarvo
