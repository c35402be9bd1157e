#pragma once
#include <dsp/Vec.h> // allowed: kit-not-built-on (the callback kit builds on the DSP kit)
#include <juce_gui_basics/juce_gui_basics.h> // allowed: ui-in-signal-processing (a widget kit)
