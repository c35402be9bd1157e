#pragma once

#include "dsp/IIRSection.h"

namespace lumeno
{
/** The quality factor of a band-pass whose bandwidth is `cents` / 1200 octaves:
    r = 2^(cents / 1200), Q = sqrt (r) / (r - 1), in double precision. 100 cents give about 17.3,
    12000 cents about 0.031. */
float bandPassQFromCents (float cents) noexcept;

/** The trigger detector's band-pass: two identical second-order band-pass sections of the
    framework's IIR filter in series (fourth order), centred on Trig Frequency with the bandwidth
    of Trig Width.

    The design follows the smoothed parameters sample by sample. A design depends only on the
    rate, the frequency and the width, so it is recomputed only when one of them differs from the
    last design: the coefficients in use are always those of the current values. A redesign keeps
    the filters' state. Audio thread only.
*/
class TriggerBandPass
{
public:
    /** Designs both sections for (rate in Hz, centre in Hz, width in cents); nothing is done when
        the three equal the last design's. */
    void design (double sampleRate, float frequencyHz, float widthCents) noexcept
    {
        if (! designed || sampleRate != designedRate || frequencyHz != designedFrequency || widthCents != designedWidth)
            redesign (sampleRate, frequencyHz, widthCents);
    }

    /** One sample through the second section, then the first. */
    float process (float x) noexcept { return first.processSample (second.processSample (x)); }

    /** n samples of process with the current design: x = input (j) for j in order, output (j, b)
        takes each result in order, and what they do overlaps with the filter steps (see
        processCascade). */
    template <typename Input, typename Output>
    void process (int n, Input&& input, Output&& output) noexcept
    {
        processCascade (second, first, n, input, output);
    }

    juce::IIRCoefficients getCoefficients() const noexcept { return first.getCoefficients(); }

private:
    void redesign (double sampleRate, float frequencyHz, float widthCents) noexcept;

    IIRSection first, second;
    double designedRate = 0.0;
    float designedFrequency = 0.0f;
    float designedWidth = 0.0f;
    float q = 1.0f; // of designedWidth
    bool designed = false;
};
} // namespace lumeno
