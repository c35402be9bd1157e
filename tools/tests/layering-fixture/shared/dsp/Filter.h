#pragma once
#include "Vec.h" // allowed: kit-not-built-on (its own kit)
#include <juce_audio_basics/juce_audio_basics.h> // allowed: ui-in-signal-processing (no user interface)
#include <plugin-support/Limits.h> // allowed: layer-includes-above (a layer beneath the kits)
#include <widgets-callback/Knob.h> // forbidden: kit-not-built-on
#include <juce_gui_basics/juce_gui_basics.h> // forbidden: ui-in-signal-processing
#include <plugin-support/Drawing.h> // forbidden: ui-in-signal-processing (through the layer's header)
