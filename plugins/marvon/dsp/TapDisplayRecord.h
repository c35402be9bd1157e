#pragma once

#include "dsp/SampleCount.h"

#include <array>

namespace marvon
{
/** What the editor's tap map shows of one tap, in parameter order. Times are read back from the
    delay lines, so they are whole samples over the engine's sample rate. */
struct TapDisplayRecord
{
    float pan;             // -1 left .. +1 right
    float highCutGain;     // gain of the high band into the tap
    float feedback;        // feedback factor of the tap's delay line
    float predelaySeconds; // (pre-delay line length - 100) / sample rate
    float delaySeconds;    // feedback line length / sample rate
    float active;          // the tap runs at 0.5 or more
    float predelayGain;    // input gain of the tap
};

static_assert (sizeof (TapDisplayRecord) == 7 * sizeof (float), "seven floats, in parameter order");

/** The record an engine at sampleRate holds for a tap whose seven fields were set to these
    values (in their units, parameter order): the times quantised by the lines' own rules. Lets
    the editor draw what the engine plays without reading the engine. */
inline TapDisplayRecord tapDisplayRecordFor (const std::array<float, 7>& values, float sampleRate) noexcept
{
    return { values[0],
             values[1],
             values[2],
             predelaySecondsOf (predelayLengthFor (values[3], sampleRate), sampleRate),
             delaySecondsOf (feedbackLengthFor (values[4], sampleRate), sampleRate),
             values[5],
             values[6] };
}
} // namespace marvon
