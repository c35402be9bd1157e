/*
 * Stacks an analyzer between two band marks and keeps both marks on the same pixels. setTrigger
 * turns a centre frequency and a width in cents into two x positions through the analyzer's axis,
 * and each mark clips them to its own width when it paints.
 */
#include "ui/LumenoSpectrum.h"

#include <cmath>

namespace lumeno
{
LumenoSpectrum::FreqTargetView::FreqTargetView (juce::Colour bandColour)
    : colour (bandColour)
{
    setInterceptsMouseClicks (false, false);
}

void LumenoSpectrum::FreqTargetView::setBand (float leftX, float rightX)
{
    if (leftX == left && rightX == right)
        return;

    left = leftX;
    right = rightX;
    repaint();
}

juce::Rectangle<float> LumenoSpectrum::FreqTargetView::getFilledArea() const
{
    const auto width = static_cast<float> (getWidth());
    const auto l = juce::jmin (left, width);
    const auto r = juce::jmin (right, width);
    // In a view 200 wide, a band from 180 to 250 fills 20 pixels; one that starts past 200 gets
    // width 0. A negative left is not clipped here, so setTrigger raises it to 0 beforehand.
    return { l, 0.0f, juce::jmin (juce::jmax (0.0f, r - l), width - l), static_cast<float> (getHeight()) };
}

void LumenoSpectrum::FreqTargetView::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillRect (getFilledArea());
}

LumenoSpectrum::LumenoSpectrum (int numFrames)
    : analyzer (numFrames)
{
    setInterceptsMouseClicks (false, false);

    // Children added later are drawn on top, so the order of the three calls puts the analyzer
    // between the marks.
    addAndMakeVisible (markUnder);

    analyzer.setFilled (true);
    analyzer.setColour (juce::Colour (0xff1b698c));
    analyzer.setCornerRadius (cornerRadius);
    analyzer.setLevelRange (floorDb, topDb); // the analysis floor and the drawn range
    analyzer.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (analyzer);

    addAndMakeVisible (markOver);
}

void LumenoSpectrum::resized()
{
    // A view 100 high gives the analyzer a height of 91, from 19 to 110.
    analyzer.setBounds (0, analyzerTop, getWidth(), getHeight() - analyzerTop + analyzerOverhang);
    markUnder.setBounds (getLocalBounds());
    markOver.setBounds (getLocalBounds());
}

void LumenoSpectrum::setTrigger (float frequencyHz, float widthCents)
{
    if (! std::isfinite (frequencyHz) || ! std::isfinite (widthCents) || ! (frequencyHz > 0.0f))
        return;

    // The band-pass's bandwidth around its centre, on the analyzer's axis.
    const auto halfWidthOctaves = widthCents / 2400.0f;
    // The marks store pixels and resized does not recompute them, so a new size or frequency range
    // needs another call.
    const auto lower = analyzer.frequencyToX (frequencyHz * std::exp2 (-halfWidthOctaves));
    const auto upper = analyzer.frequencyToX (frequencyHz * std::exp2 (halfWidthOctaves));

    markUnder.setBand (juce::jmax (0.0f, lower), upper);
    markOver.setBand (juce::jmax (0.0f, lower), upper);
}
} // namespace lumeno
