#pragma once

#include "dsp/IIRSection.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace lumeno
{
/** The thump: a free-running cosine whose pitch glides up to the base frequency over the rise
    length while the oscillator envelope rises, and down to the drop frequency over the fall
    length as soon as it falls; cleaned below by two second-order high-pass sections in series
    (fourth-order low cut).

    The engine writes the base frequency, the pitch drop, the drop frequency and the two glide
    lengths directly every sample. The phase is set to 0 only by prepare, never by a hit. The
    current frequency is published to an atomic once per block, because the editor's
    oscilloscope reads it. Audio thread only otherwise.
*/
class ThumpOscillator
{
public:
    static constexpr float twoPi = 6.2831855f;

    /** Stores the rate; the current frequency, the glide value and its target become
        baseFrequencyHz; phase 0; lengths in samples stored; the low cut redesigned at the new
        rate. */
    void prepare (double sampleRate, float baseFrequencyHz, int riseLengthSamples, int fallLengthSamples) noexcept;

    /** Redesigns the low cut when hz moves by more than the single-precision epsilon. */
    void setLowCut (float hz) noexcept
    {
        if (std::abs (hz - lowCutHz) > std::numeric_limits<float>::epsilon())
            changeLowCut (hz);
    }

    /** One sample: amplitude times the cosine, through the low cut. releasing selects the drop
        frequency as the glide target, else the base frequency; a new target restarts the glide
        from the glide value, over the rise length when it is higher, else the fall length. */
    float process (float amplitude, bool releasing) noexcept
    {
        return lowCut2.processSample (lowCut1.processSample (processUnfiltered (amplitude, releasing)));
    }

    /** process without the low cut: amplitude times the cosine. A run of these followed by
        filter over their results gives exactly the samples of a run of process calls. */
    float processUnfiltered (float amplitude, bool releasing) noexcept
    {
        const float target = releasing ? dropFrequency : baseFrequency;
        if (target != glideTarget)
            startGlide (target);

        float f;
        if (glideCountdown > 0)
        {
            --glideCountdown;
            glideValue += glideStep;
            f = glideValue;
        }
        else
        {
            f = glideTarget;
        }

        if (f != frequency)
            setFrequency (f);

        // The cosine of this sample's phase; the phase moves on first, so that nothing of it is
        // kept across the call.
        const float samplePhase = phase;
        phase += phaseIncrement;
        if (phase >= twoPi)
            phase -= twoPi;
        // One subtraction suffices for any frequency below the rate; anything else restarts the
        // phase.
        if (! (phase >= 0.0f && phase < twoPi))
            phase = 0.0f;

        return std::cos (samplePhase) * amplitude;
    }

    /** n samples of processUnfiltered through the low cut, in place. */
    void filter (float* samples, int n) noexcept { processCascade (lowCut1, lowCut2, samples, samples, n); }

    /** What one sample of process takes. */
    struct Drive
    {
        float amplitude;
        bool releasing;
    };

    /** n samples of process into out, with the amplitude and the releasing flag of sample j from
        drive (j), asked for in order. The low cut's sections run as in filter, and the cosine and
        drive (j) overlap with their steps. */
    template <typename DriveOfSample>
    void process (float* out, int n, DriveOfSample&& drive) noexcept
    {
        processCascade (
            lowCut1, lowCut2, n,
            [&] (int j)
            {
                const Drive d = drive (j);
                return processUnfiltered (d.amplitude, d.releasing);
            },
            [out] (int j, float y) { out[j] = y; });
    }

    /** Makes the frequency of the last process call visible to getCurrentFrequency; the
        engine calls it at the end of every block. */
    void publishCurrentFrequency() noexcept { currentFrequency.store (frequency, std::memory_order_relaxed); }

    /** The frequency the phase increment was computed for at the last publish, Hz (any thread). */
    float getCurrentFrequency() const noexcept { return currentFrequency.load (std::memory_order_relaxed); }
    /** The frequency the phase increment was last computed for, Hz (audio thread). */
    float getFrequency() const noexcept { return frequency; }
    float getPhase() const noexcept { return phase; }
    float getLowCut() const noexcept { return lowCutHz; }
    int getGlideCountdown() const noexcept { return glideCountdown; }

    // Written by the engine every sample.
    float baseFrequency = 90.0f;  // Hz
    float pitchDrop = 0.0f;       // 0..1
    float dropFrequency = 90.0f;  // Hz: (1 - pitch drop) (base - 15) + 15
    int riseLength = 0;           // samples: half the oscillator envelope's attack time
    int fallLength = 0;           // samples: the oscillator envelope's release time

private:
    void setFrequency (float hz) noexcept
    {
        frequency = hz;
        phaseIncrement = sampleRateFloat > 0.0f ? hz * twoPi / sampleRateFloat : 0.0f;
    }

    void startGlide (float target) noexcept;
    void changeLowCut (float hz) noexcept;

    float frequency = 1.0f;       // Hz: the one the phase increment was computed for
    std::atomic<float> currentFrequency { 1.0f };
    float phase = 0.0f;           // radians, 0 up to 2 pi
    float sampleRateFloat = 0.0f;
    float phaseIncrement = 0.0f;  // radians per sample
    float glideValue = 0.0f;      // Hz
    float glideTarget = 0.0f;     // Hz
    float glideStep = 0.0f;       // Hz per sample
    int glideCountdown = 0;       // samples
    IIRSection lowCut1, lowCut2;
    float lowCutHz = 20.0f;
    double sampleRate = 0.0;
};
} // namespace lumeno
