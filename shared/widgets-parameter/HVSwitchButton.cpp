/*
 * Draws a two-state button and turns a press and release into a toggle. Pressing only sets a flag;
 * mouseUp clears it, flips the state and then notifies, so a listener that asks the button already
 * sees the new state. Painting chooses its look from the same two flags.
 */
#include "HVSwitchButton.h"

namespace harvelin::parameter_widgets
{
void HVSwitchButton::paintWithoutImages (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xa0222222));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (juce::Colour (pressed ? 0xf0f0f0f0 : 0xf0ffffff));
    g.drawText (state ? "On" : "Off", bounds, juce::Justification::centred, true);
}

void HVSwitchButton::paint (juce::Graphics& g)
{
    if (! onImage.isValid() || ! offImage.isValid())
    {
        paintWithoutImages (g);
        return;
    }

    const auto showDown = pressed && downImage.isValid();
    const auto& image = showDown ? downImage : (state ? onImage : offImage);
    // An 80 x 40 pixel image gives a 40 x 20 box around the centre, whatever the button's own
    // size.
    const auto box = juce::Rectangle<float> (static_cast<float> (image.getWidth()) / 2.0f,
                                             static_cast<float> (image.getHeight()) / 2.0f)
                         .withCentre (getLocalBounds().toFloat().getCentre());

    g.setOpacity (pressed && ! showDown ? 0.8f : 1.0f);
    g.drawImage (image, box, juce::RectanglePlacement::stretchToFit);
}

void HVSwitchButton::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEntered (this);
}

void HVSwitchButton::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExited (this);
}

void HVSwitchButton::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    pressed = true;
    repaint();
}

void HVSwitchButton::mouseUp (const juce::MouseEvent& e)
{
    // Remembered before clearing, so a release counts only after a press that was accepted while
    // enabled. Disabling the button during the press also prevents the toggle.
    const auto wasPressed = pressed;
    pressed = false;

    if (wasPressed && isEnabled() && e.x >= 0 && e.y >= 0 && e.x <= getWidth() && e.y <= getHeight())
    {
        state = ! state;
        // A local copy gives onClick the same value as the delegate, even if the delegate calls
        // setState in between.
        const auto newState = state;

        // The delegate or the click action may delete this button (an editor rebuilding
        // itself): nothing here touches it once it is gone.
        juce::Component::SafePointer<HVSwitchButton> self (this);

        if (delegate != nullptr)
            delegate->buttonClicked (this, newState);

        if (self != nullptr && onClick)
            onClick (this, newState);

        if (self == nullptr)
            return;
    }

    // Also reached when the release was outside, to remove the pressed look.
    repaint();
}
} // namespace harvelin::parameter_widgets
