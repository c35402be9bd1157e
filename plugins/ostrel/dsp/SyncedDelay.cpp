/*
 * Keeps the loop length in step with the delay time and sample rate. The setters change only
 * targetLength; process() sees that it differs from currentLength and calls switchBuffers() before
 * it touches a frame. The delay is stored in seconds, so a rate change can derive the length
 * again.
 */
#include "dsp/SyncedDelay.h"

#include <cmath>

namespace ostrel
{
// sampleRate is declared before the filters, so they start with the checked rate.
SyncedDelay::SyncedDelay (float delaySeconds, float rate)
    : sampleRate (rate > 0.0f && std::isfinite (rate) ? rate : 44100.0f),
      delayTime (delaySeconds),
      loopHighPass (RbjBiquad::highPass, 50.0f, 2.0f, 1.0f, sampleRate),
      loopLowPass (RbjBiquad::lowPass, 2000.0f, 2.0f, 1.0f, sampleRate)
{
    for (auto& buffer : buffers)
        buffer.calloc (static_cast<size_t> (capacity) * 2);

    targetLength = currentLength = lengthFor (delaySeconds);
    tenure[0] = { 0, currentLength, currentLength }; // the zeroed buffer holds silence throughout
    tenure[1] = { 0, 1, 0 };
}

int SyncedDelay::lengthFor (float seconds) const noexcept
{
    const double frames = static_cast<double> (seconds) * static_cast<double> (sampleRate);
    if (! (frames >= 1.0)) // also NaN
        return 1;
    return frames >= static_cast<double> (capacity) ? capacity : static_cast<int> (frames);
}

void SyncedDelay::setSampleRate (float newSampleRate) noexcept
{
    if (! (newSampleRate > 0.0f) || ! std::isfinite (newSampleRate))
        return;
    sampleRate = newSampleRate;
    loopHighPass.setSampleRate (newSampleRate);
    loopLowPass.setSampleRate (newSampleRate);
    targetLength = lengthFor (delayTime);
}

void SyncedDelay::setDelayTime (float seconds) noexcept
{
    if (! std::isfinite (seconds))
        return;
    delayTime = seconds;
    targetLength = lengthFor (seconds);
}

void SyncedDelay::switchBuffers() noexcept
{
    current = 1 - current;
    currentLength = targetLength;
    crossfade = 1.0f;
    fadeInput = running;
    // Keeps the position inside a shorter loop: 5000 becomes 2000 at length 3000. The tenure below
    // must start from the wrapped value, since previousHolds() counts from it.
    if (writePosition >= currentLength)
        writePosition %= currentLength;
    tenure[current] = { writePosition, currentLength, 0 };
}
} // namespace ostrel
