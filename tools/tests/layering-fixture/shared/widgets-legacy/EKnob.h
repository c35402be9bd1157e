#pragma once
#include <widgets-callback/EmbeddedResources.h> // allowed: kit-not-built-on (a listed exception)
#include <widgets-callback/Knob.h> // forbidden: kit-not-built-on
#include <juce_gui_basics/juce_gui_basics.h> // allowed: ui-in-signal-processing
