#pragma once

// Tobrak's controls are the callback kit's EComponent generation: one normalised value, the
// parameter index and the editor's HVUICallback. Tobrak's editor never calls the base's setup;
// it sets callback and index through the setters or through each control's own set-up function.
//
// What Tobrak adds is a timer pull that tells whether it moved the control, for the editor's
// 16 ms poll.

#include <widgets-callback/EComponent.h>

namespace tobrak
{

using EComponent = harvelin::callback_widgets::EComponent;
using HVUICallback = harvelin::callback_widgets::HVUICallback;

/** Pulls the control's parameter value from its callback. An equal value (exact comparison)
    changes nothing and gives false; a different one is pushed with setValueAndRepaint, reported
    back through valueChanged when notify is set, and gives true. Without a callback: false. */
bool updateFromCallback (EComponent& control, bool notify);

} // namespace tobrak
