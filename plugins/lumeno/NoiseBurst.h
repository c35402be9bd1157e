#pragma once

#include "IIRSection.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace lumeno
{
/** The noise burst: stereo white noise whose width cross-fades between identical channels
    (width 0) and independent channels (width 1), through a second-order low-pass (high cut) and
    then a second-order high-pass (low cut) per channel.

    The generator is the framework's 48-bit linear congruential one, seeded randomly, so the
    noise differs between instances and sessions; tests seed it. The last gain is atomic because
    the editor's oscilloscope reads it. Audio thread only otherwise.
*/
class NoiseBurst
{
public:
    /** Redesigns both cuts for their stored frequencies when the rate differs from the stored one. */
    void prepare (double sampleRate) noexcept;

    /** Each redesigns its two sections when hz moves by more than the single-precision epsilon. */
    void setLowCut (float hz) noexcept
    {
        if (std::abs (hz - lowCutHz) > std::numeric_limits<float>::epsilon())
            changeLowCut (hz);
    }

    void setHighCut (float hz) noexcept
    {
        if (std::abs (hz - highCutHz) > std::numeric_limits<float>::epsilon())
            changeHighCut (hz);
    }

    /** One left (out[0]) and one right (out[1]) sample at the given linear gain and width 0..1. */
    void process (float out[2], float gain, float width) noexcept;

    /** The gain of the last process call (any thread). */
    float getLastGain() const noexcept { return lastGain.load (std::memory_order_relaxed); }
    float getLowCut() const noexcept { return lowCutHz; }
    float getHighCut() const noexcept { return highCutHz; }

    /** Restarts the generator from a fixed seed (tests). */
    void setSeed (juce::int64 seed) noexcept { random.setSeed (seed); }

private:
    void changeLowCut (float hz) noexcept;
    void changeHighCut (float hz) noexcept;
    void designLowCut() noexcept;
    void designHighCut() noexcept;

    juce::Random random;
    IIRSection lowCutLeft, lowCutRight;
    IIRSection highCutLeft, highCutRight;
    double sampleRate = 0.0;
    float lowCutHz = 20.0f;
    float highCutHz = 20000.0f;
    std::atomic<float> lastGain { 0.0f };
};
} // namespace lumeno
