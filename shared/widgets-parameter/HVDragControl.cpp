/*
 * Turns mouse events into value changes for subclasses: presses and releases bracket a gesture
 * through one flag, while the wheel goes through moveValueTo.
 */
#include "HVDragControl.h"

namespace harvelin::parameter_widgets
{
void HVDragControl::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEntered (this, parameterIndex);

    repaint();
}

void HVDragControl::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExited (this, parameterIndex);

    repaint();
}

void HVDragControl::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    lastMousePosition = e.getMouseDownPosition().roundToInt();

    if (delegate != nullptr)
    {
        // Set before the delegate is called, so an endOpenGesture made from inside beginGesture
        // still finds the gesture open.
        gestureOpen = true;
        delegate->beginGesture (this, parameterIndex);
    }
}

void HVDragControl::mouseUp (const juce::MouseEvent&)
{
    endOpenGesture();
}

void HVDragControl::endOpenGesture()
{
    if (! gestureOpen)
        return;

    // Cleared first, so a nested call from the delegate cannot end the gesture twice.
    gestureOpen = false;

    if (delegate != nullptr)
        delegate->endGesture (this, parameterIndex);
}

void HVDragControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || delegate == nullptr)
        return;

    // The current value is the fallback, so a default that is not a number leaves the control
    // where it is.
    setValue (sanitiseNormalisedValue (delegate->getDefaultValue (parameterIndex), value), false);
    delegate->beginGesture (this, parameterIndex);
    delegate->valueChanged (this, parameterIndex, value);
    delegate->endGesture (this, parameterIndex);
    repaint();
}

void HVDragControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    const auto step = e.mods.isAltDown() ? 0.02f : 0.2f;
    // From 0.5, a deltaY of 0.5 gives 0.6, or 0.51 with Alt.
    moveValueTo (value + wheel.deltaY * step);
}

void HVDragControl::moveValueTo (float newValue)
{
    setValue (juce::jlimit (0.0f, 1.0f, newValue), false);

    // Reports the stored value after limiting: a request for 1.1 reaches the delegate as 1.
    if (delegate != nullptr)
        delegate->valueChanged (this, parameterIndex, value);

    repaint();
}
} // namespace harvelin::parameter_widgets
