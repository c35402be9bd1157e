/*
 * Turns spectrum magnitudes into a closed, mirrored outline. update() picks the bin range, moves
 * each level and stores its point; addShapeTo() later reads those points. The points are scaled to
 * the view's size at update time but shifted by its height at drawing time, so a resize needs
 * another update() first.
 */
#include "ui/FreqView.h"

#include <algorithm>
#include <cmath>

namespace hobrin
{
FreqView::FreqView (float minimumHz, float maximumHz)
    : minimumFrequency (minimumHz), maximumFrequency (maximumHz)
{
}

bool FreqView::update (float newSampleRate, const float* spectrum)
{
    bool changed = false;
    sampleRate = (newSampleRate < 22000.0f || ! std::isfinite (newSampleRate)) ? 44100.0f : newSampleRate;

    const auto binWidth = sampleRate * 0.5f / 512.0f;
    const auto newFirstBin = std::max (0, static_cast<int> (minimumFrequency / binWidth));
    // Never below the first bin, so the span is not negative; at zero the loop is skipped and
    // nothing divides by it.
    const auto newEndBin = std::max (newFirstBin, static_cast<int> (maximumFrequency / binWidth));
    changed = newFirstBin != firstBin || newEndBin != endBin;
    firstBin = newFirstBin;
    endBin = newEndBin;
    const auto span = static_cast<float> (endBin - firstBin);
    // The span keeps the unlimited end, so x positions still match the full frequency range.
    const auto lastKept = std::min (endBin, numBins);

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto pi = juce::MathConstants<float>::pi;

    for (int k = firstBin; k < lastKept; ++k)
    {
        const auto p = static_cast<float> (k - firstBin) / span;
        auto m = spectrum != nullptr ? spectrum[2 * k] : 0.0f;
        if (! std::isfinite (m) || m < 0.0f)
            m = 0.0f;

        // At p = 0, a magnitude of 0.05 gives t = 0.5 and target 1; 0.1 or more gives target 0.
        const auto t = (m / 0.1f) * (2.0f * std::sin (p) + 1.0f);
        // sin (pi) is a hair off 0 in float; levels stay within 0..1.
        const auto target = juce::jlimit (0.0f, 1.0f, std::sin (std::min (1.0f, t) * pi));

        auto& level = levels[static_cast<size_t> (k)];
        const auto previous = level;
        if (level < target)
            level = target;
        else
            level = std::max (0.0f, level - 0.01f);

        const auto x = std::sqrt (p) * w;
        const auto y = h - h * level * 0.5f;
        // Comparing positions too makes a resize count as a change.
        changed = changed || level != previous || x != xs[static_cast<size_t> (k)] || y != ys[static_cast<size_t> (k)];
        xs[static_cast<size_t> (k)] = x;
        ys[static_cast<size_t> (k)] = y;
    }
    return changed;
}

void FreqView::addShapeTo (juce::Path& shape) const
{
    const auto last = std::min (endBin, numBins) - 1;
    // Also returns before any indexing when the first bin is 512 or higher.
    if (last - firstBin < 1)
        return;

    const auto half = static_cast<float> (getHeight()) * 0.5f;
    shape.startNewSubPath (0.0f, ys[static_cast<size_t> (firstBin)] - half);
    for (int k = firstBin + 1; k <= last; ++k)
        shape.lineTo (xs[static_cast<size_t> (k)], ys[static_cast<size_t> (k)] - half);
    // Runs back along the mirror image: with height 200, a stored y of 100 gives 0 above and 200
    // here.
    for (int k = last - 1; k >= firstBin; --k)
        shape.lineTo (xs[static_cast<size_t> (k)], 3.0f * half - ys[static_cast<size_t> (k)]);
    shape.closeSubPath();
}

} // namespace hobrin
