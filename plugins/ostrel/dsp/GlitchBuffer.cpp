/*
 * Allocates the zeroed stereo ring and ignores unusable sample rates, since process() multiplies
 * its delay by the rate.
 */
#include "dsp/GlitchBuffer.h"

#include <cmath>

namespace ostrel
{
GlitchBuffer::GlitchBuffer()
    : frames (static_cast<size_t> (capacity) * 2, true)
{
}

void GlitchBuffer::setSampleRate (float newSampleRate) noexcept
{
    if (newSampleRate > 0.0f && std::isfinite (newSampleRate))
        sampleRate = newSampleRate;
}
} // namespace ostrel
