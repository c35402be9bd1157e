/*
 * Draws the picture in layers, back to front: monitor image, wave, logo and, after enough clicks,
 * the glass over everything. The constructor loads the images once, and paint skips an invalid
 * one. setParameters and mouseUp only change state that the next paint reads.
 */
#include "ui/BitCrusherWave.h"

#include <widgets-callback/EmbeddedResources.h>

#include <cmath>

namespace sarvo
{

BitCrusherWave::BitCrusherWave()
    : monitorImage (harvelin::callback_widgets::loadImage ("monitor")),
      logoImage (harvelin::callback_widgets::loadImage ("harvel")),
      glassImage (harvelin::callback_widgets::loadImage ("broken_glass"))
{
}

void BitCrusherWave::setParameters (float newSaturation, float newDepth)
{
    const bool changed = newSaturation != saturation || newDepth != depth;
    saturation = newSaturation;
    depth = newDepth;
    if (changed)
    {
        ++pictureChanges;
        repaint();
    }
}

double BitCrusherWave::stepsForDepth (double d)
{
    const double levels = std::pow (d * d * 0.55 + 0.45, 18.0) * 8388608.0 + 1.5;
    return (levels + 1.696974) * 0.5;
}

void BitCrusherWave::mouseUp (const juce::MouseEvent&)
{
    ++clickCount;
    if (clickCount >= 3)
    {
        // Holding the count at 2 keeps paint's test for the glass true and stops the counter from
        // growing.
        clickCount = 2;
        repaint();
    }
}

void BitCrusherWave::paint (juce::Graphics& g)
{
    const float W = static_cast<float> (getWidth());
    const float H = static_cast<float> (getHeight());
    const auto bounds = getLocalBounds().toFloat();

    g.setOpacity (1.0f);
    if (monitorImage.isValid())
        g.drawImage (monitorImage, bounds, juce::RectanglePlacement::stretchToFit);

    // Saturation 0 gives exponent 1, a plain sine; saturation 1 gives 0.4, which pushes the curve
    // towards its peaks.
    const double e = 1.0 - static_cast<double> (saturation) * 0.6;
    const double q = stepsForDepth (static_cast<double> (depth));
    const double y0 = H / 2.0;
    const double K = H / 2.0 - 10.0;
    const double span = W - 40.0;

    g.setColour (waveColour());
    if (std::isfinite (e) && std::isfinite (q) && q > 0.0)
    {
        float previousX = 20.0f, previousY = H / 2.0f;
        for (int i = 0; static_cast<double> (i) < span; ++i)
        {
            const double phase = i / span * 3.0 * juce::MathConstants<double>::pi + juce::MathConstants<double>::pi;
            const double u = std::sin (phase);
            // The sign is handled apart because std::pow yields NaN for a negative base with a
            // fractional exponent.
            const double s = u < 0.0 ? -std::pow (-u, e) : (u > 0.0 ? std::pow (u, e) : 0.0);
            const double w = std::ceil (s * q);
            // Dividing by q returns the whole step to -1..1 or slightly beyond. With H = 120, s =
            // 0.3 and q = 4, w is 2 and y is 0.5 * 0.9 * 50 + 60 = 82.5, cut to 82.
            const auto y = static_cast<float> (std::trunc (w / q * 0.9 * K + y0));
            const auto x = static_cast<float> (i) + 20.0f;
            g.drawLine (previousX, previousY, x, y, 2.0f);
            previousX = x;
            previousY = y;
        }
    }

    if (logoImage.isValid())
        g.drawImage (logoImage, { W - 48.0f, H - 14.0f, 45.0f, 12.0f }, juce::RectanglePlacement::stretchToFit);

    if (clickCount >= 2 && glassImage.isValid())
    {
        g.setOpacity (1.0f);
        g.drawImage (glassImage, bounds, juce::RectanglePlacement::stretchToFit);
    }
}

} // namespace sarvo
