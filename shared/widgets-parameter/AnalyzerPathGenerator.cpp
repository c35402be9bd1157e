/*
 * Converts bin levels to curve points: positions caches each bin's place on the logarithmic
 * frequency axis, levels keeps the falling peak hold, and buildPoints joins both into pixels.
 * addSpectrum updates the holds and queues a list; getPoints takes the newest list or, with none
 * waiting, advances the holds itself. The setters for bin count, bin width and frequency range
 * rebuild positions, but lists already queued keep their old geometry.
 */
#include "AnalyzerPathGenerator.h"

#include <algorithm>
#include <cmath>

namespace harvelin::parameter_widgets
{
AnalyzerPathGenerator::AnalyzerPathGenerator (int numSlotsIn)
    : numSlots (std::max (2, numSlotsIn)),
      pointLists (static_cast<size_t> (numSlots)),
      ready (numSlots)
{
    logLow = std::log10 (lowFrequency);
    logHigh = std::max (logLow, std::log10 (highFrequency));
}

void AnalyzerPathGenerator::setNumBins (int n)
{
    numBins = std::max (0, n);
    levels.resize (static_cast<size_t> (numBins), floor);
    positions.resize (static_cast<size_t> (numBins), 0.0f);

    // Room for every second bin, rounded up: 5 bins give (5 + 1) / 2 = 3 points, for bins 0, 2 and
    // 4.
    for (auto& list : pointLists)
        list.reserve (static_cast<size_t> ((numBins + binStep - 1) / binStep));

    updatePositions();
}

void AnalyzerPathGenerator::setBinWidth (float hz)
{
    if (! std::isfinite (hz))
        return;

    binWidth = hz;
    updatePositions();
}

void AnalyzerPathGenerator::setLevelRange (float floorDb, float topDb)
{
    if (! std::isfinite (floorDb) || ! std::isfinite (topDb) || ! (floorDb < topDb))
        return;

    floor = floorDb;
    top = topDb;
}

void AnalyzerPathGenerator::setFrequencyRange (float lowHz, float highHz)
{
    if (! std::isfinite (lowHz) || ! std::isfinite (highHz) || ! (lowHz > 0.0f) || ! (lowHz < highHz))
        return;

    lowFrequency = lowHz;
    highFrequency = highHz;
    logLow = std::log10 (lowHz);
    logHigh = std::max (logLow, std::log10 (highHz));
    updatePositions();
}

void AnalyzerPathGenerator::updatePositions()
{
    const auto span = logHigh - logLow;

    for (int j = 0; j < numBins; ++j)
    {
        auto& position = positions[static_cast<size_t> (j)];

        // Bin 0 has no finite logarithm, so it is pinned to the left edge. From 20 Hz to 20 kHz
        // the span is 3, and a bin at 200 Hz lands at (2.3 - 1.3) / 3 = 0.33.
        if (j == 0 || binWidth < 0.0f || ! (span > 0.0f))
            position = 0.0f;
        else
            position = (std::log10 (static_cast<float> (j) * binWidth) - logLow) / span;
    }
}

void AnalyzerPathGenerator::buildPoints (Points& points, float width, float height) const
{
    points.clear();
    const auto scale = height / (top - floor);

    for (int i = 0; i < numBins; i += binStep)
    {
        const auto xExact = width * positions[static_cast<size_t> (i)];

        // A bin at 0 Hz width sits at minus infinity: left of the curve, like any x below 0.
        if (! std::isfinite (xExact) || std::abs (xExact) > 1.0e9f)
            continue;

        // Rounding comes before the sign test, so -0.4 becomes 0 and stays, while -0.6 becomes -1
        // and is skipped.
        const auto x = static_cast<float> (juce::roundToInt (xExact));

        if (x < 0.0f)
            continue;

        // With floor -80, top -20 and height 120 the scale is 2, so a level of -50 gives -30 * 2 +
        // 120 = 60, halfway up.
        auto y = (floor - levels[static_cast<size_t> (i)]) * scale + height;

        if (! std::isfinite (y))
            y = height;

        points.emplace_back (x, y);
    }
}

void AnalyzerPathGenerator::addSpectrum (const float* newLevels, int numLevels, float width, float height)
{
    if (numBins == 0)
        return;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    ready.prepareToWrite (1, start1, size1, start2, size2);

    // Tested before the holds are touched, so a full ring leaves them as they were.
    if (size1 + size2 == 0)
        return;

    for (int i = 0; i < numBins; i += binStep)
    {
        auto& hold = levels[static_cast<size_t> (i)];
        // A hold of -30 against an input of -40 becomes -30.8; an input of -25 lifts it at once.
        const auto fallen = std::max (floor, hold - holdFallPerFrame);
        const auto input = i < numLevels && newLevels != nullptr ? newLevels[i] : floor;
        const auto v = std::isfinite (input) ? juce::jlimit (floor, top, input) : floor;
        hold = std::max (fallen, v);
    }

    buildPoints (pointLists[static_cast<size_t> (size1 > 0 ? start1 : start2)], width, height);
    ready.finishedWrite (1);
}

AnalyzerPathGenerator::Points AnalyzerPathGenerator::getPoints (float width, float height)
{
    const auto waiting = ready.getNumReady();

    if (waiting > 0)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        ready.prepareToRead (waiting, start1, size1, start2, size2);
        // The waiting lists may wrap round the ring: with slot 3 in the first block and slots 0
        // and 1 in the second, the newest is 1. It is copied before finishedRead gives the slots
        // back for rewriting.
        const auto newest = size2 > 0 ? start2 + size2 - 1 : start1 + size1 - 1;
        auto points = pointLists[static_cast<size_t> (newest)];
        ready.finishedRead (size1 + size2);
        return points;
    }

    for (int i = 0; i < numBins; i += binStep)
    {
        auto& hold = levels[static_cast<size_t> (i)];
        hold = std::max (floor, hold - holdFallPerFrame);
    }

    Points points;
    points.reserve (static_cast<size_t> ((numBins + binStep - 1) / binStep));
    buildPoints (points, width, height);
    return points;
}

// Lists already read are changed too, but a slot's next fill clears them.
void AnalyzerPathGenerator::moveFirstPointsTo (juce::Point<float> point)
{
    for (auto& list : pointLists)
        if (! list.empty())
            list.front() = point;
}
} // namespace harvelin::parameter_widgets
