/*
 * Shows the image for the current toggle state, scaled to the button's size.
 */
#include "ui/MSToggleImageButton.h"

namespace hobrin
{
void MSToggleImageButton::setImages (const juce::Image& offImage, const juce::Image& onImage)
{
    off = offImage;
    on = onImage;
    repaint();
}

void MSToggleImageButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto& image = getToggleState() ? on : off;
    if (! image.isValid() || getWidth() <= 0 || getHeight() <= 0)
        return;

    // Image drawing uses the context's opacity, so it is set to full first.
    g.setOpacity (1.0f);
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

} // namespace hobrin
