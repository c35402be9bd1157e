#pragma once

namespace nimbel
{
/** A value that moves linearly to a target in a given number of timer ticks (or paints), for
    the editor's fades and pulses.

    advance moves one step; the last step lands exactly on the target, so a fade to 1 ends at 1
    and not a rounding error below it. Setting the target it already heads for leaves the ramp as
    it is. Plain value type, message thread only. */
struct TickRamp
{
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    int remaining = 0; // steps until the target is reached; 0 at rest

    /** At rest at v. */
    void jumpTo (double v) noexcept
    {
        current = target = v;
        step = 0.0;
        remaining = 0;
    }

    /** Heads for newTarget from the current value in `steps` steps (at once for steps <= 0);
        nothing changes when newTarget is already the target. */
    void setTarget (double newTarget, int steps) noexcept
    {
        if (newTarget != target)
            startRamp (newTarget, steps);
    }

    /** Heads for newTarget from the current value in `steps` steps (at once for steps <= 0),
        starting over even when it is the target already. */
    void startRamp (double newTarget, int steps) noexcept
    {
        target = newTarget;
        remaining = steps > 0 ? steps : 0;
        step = remaining > 0 ? (target - current) / remaining : 0.0;

        if (remaining == 0)
            current = target;
    }

    /** One step; returns the new value (the target itself once the ramp has run out). */
    double advance() noexcept
    {
        if (remaining > 0 && --remaining > 0)
            current += step;
        else
            current = target;

        return current;
    }

    bool isFinished() const noexcept { return remaining == 0; }
};
} // namespace nimbel
