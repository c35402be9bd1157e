/*
 * Turns mouse events into clicks and draws the button from its state. mouseDown sets pressed,
 * mouseUp clears it and reports to the delegate, and paint picks the image from enabled and
 * pressed, so a change to either needs a repaint. Without a delegate a click is dropped.
 */
#include "PMSimpleButton.h"

namespace harvelin::presets
{
void PMSimpleButton::setImages (const juce::Image& normal, const juce::Image& down,
                                const juce::Image& disabled, Delegate* newDelegate,
                                juce::Point<float> newSize)
{
    normalImage = normal;
    downImage = down;
    disabledImage = disabled;
    delegate = newDelegate;
    size = newSize;
    repaint();
}

void PMSimpleButton::mouseDown (const juce::MouseEvent&)
{
    if (! enabled)
        return;

    pressed = true;
    repaint();
}

void PMSimpleButton::mouseUp (const juce::MouseEvent& event)
{
    if (! enabled || ! pressed)
    {
        pressed = false; // a press that began before the button was disabled ends unclicked
        return;
    }

    pressed = false;
    const auto p = event.position;

    // The right and bottom edges count as outside: at a width of 48, x = 47.9 is a click and 48 is
    // not.
    const auto inside = p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float> (getWidth())
                        && p.y < static_cast<float> (getHeight());
    repaint();

    // The delegate may delete this button (a row's trash button when its list is rebuilt):
    // nothing touches it after the call.
    if (inside && delegate != nullptr)
        delegate->simpleButtonClicked (this);
}

void PMSimpleButton::paint (juce::Graphics& g)
{
    if (normalImage.isValid())
    {
        auto target = getLocalBounds().toFloat();

        // A size of 48 x 24 in bounds of 60 x 30 is drawn at (6, 3).
        if (size.x > 0.0f && size.y > 0.0f)
            target = target.withSizeKeepingCentre (size.x, size.y);

        // Disabled wins over pressed. If the chosen image is missing, nothing is drawn, not even
        // the text.
        const auto& image = ! enabled ? disabledImage : (pressed ? downImage : normalImage);

        if (image.isValid())
            g.drawImage (image, target, juce::RectanglePlacement::stretchToFit);
        return;
    }

    g.fillAll (juce::Colour (0xff000000u));
    g.setColour (enabled ? juce::Colour (0xffffffffu) : juce::Colour (0xff808080u));
    g.setFont (14.0f);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace harvelin::presets
