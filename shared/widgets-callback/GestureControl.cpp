/*
 * Reports hovering and presses to the callback under the control's parameter index, with
 * gestureOpen carried from beginPress to mouseUp so that a gesture begun is also ended.
 */
#include "GestureControl.h"

namespace harvelin::callback_widgets
{

void GestureControl::mouseEnter (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseEntered (this, parameterIndex);
    repaint();
}

void GestureControl::mouseExit (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseExited (this, parameterIndex);
    repaint();
}

void GestureControl::beginPress (const juce::MouseEvent& e, juce::Point<float> pressedAt)
{
    if (! isEnabled())
        return;

    const auto position = e.getPosition();
    lastMouseX = position.x;
    lastMouseY = position.y;
    if (callback != nullptr)
    {
        gestureOpen = true;
        callback->beginGesture (this, parameterIndex);
        callback->mousePressed (this, parameterIndex, pressedAt);
    }
}

void GestureControl::mouseUp (const juce::MouseEvent&)
{
    // A control disabled while pressed must still report the release, or the gesture begun would
    // stay open; a disabled control with no open gesture stays silent.
    if (! isEnabled() && ! gestureOpen)
        return;

    gestureOpen = false;
    if (callback != nullptr)
    {
        callback->mouseReleased (this, parameterIndex);
        callback->endGesture (this, parameterIndex);
    }
}

} // namespace harvelin::callback_widgets
