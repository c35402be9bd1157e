#include "HVSliderBase.h"

#include <cmath>

namespace harvelin::callback_widgets
{

void HVSliderBase::mouseEnter (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseEntered (this, parameterIndex);
    repaint();
}

void HVSliderBase::mouseExit (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseExited (this, parameterIndex);
    repaint();
}

void HVSliderBase::mouseDown (const juce::MouseEvent& e)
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
        callback->mousePressed (this, parameterIndex, { 0.0f, 0.0f });
    }
}

void HVSliderBase::mouseUp (const juce::MouseEvent&)
{
    // Closes the gesture of its mouse-down even when the slider was disabled meanwhile.
    if (! isEnabled() && ! gestureOpen)
        return;

    gestureOpen = false;
    if (callback != nullptr)
    {
        callback->mouseReleased (this, parameterIndex);
        callback->endGesture (this, parameterIndex);
    }
}

void HVSliderBase::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || callback == nullptr)
        return;

    const float d = callback->getDefaultValue (parameterIndex);
    setValue (d, true);
    callback->beginGesture (this, parameterIndex);
    callback->valueChanged (this, parameterIndex, d);
    callback->endGesture (this, parameterIndex);
    repaint();
}

void HVSliderBase::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    const double step = static_cast<double> (wheel.deltaY) * (e.mods.isAltDown() ? 0.02 : 0.2);
    const auto sum = static_cast<float> (static_cast<double> (value) + step);
    if (std::isfinite (sum))
        value = juce::jlimit (0.0f, 1.0f, sum);

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
    repaint();
}

} // namespace harvelin::callback_widgets
