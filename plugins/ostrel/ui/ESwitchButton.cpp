/*
 * Adds an alt-press to the base switch by holding back the matching release, and drops values that
 * are already shown.
 */
#include "ui/ESwitchButton.h"

#include <utility>

namespace ostrel
{
void ESwitchButton::setCallback (QDUICallback* newCallback)
{
    // Kept here as well as in Base, because mouseDown needs it for altClicked.
    callback = newCallback;
    Base::setCallback (newCallback);
}

void ESwitchButton::setValue (float newValue, bool repaintNow)
{
    if (newValue != getValue())
        Base::setValue (newValue, repaintNow);
}

void ESwitchButton::mouseDown (const juce::MouseEvent& event)
{
    altPressed = event.mods.isAltDown();
    if (altPressed && callback != nullptr)
        callback->altClicked (this, getParameterIndex(), 0.0f);
}

void ESwitchButton::mouseUp (const juce::MouseEvent& event)
{
    // The exchange clears the flag while reading it, so one alt-press holds back one release.
    if (! std::exchange (altPressed, false))
        Base::mouseUp (event);
}
} // namespace ostrel
