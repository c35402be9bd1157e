/*
 * Shows a scale image at half its pixel size; setImage only repaints, so layOut must follow it for
 * the bounds to fit a new image.
 */
#include "ui/SpectrumScaleLabelView.h"

#include <cmath>

namespace lumeno
{
SpectrumScaleLabelView::SpectrumScaleLabelView()
{
    setInterceptsMouseClicks (false, false);
}

void SpectrumScaleLabelView::setImage (juce::Image scaleImage)
{
    image = std::move (scaleImage);
    repaint();
}

void SpectrumScaleLabelView::layOut()
{
    // Halves round away from zero: 25 pixels become 13, where integer division would give 12.
    const auto half = [] (int pixels) { return static_cast<int> (std::lround (pixels / 2.0)); };
    const auto w = image.isValid() ? half (image.getWidth()) : 0;
    const auto h = image.isValid() ? half (image.getHeight()) : 0;
    setBounds (layoutX, layoutY, w, h);
}

void SpectrumScaleLabelView::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
} // namespace lumeno
