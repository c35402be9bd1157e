#pragma once

#include <dsp/Vec4.h>
#include <dsp/VecMath.h>
#include <dsp/WhiteNoise.h>

namespace quillon
{
/** Tape hiss on four lanes: white noise from the process-wide generator, cross-faded with the
    same noise through a refined pink (-3 dB per octave) filter of seven one-pole states. */
struct PinkNoiseGenerator
{
    using Vec4 = harvelin::dsp::Vec4;

    /** pinkAmount 0 gives white noise, 1 pink, values between a cross-fade. With one channel one
        white value fills all lanes; with two, two draws: the second in lanes 0 and 2, the first
        in lanes 1 and 3. */
    Vec4 next (float pinkAmount, int numChannels) noexcept
    {
        namespace VecMath = harvelin::dsp::VecMath;

        Vec4 w;
        if (numChannels < 2)
        {
            w = VecMath::broadcast (harvelin::dsp::nextWhiteNoise());
        }
        else
        {
            const float first = harvelin::dsp::nextWhiteNoise();
            const float second = harvelin::dsp::nextWhiteNoise();
            w = VecMath::make (second, first, second, first);
        }

        b0 = 0.99886f * b0 + 0.0555179f * w;
        b1 = 0.99332f * b1 + 0.0750759f * w;
        b2 = 0.969f * b2 + 0.153852f * w;
        b3 = 0.8665f * b3 + 0.3104856f * w;
        b4 = 0.55f * b4 + 0.5329522f * w;
        b5 = -0.7616f * b5 - 0.016898f * w;
        const Vec4 pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362f * w;
        b6 = 0.115926f * w;

        return 0.1707f * pink * pinkAmount + (1.0f - pinkAmount) * w;
    }

    void reset() noexcept { b0 = b1 = b2 = b3 = b4 = b5 = b6 = Vec4(); }

    Vec4 b0, b1, b2, b3, b4, b5, b6;
};
} // namespace quillon
