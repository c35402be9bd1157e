#pragma once

// The linear per-sample smoother of parameter values.
//
// Namespace: harvelin::dsp.

#include <cstdint>

namespace harvelin::dsp
{

/** Moves a value linearly to a target over a given number of samples.

    Per block an engine calls setTarget (value, samples in the block) and then getNextValue once
    per sample, so a new target is reached exactly at the block's last sample. Setting the same
    target again leaves a moving ramp on its old step and count, and a resting ramp at rest. Once
    the count runs out getNextValue returns `target` itself, so rounding in `current` never shows
    after the end of a ramp. Values are in whatever unit the user ramps (dB, Hz, gain...).

    Plain value type: no allocation, touched by one thread at a time (the audio thread, or the
    message thread while audio is stopped).
*/
struct LinearRamp
{
    float current = 0.0f;       // value most recently handed out
    float target = 0.0f;        // value the ramp is heading for
    float step = 0.0f;          // increment per sample
    std::int32_t stepsLeft = 0; // samples until target is reached; 0 at rest
    std::int32_t length = 256;  // ramp length in samples last set

    /** At rest at 0, as after setValue (0). */
    LinearRamp() noexcept = default;

    /** At rest at v, as after setValue (v). */
    explicit LinearRamp (float v) noexcept { setValue (v); }

    /** Heads for newTarget in n samples. If newTarget equals the current target (NaN never
        does) the ramp carries on unchanged. A length n <= 0 jumps: current and target both
        become newTarget at once. */
    void setTarget (float newTarget, int n) noexcept
    {
        length = n;

        if (n <= 0)
        {
            current = target = newTarget;
            step = 0.0f;
            stepsLeft = 0;
            return;
        }

        if (newTarget != target)
        {
            target = newTarget;
            stepsLeft = n;
            step = (newTarget - current) / static_cast<float> (n);
        }
    }

    /** The next sample's value: current advanced by one step while the ramp moves, else target. */
    float getNextValue() noexcept
    {
        if (stepsLeft > 0)
        {
            current += step;
            --stepsLeft;
            return current;
        }
        return target;
    }

    /** Puts the ramp at rest at v (length 256). */
    void setValue (float v) noexcept
    {
        current = target = v;
        step = 0.0f;
        stepsLeft = 0;
        length = 256;
    }

    /** Ends the ramp at its target now. */
    void snap() noexcept
    {
        current = target;
        stepsLeft = 0;
    }

    bool isMoving() const noexcept { return stepsLeft > 0; }
};

} // namespace harvelin::dsp
