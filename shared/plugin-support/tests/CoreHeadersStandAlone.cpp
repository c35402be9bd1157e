// Compiled with the core's include root alone: each core header stands on the standard library.
#include <plugin/DesignFrequency.h>
#include <plugin/InputCleaning.h>
#include <plugin/NormalisedValue.h>
#include <plugin/PeakHandOff.h>
#include <plugin/ShortFade.h>
