/*
 * Swaps two images on press and release and passes a click on to the callback; setImages must run
 * for the button to take its size from an image.
 */
#include "EPushButton.h"

namespace harvelin::legacy_widgets
{

void EPushButton::setImages (juce::Image normal, juce::Image down)
{
    normalImage = std::move (normal);
    downImage = std::move (down);
    setBounds (getX(), getY(), normalImage.getWidth(), normalImage.getHeight());
    repaint();
}

void EPushButton::setValue (float newValue, bool repaintNow)
{
    value = newValue;
    if (repaintNow)
        repaint();
}

void EPushButton::paint (juce::Graphics& g)
{
    // The size follows the normal image alone, so a larger down image is cut off at the bounds.
    const auto& image = pressed ? downImage : normalImage;
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

void EPushButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void EPushButton::mouseUp (const juce::MouseEvent& event)
{
    // Cleared before the bounds test, so a release outside also ends the pressed look.
    pressed = false;
    repaint();

    const bool inside = event.x >= 0 && event.x <= getWidth() && event.y >= 0 && event.y <= getHeight();
    if (inside && callback != nullptr)
        callback->buttonClicked (this);
}

} // namespace harvelin::legacy_widgets
