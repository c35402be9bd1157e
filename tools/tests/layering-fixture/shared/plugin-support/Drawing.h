#pragma once
#include <juce_graphics/juce_graphics.h> // allowed: ui-in-signal-processing (not signal processing)
