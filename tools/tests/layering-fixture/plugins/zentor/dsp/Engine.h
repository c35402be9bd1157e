#pragma once
#include <widgets-legacy/QDAEEffect.h> // allowed: ui-in-signal-processing (the effect base has no user interface)
#include <widgets-legacy/EKnob.h> // forbidden: ui-in-signal-processing (a control of the legacy kit)
