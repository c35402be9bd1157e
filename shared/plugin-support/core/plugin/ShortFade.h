#pragma once

// The family's click-free moves: a value a host may move at any block boundary reaches the sound
// over a few milliseconds instead of in one sample, where the sound would show the step as a
// click. ShortFade moves between off (0) and on (1) along a smooth curve, for switches and
// crossfades; ShortRamp moves a gain or mix value linearly to each new target.
//
// Both are told whether the sound is already running: a value set before the first block after
// construction or a reset (a state restore, a program, prepareToPlay) takes effect at once, so
// that a render that sets its values only at the start starts exactly at them.
//
// Free of the framework, for processors and engines alike. Namespace: harvelin::plugin.

#include <algorithm>

namespace harvelin::plugin
{
/** The length of a click-free move, seconds: long enough that a move of a gain, a mix or a switch
    across its whole range stays inaudible as a click, short enough to follow automation. */
inline constexpr double shortFadeSeconds = 0.005;

/** shortFadeSeconds at a rate, in samples (at least 1). */
inline int shortFadeSamples (double sampleRate) noexcept
{
    return std::max (1, static_cast<int> (sampleRate * shortFadeSeconds));
}

/** A fade between off (0) and on (1) over a fixed number of samples, along the smoothstep curve
    3s^2 - 2s^3 of its progress s: its slope starts and ends at 0, so the fade has no corner, which
    a bass note under a linear fade of a few milliseconds would let through as a click. A new
    direction in the middle of a fade turns back from where the fade is, at the same speed. */
class ShortFade
{
public:
    /** The fade's length in samples; a fade in progress keeps its progress. */
    void setLength (int samples) noexcept
    {
        const float position = progress();
        length = std::max (1, samples);
        steps = static_cast<int> (position * static_cast<float> (length) + 0.5f);
    }

    /** Aims at on or off: fades there while the sound runs, jumps there otherwise. */
    void setOn (bool on, bool running) noexcept
    {
        target = on;
        if (! running)
            steps = on ? length : 0;
    }

    bool isOn() const noexcept { return target; }
    bool isMoving() const noexcept { return steps != (target ? length : 0); }
    /** At rest at off. */
    bool isOff() const noexcept { return ! target && steps == 0; }
    /** At rest at on. */
    bool isFullyOn() const noexcept { return target && steps == length; }

    /** The current position, 0 to 1 (exactly 0 and 1 at the ends). */
    float value() const noexcept
    {
        const float s = progress();
        return s * s * (3.0f - 2.0f * s);
    }

    /** Advances one sample and returns the new position. */
    float next() noexcept
    {
        if (target && steps < length)
            ++steps;
        else if (! target && steps > 0)
            --steps;
        return value();
    }

private:
    float progress() const noexcept { return static_cast<float> (steps) / static_cast<float> (length); }

    int length = 1;
    int steps = 0;
    bool target = false;
};

/** An engine's interleaved stereo output (frames) into the channels that hold the dry input
    (right may be null), as far as the host's bypass lets the dry input through: all of the engine
    where dryHeard is false (the bypass was off for the whole block) or the fade has ended off, a
    mix sample by sample while the fade moves, and the dry input where it is fully on. */
inline void writeUnderBypass (const float* frames, float* left, float* right, int count, ShortFade& bypassHeard,
                              bool dryHeard) noexcept
{
    if (! dryHeard || bypassHeard.isOff())
    {
        for (int i = 0; i < count; ++i)
            left[i] = frames[2 * i];
        if (right != nullptr)
            for (int i = 0; i < count; ++i)
                right[i] = frames[2 * i + 1];
    }
    else if (bypassHeard.isMoving())
    {
        for (int i = 0; i < count; ++i)
        {
            const float heard = bypassHeard.next();
            left[i] = frames[2 * i] * (1.0f - heard) + left[i] * heard;
            if (right != nullptr)
                right[i] = frames[2 * i + 1] * (1.0f - heard) + right[i] * heard;
        }
    }
}

/** A value that moves linearly to each new target over a fixed number of samples. */
class ShortRamp
{
public:
    void setLength (int samples) noexcept { length = std::max (1, samples); }

    /** Aims at a new value: ramps there while the sound runs, jumps there otherwise. The same
        target again leaves a ramp in progress alone. */
    void setTarget (float newTarget, bool running) noexcept
    {
        if (! running)
        {
            current = target = newTarget;
            stepsLeft = 0;
            return;
        }
        if (newTarget == target)
            return;
        target = newTarget;
        stepsLeft = length;
        step = (target - current) / static_cast<float> (length);
    }

    bool isMoving() const noexcept { return stepsLeft > 0; }
    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }

    /** Advances one sample and returns the new value; lands exactly on the target. */
    float next() noexcept
    {
        if (stepsLeft > 0)
            current = --stepsLeft == 0 ? target : current + step;
        return current;
    }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int length = 1, stepsLeft = 0;
};
} // namespace harvelin::plugin
