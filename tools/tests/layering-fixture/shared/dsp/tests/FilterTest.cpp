#include <dsp/Filter.h> // allowed: kit-not-built-on
#include <juce_gui_basics/juce_gui_basics.h> // allowed: ui-in-signal-processing (test code)
#include <TestSupport.h> // allowed: harness-in-production (test code)
