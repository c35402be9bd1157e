/*
 * Holds a peak reading that rises at once and falls by a fixed amount per setLevel call, and
 * paints it as a lit image cropped to that share. The fall therefore depends on how regularly
 * setLevel is called.
 */
#include "ui/LevelMeter.h"

#include <cmath>

namespace zentor
{
LevelMeter::LevelMeter()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true); // it fills its bounds, so its repaints never reach the editor behind it
}

void LevelMeter::setup (int x, juce::Image background, juce::Image foreground)
{
    backgroundImage = std::move (background);
    foregroundImage = std::move (foreground);
    setBounds (x, meterY, meterWidth, meterHeight);
    repaint();
}

void LevelMeter::setLevel (float v)
{
    auto litWidth = [this] (float l) { return (int) ((float) getWidth() * juce::jlimit (0.0f, 1.0f, l)); };
    const int shownBefore = litWidth (level);
    // The level is kept above 1, so a peak of 1.25 shows as full for two more updates before the
    // bar shrinks. A NaN reading counts as a fall.
    if (std::isfinite (v) && v > level)
        level = v;
    else
        level = juce::jmax (0.0f, level - fallPerUpdate);
    // Repainted only when the lit part moved by a whole pixel.
    if (litWidth (level) != shownBefore)
        repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff4f565au));
    const auto bounds = getLocalBounds();
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, bounds.toFloat(), juce::RectanglePlacement::stretchToFit);

    const float shown = juce::jmin (1.0f, level);
    // Source and destination are cut by the same share, so the lit image is revealed, not
    // squeezed.
    const int sourceWidth = (int) ((float) foregroundImage.getWidth() * shown);
    const int destinationWidth = (int) ((float) getWidth() * shown);
    if (foregroundImage.isValid() && sourceWidth > 0 && destinationWidth > 0)
        g.drawImage (foregroundImage, 0, 0, destinationWidth, getHeight(), 0, 0, sourceWidth, foregroundImage.getHeight());
}
} // namespace zentor
