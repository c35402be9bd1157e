/*
 * Toggles a stored value on mouse release and draws one of two images by it; a press alone is not
 * handled here.
 */
#include "ESwitchButton.h"

namespace harvelin::legacy_widgets
{

void ESwitchButton::setImages (juce::Image off, juce::Image on)
{
    offImage = std::move (off);
    onImage = std::move (on);
    setBounds (getX(), getY(), offImage.getWidth(), offImage.getHeight());
    repaint();
}

void ESwitchButton::setValue (float newValue, bool repaintNow)
{
    value = newValue;
    if (repaintNow)
        repaint();
}

void ESwitchButton::paint (juce::Graphics& g)
{
    const auto& image = isOn() ? onImage : offImage;
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

void ESwitchButton::mouseUp (const juce::MouseEvent& event)
{
    const bool inside = event.x >= 0 && event.x <= getWidth() && event.y >= 0 && event.y <= getHeight();
    if (! inside)
        return;

    // Snaps to exactly 0 or 1 whatever was stored, so 0.7 becomes 0. It is stored before the
    // report, so getValue() inside the callback already returns the new state.
    value = isOn() ? 0.0f : 1.0f;
    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
    repaint();
}

} // namespace harvelin::legacy_widgets
