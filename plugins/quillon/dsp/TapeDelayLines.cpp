/*
 * Zeroes both delay lines without reallocating and restarts reading one delay behind a writer at
 * 0.
 */
#include "dsp/TapeDelayLines.h"

#include <algorithm>

namespace quillon
{
void WowDelayLine::restart (float newBaseDelay) noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    baseDelay = newBaseDelay;
    readPosition = length - baseDelay;
}

void TiltDelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
    // A delay of 100.5 gives -100 & 16383 = 16284; process interpolates the remaining half sample.
    readIndex = (0 - static_cast<std::int32_t> (delay)) & mask;
}
} // namespace quillon
