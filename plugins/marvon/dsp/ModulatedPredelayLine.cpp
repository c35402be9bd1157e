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

LfoTable::LfoTable (float depthSamples) : depth (depthSamples)
{
    for (int i = 0; i < size; ++i)
        entries[(size_t) i] = depth * std::sin (2.0f * static_cast<float> (pi) * static_cast<float> (i) / static_cast<float> (size));
}

ModulatedPredelayLine::ModulatedPredelayLine (float rateOfSamples, const LfoTable& lfo, float rateHz, float predelaySeconds)
    : table (lfo.data()), depth (lfo.getDepth()), rate (rateHz), sampleRate (rateOfSamples)
{
    capacity = predelayCapacityFor (sampleRate);
    buffer = ZeroPageBuffer ((size_t) capacity);

    increment = rate / sampleRate * static_cast<float> (tableSize);

    length = predelayLengthFor (predelaySeconds, sampleRate);
    writePosition = 0;
    placePositions();
}

void ModulatedPredelayLine::placePositions() noexcept
{
    readPosition = (writePosition + length / 2) % length;
}

int ModulatedPredelayLine::lengthFor (float seconds) const noexcept
{
    return predelayLengthFor (seconds, sampleRate);
}

void ModulatedPredelayLine::setPredelay (float seconds) noexcept
{
    const int n = lengthFor (seconds);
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
    buffer.zeroFront ((size_t) length);
}
} // namespace marvon
