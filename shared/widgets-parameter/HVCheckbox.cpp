/*
 * Keeps a switch button and a parameter value in step. Clicks travel from the switch through
 * buttonClicked to the delegate, while outside changes arrive through setValue and are pushed into
 * the switch. Hover is forwarded from both the switch and the component itself, since either may
 * receive the mouse.
 */
#include "HVCheckbox.h"

namespace harvelin::parameter_widgets
{
void HVCheckbox::setup (int index, HVParameterDelegate* newDelegate, juce::Image on, juce::Image off, juce::Image down)
{
    button.setImages (std::move (on), std::move (off), std::move (down));
    // Reads the parameter through newDelegate because the delegate member is assigned last, at the
    // end of setup.
    button.setState (newDelegate != nullptr && newDelegate->getValue (index) >= 0.5f);
    button.setDelegate (this);
    addAndMakeVisible (button);
    button.setBounds (getLocalBounds());
    setParameterIndex (index);
    setDelegate (newDelegate);
}

void HVCheckbox::setValue (float newValue, bool shouldRepaint)
{
    if (newValue != value)
        value = newValue;

    // Runs even for an unchanged value, so a repaint request also brings a switch that differs
    // back into line.
    if (shouldRepaint)
        button.setState (value >= 0.5f);
}

void HVCheckbox::setValueFor (int index, float newValue)
{
    juce::ignoreUnused (index);
    setValue (newValue, true);
}

void HVCheckbox::buttonClicked (HVSwitchButton*, bool newState)
{
    const auto newValue = newState ? 1.0f : 0.0f;

    if (delegate == nullptr)
    {
        setValue (newValue, false);
        return;
    }

    delegate->beginGesture (this, parameterIndex);
    // The delegate is told first, so getValue() still returns the old value during this call.
    delegate->valueChanged (this, parameterIndex, newValue);
    setValue (newValue, false);
    delegate->endGesture (this, parameterIndex);
}

void HVCheckbox::mouseEntered (HVSwitchButton*)
{
    if (delegate != nullptr)
        delegate->mouseEntered (this, parameterIndex);
}

void HVCheckbox::mouseExited (HVSwitchButton*)
{
    if (delegate != nullptr)
        delegate->mouseExited (this, parameterIndex);
}

void HVCheckbox::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEntered (this, parameterIndex);
}

void HVCheckbox::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExited (this, parameterIndex);
}

void HVCheckbox::resized()
{
    button.setBounds (getLocalBounds());
}
} // namespace harvelin::parameter_widgets
