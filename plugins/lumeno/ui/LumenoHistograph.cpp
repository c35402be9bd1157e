/*
 * Keeps a row of decibel values whose length follows the width and fills the area under them.
 * resized must run first to create the row; each setValue then drops the oldest entry and writes
 * the newest, and paint joins them into one closed path.
 */
#include "ui/LumenoHistograph.h"

#include <algorithm>
#include <cmath>

namespace lumeno
{
LumenoHistograph::LumenoHistograph()
{
    setInterceptsMouseClicks (false, false);
}

void LumenoHistograph::setFillColour (juce::Colour colour)
{
    if (colour == fillColour)
        return;

    fillColour = colour;
    repaint();
}

void LumenoHistograph::resized()
{
    // Resizing discards the past, since assign overwrites the old entries too. Fractions are cut
    // off: 101 pixels give 50 entries.
    history.assign (static_cast<size_t> (juce::jmax (0, static_cast<int> (static_cast<float> (getWidth()) * entriesPerPixel))), -rangeDb);
}

void LumenoHistograph::setValue (float linearPeak)
{
    if (history.empty())
        return;

    const auto floorDb = -rangeDb;
    auto level = linearPeak > 0.0f && std::isfinite (linearPeak) ? juce::jmax (floorDb, 20.0f * std::log10 (linearPeak)) : floorDb;
    level = juce::jmin (level, 0.0f);

    // A history of silence that takes more silence looks the same: nothing to repaint.
    const auto previous = history.back();
    const auto allFloor = std::all_of (history.begin(), history.end(), [floorDb] (float entry) { return entry <= floorDb; });
    // The rotation brings the oldest entry to the back, where it is overwritten, so previous has
    // to be read before it.
    std::rotate (history.begin(), history.begin() + 1, history.end());

    // A fall from -20 dB goes to -26, then -33.8. Multiplying 0 dB would leave it at 0 for good,
    // hence the step to -0.01.
    if (level > previous)
        history.back() = level;
    else
        history.back() = previous >= 0.0f ? -0.01f : juce::jmax (floorDb, fallFactor * previous);

    if (! (allFloor && history.back() <= floorDb))
        repaint();
}

void LumenoHistograph::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    juce::Path area;
    area.startNewSubPath (0.0f, h);

    for (size_t j = 0; j < history.size(); ++j)
    {
        // An entry of -20 dB gives (80 - 20) / 80 = 0.75 of the height.
        const auto proportion = juce::jlimit (0.0f, 1.0f, (rangeDb + history[j]) / rangeDb);
        area.lineTo (static_cast<float> (j) / entriesPerPixel, h - proportion * h);
    }

    area.lineTo (w, h);
    area.closeSubPath();

    g.setColour (fillColour);
    g.fillPath (area);
}
} // namespace lumeno
