/*
 * Turns presses, double-clicks and wheel steps into value changes and callback reports. The new
 * value is stored before the callback hears of it.
 */
#include "HVSliderBase.h"

#include <cmath>

namespace harvelin::callback_widgets
{

void HVSliderBase::mouseDown (const juce::MouseEvent& e)
{
    beginPress (e, { 0.0f, 0.0f });
}

void HVSliderBase::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || callback == nullptr)
        return;

    const float d = callback->getDefaultValue (parameterIndex);
    setValue (d, true);
    // JUCE delivers a double-click after the mouse-up, when the gesture of the press is already
    // closed, so the reset opens its own.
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
    // A non-finite sum leaves the value as it was, though it is still reported.
    if (std::isfinite (sum))
        value = juce::jlimit (0.0f, 1.0f, sum);

    if (callback != nullptr)
        callback->valueChanged (this, parameterIndex, value);
    repaint();
}

} // namespace harvelin::callback_widgets
