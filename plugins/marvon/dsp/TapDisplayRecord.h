#pragma once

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
} // namespace marvon
