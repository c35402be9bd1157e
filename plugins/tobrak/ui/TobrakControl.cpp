/*
 * Polls a control's parameter through its callback, and moves the control before reporting the
 * change, so that whoever receives valueChanged finds the control already updated.
 */
#include "ui/TobrakControl.h"

namespace tobrak
{

bool updateFromCallback (EComponent& control, bool notify)
{
    auto* callback = control.getCallback();
    if (callback == nullptr)
        return false;

    const int index = control.getParameterIndex();
    const float current = callback->getValue (index);
    if (current == control.getValue())
        return false;

    control.setValueAndRepaint (current);
    if (notify)
        callback->valueChanged (&control, index, current);
    return true;
}

} // namespace tobrak
