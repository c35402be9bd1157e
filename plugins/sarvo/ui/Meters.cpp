/*
 * Keeps a decaying level for each channel and paints it as lit segments. setLevels passes new
 * readings through fallTo and compares segment counts to decide on a repaint; paint tests the same
 * stored levels against the same thresholds, so the two agree. The fall is per call, so its speed
 * follows how often setLevels runs.
 */
#include "ui/Meters.h"

#include <widgets-callback/EmbeddedResources.h>

#include <cmath>

namespace sarvo
{
namespace
{
float fallTo (float newLevel, float oldLevel)
{
    const float floorDb = -100.0f;
    const float level = std::isfinite (newLevel) ? newLevel : floorDb;
    // From -10, a new -40 gives -13, while a new -5 shows at once.
    return std::max (level, oldLevel - 3.0f);
}
} // namespace

Meters::Meters() : channelLetters (harvelin::callback_widgets::loadImage ("left_right")) {}

void Meters::setLevels (float leftDb, float rightDb)
{
    // A count is 0 to 10, so the factor 16 packs both rows into one number without overlap: 3 left
    // and 7 right give 55.
    const int litBefore = litSegments (leftLevel) * 16 + litSegments (rightLevel);
    leftLevel = fallTo (leftDb, leftLevel);
    rightLevel = fallTo (rightDb, rightLevel);
    // The picture shows only which segments are lit: a level that moves within one segment
    // leaves it as it is.
    if (litSegments (leftLevel) * 16 + litSegments (rightLevel) != litBefore)
        repaint();
}

int Meters::litSegments (float levelDb)
{
    // Reaching a threshold is enough: exactly -8 dB lights five segments.
    int lit = 0;
    for (const float threshold : thresholdsDb)
        lit += levelDb >= threshold ? 1 : 0;
    return lit;
}

juce::Colour Meters::segmentColour (int segment)
{
    // Classes A, B and C: amber up to -8 dB, orange at -5 and -3 dB, red from 0 dB.
    if (segment <= 4)
        return juce::Colour (212, 170, 64);
    if (segment <= 6)
        return juce::Colour (205, 121, 48);
    return juce::Colour (180, 66, 42);
}

void Meters::paint (juce::Graphics& g)
{
    const float W = static_cast<float> (getWidth());
    const float H = static_cast<float> (getHeight());
    const float c = H / 2.0f;
    const float d = c - 4.0f;
    // At a width of 184, f is 17.4: frames are 13.4 wide and fills 9.4.
    const float f = (W - 10.0f) / 10.0f;

    if (channelLetters.isValid())
        g.drawImage (channelLetters, { 0.0f, c - 8.0f, 4.0f, 17.0f }, juce::RectanglePlacement::stretchToFit);

    for (int i = 0; i < numSegments; ++i)
    {
        const float x = 10.0f + static_cast<float> (i) * f;
        g.setColour (juce::Colour::fromFloatRGBA (0.1f, 0.1f, 0.1f, 1.0f));
        g.drawRect (juce::Rectangle<float> (x, 2.0f, f - 4.0f, d), 1.5f);
        g.drawRect (juce::Rectangle<float> (x, c + 2.0f, f - 4.0f, d), 1.5f);

        g.setColour (segmentColour (i));
        const float threshold = thresholdsDb[static_cast<size_t> (i)];
        if (leftLevel >= threshold)
            g.fillRect (juce::Rectangle<float> (x + 2.0f, 4.0f, f - 8.0f, d - 4.0f));
        if (rightLevel >= threshold)
            g.fillRect (juce::Rectangle<float> (x + 2.0f, c + 4.0f, f - 8.0f, d - 4.0f));
    }
}

} // namespace sarvo
