/*
 * Turns clicks into on/off changes of one parameter and paints the result. mouseDown only marks
 * the press; mouseUp flips the value and tells the delegate, and paint picks its picture from isOn
 * and the press flag. Without a delegate the switch still toggles, but nobody is told.
 */
#include "ui/ParamSwitchButton.h"

namespace nimbel
{
ParamSwitchButton::ParamSwitchButton() = default;

void ParamSwitchButton::setImages (juce::Image off, juce::Image on)
{
    offImage = std::move (off);
    onImage = std::move (on);
    repaint();
}

void ParamSwitchButton::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEntered (this, parameterIndex);
}

void ParamSwitchButton::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExited (this, parameterIndex);
}

void ParamSwitchButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void ParamSwitchButton::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    // Inside, edges included.
    const auto p = e.position;
    if (p.x >= 0.0f && p.y >= 0.0f && p.x <= (float) getWidth() && p.y <= (float) getHeight())
    {
        // Set before the delegate is called, so that valueChanged passes on the new value. The
        // result is exactly 0 or 1: a value of 0.7 counts as on and goes to 0, while 0.3 goes to
        // 1.
        setValue (isOn() ? 0.0f : 1.0f, false);

        if (delegate != nullptr)
        {
            delegate->beginGesture (this, parameterIndex);
            delegate->valueChanged (this, parameterIndex, value);
            delegate->endGesture (this, parameterIndex);
        }
    }

    repaint();
}

void ParamSwitchButton::paint (juce::Graphics& g)
{
    g.setOpacity (pressed ? 0.8f : 1.0f);
    const auto& image = isOn() ? onImage : offImage;

    if (image.isValid())
    {
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        return;
    }

    // Without artwork: a pill that is lit when on.
    const auto area = getLocalBounds().toFloat().reduced (1.0f);
    g.setColour (juce::Colour (isOn() ? 0xff50e3c2 : 0xff3a3d40).withMultipliedAlpha (pressed ? 0.8f : 1.0f));
    g.fillRoundedRectangle (area, area.getHeight() / 2.0f);
}
} // namespace nimbel
