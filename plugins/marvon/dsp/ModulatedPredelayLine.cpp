#include "dsp/ModulatedPredelayLine.h"

#include "dsp/SampleCount.h"

#include <algorithm>
#include <cmath>

namespace marvon
{
namespace
{
constexpr double pi = 3.141592653589793238462643383279502884;
} // namespace

ModulatedPredelayLine::ModulatedPredelayLine (float rateOfSamples, float depthSamples, float rateHz, float predelaySeconds)
    : depth (depthSamples), rate (rateHz), sampleRate (rateOfSamples)
{
    capacity = samplesFor (static_cast<double> (sampleRate) + headroom, 1 << 30);
    buffer = std::make_unique<float[]> ((size_t) capacity); // zeroed

    for (int i = 0; i < tableSize; ++i)
        table[(size_t) i] = depth * std::sin (2.0f * static_cast<float> (pi) * static_cast<float> (i) / static_cast<float> (tableSize));
    increment = rate / sampleRate * static_cast<float> (tableSize);

    const double seconds = std::min (static_cast<double> (predelaySeconds), 1.0);
    length = std::clamp (samplesFor (seconds * sampleRate + headroom, capacity), headroom, capacity);
    writePosition = 0;
    placePositions();
}

void ModulatedPredelayLine::placePositions() noexcept
{
    readPosition = (writePosition + length / 2) % length;
}

void ModulatedPredelayLine::setPredelay (float seconds) noexcept
{
    const double held = std::min (static_cast<double> (seconds), 1.0);
    const int n = std::clamp (samplesFor (held * sampleRate + headroom, capacity), headroom, capacity);
    if (n == length)
        return;

    // Only the first `length` slots are ever read: zeroing those of the new length drops the
    // old contents, which would otherwise come out at the wrong time.
    length = n;
    clear();
    writePosition %= length;
    placePositions();
}

void ModulatedPredelayLine::clear() noexcept
{
    std::fill (buffer.get(), buffer.get() + length, 0.0f);
}
} // namespace marvon
