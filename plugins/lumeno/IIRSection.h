#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace lumeno
{
/** The framework's IIR filter (second-order section, transposed direct form II) with its
    per-sample step compiled inline: the same arithmetic, in the same order, as
    juce::IIRFilter::processSingleSampleRaw, including the snap of outputs within 1e-8 of 0 to 0,
    so the results are bit-identical. Lumeno runs ten of these steps per sample; inline they
    cost no calls and keep the independent sections side by side.
*/
class IIRSection : public juce::IIRFilter
{
public:
    /** Installs a design without the framework filter's spin lock: Lumeno's sections are only
        ever touched by the audio thread (or while it is stopped), and the trigger band-pass is
        redesigned every sample while its parameters glide. The state is kept. */
    void setDesign (const juce::IIRCoefficients& design) noexcept
    {
        coefficients = design;
        active = true;
    }

    float processSample (float in) noexcept
    {
        const float* c = coefficients.coefficients;
        float out = c[0] * in + v1;
        if (! (out < -1.0e-8f || out > 1.0e-8f))
            out = 0.0f;
        v1 = c[1] * in - c[3] * out + v2;
        v2 = c[2] * in - c[4] * out;
        return out;
    }
};
} // namespace lumeno
