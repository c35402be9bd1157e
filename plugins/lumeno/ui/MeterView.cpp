/*
 * Draws a level bar whose motion is driven by its own repaints. Each paint takes one step of the
 * level ramp, and nothing here runs a timer, so setLevel has to be called repeatedly for the bar
 * to reach its target. Marker and colour setters repaint only on a real change.
 */
#include "ui/MeterView.h"

#include <cmath>

namespace lumeno
{
MeterView::MeterView()
{
    setInterceptsMouseClicks (false, false);
}

void MeterView::setLevel (float dB)
{
    if (std::isnan (dB))
        return;

    // From a target of -10 dB, an input of -30 gives -11, while an input of -5 is taken at once.
    const auto next = juce::jmax (dB, level.target - 1.0f);

    if (next != level.target)
    {
        level.setTarget (next, rampLength);
        repaint();
    }
    else if (level.isMoving())
    {
        // An unchanged target still needs paints, or the bar would stop partway through its ramp.
        repaint();
    }
}

void MeterView::setMarker (float y, float newMarkerValue)
{
    if (y == markerY && newMarkerValue == markerValue)
        return;

    markerY = y;
    markerValue = newMarkerValue;
    repaint();
}

void MeterView::setBarColour (juce::Colour colour)
{
    if (colour != barColour)
    {
        barColour = colour;
        repaint();
    }
}

void MeterView::setBackgroundColour (juce::Colour colour)
{
    if (colour != backgroundColour)
    {
        backgroundColour = colour;
        repaint();
    }
}

float MeterView::proportionOf (float dB) const
{
    return levelFunction ? levelFunction (lowestDb, highestDb, dB) : (dB - lowestDb) / (highestDb - lowestDb);
}

float MeterView::getOpacity() const
{
    const auto a = levelFunction ? levelFunction (lowestDb, highestDb, fadeBelowDb) : -1.0f;
    const auto b = markerValue;

    // With a > 0 this is sqrt (b / a): a = 0.4 and b = 0.1 give opacity 0.5.
    if (a > b)
        return std::sqrt (juce::jmax (0.0f, 1.0f - (a - b) / a));

    return 1.0f;
}

void MeterView::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto opacity = getOpacity();
    const auto faded = opacity < 1.0f;

    shownLevel = juce::jlimit (lowestDb, highestDb, level.getNextValue());

    if (faded)
        g.beginTransparencyLayer (opacity);

    const auto marker = juce::jmin (markerY, h);
    g.setColour (backgroundColour);
    g.fillRect (0.0f, marker, w, h - marker);

    const auto t = juce::jmin (proportionOf (shownLevel) * h, h);

    if (t > 0.0f)
    {
        g.setColour (barColour);
        g.fillRect (0.0f, h - t, w, t);
    }

    if (faded)
        g.endTransparencyLayer();
}
} // namespace lumeno
