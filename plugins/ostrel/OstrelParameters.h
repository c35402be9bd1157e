#pragma once

#include <array>
#include <cmath>

namespace ostrel
{
/** Ostrel's 13 host parameters, all normalised 0..1, in host order. The name is also the
    parameter's identifier; the default is the value of the default state. */
struct ParameterInfo
{
    const char* name;
    float defaultValue;
};

enum ParameterIndex
{
    envelopeLength = 0,
    delayTimeFactor,
    delayFeedback,
    delayLowCutFrequency,
    delayLowCutResonance,
    delayHighCutFrequency,
    delayHighCutResonance,
    highCutResonance,
    highCutRange,
    lowCutResonance,
    lowCutRange,
    glitchRange,
    volumeRange,
    numParameters
};

inline constexpr std::array<ParameterInfo, numParameters> parameterTable { {
    { "Envelope length", 0.428571f },
    { "Delay time factor", 0.25f },
    { "Delay feedback", 0.350667f },
    { "Delay lowcut frequency", 0.323f },
    { "Delay lowcut resonance", 0.265333f },
    { "Delay highcut frequency", 0.707667f },
    { "Delay highcut resonance", 0.21f },
    { "Highcut resonance", 0.0f },
    { "Highcut range", 0.502667f },
    { "Lowcut resonance", 0.0f },
    { "Lowcut range", 0.509333f },
    { "Glitch range", 0.489667f },
    { "Volume range", 1.0f },
} };

/** The mappings from a normalised value v to the engine's units. */
namespace mapping
{
    /** Beats per envelope cycle, 1 to 8. The editor's eight choices are v = i / 7, which single
        precision cannot hold exactly; a result within 1e-5 of a whole beat is that beat, so those
        cycles span whole beats and stay on the bar. */
    inline double cycleBeats (float v) noexcept
    {
        const double beats = 7.0 * static_cast<double> (v) + 1.0;
        const double whole = std::round (beats);
        return std::abs (beats - whole) < 1.0e-5 ? whole : beats;
    }

    /** Delay time in beats: eight steps from a quarter beat to two beats. */
    inline float delayBeats (float v) noexcept
    {
        const int k = static_cast<int> (8.0f * (v < 0.999f ? v : 0.999f));
        return (0.125f * static_cast<float> (k) + 0.125f) * 2.0f;
    }

    inline float delayFeedback (float v) noexcept { return 0.98f * (v < 0.999f ? v : 0.999f); }
    /** Hz, 20 to 10020: both loop filters of the delay. */
    inline float delayFilterFrequency (float v) noexcept { return 10000.0f * v * v + 20.0f; }
    inline float delayFilterQ (float v) noexcept { return 3.0f * v + 0.3f; }
    /** Q of the envelope high-cut and low-cut filters, 0.5 to 6.5. */
    inline float envelopeFilterQ (float v) noexcept { return 6.0f * v + 0.5f; }
    /** Hz, 50 to 20000: the lowest cutoff the high-cut envelope reaches. */
    inline float highCutMinimum (float v) noexcept { return 19950.0f * (1.0f - v) * (1.0f - v) + 50.0f; }
    /** Hz, 20 to 10020: how far above 40 Hz the low-cut envelope reaches. */
    inline float lowCutMaximum (float v) noexcept { return 10000.0f * v * v + 20.0f; }
} // namespace mapping
} // namespace ostrel
