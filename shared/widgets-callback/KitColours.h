#pragma once

// The colours of the callback kit's controls, built from red, green, blue and alpha fractions.
//
// Namespace: harvelin::callback_widgets.

#include <juce_graphics/juce_graphics.h>

namespace harvelin::callback_widgets::colours
{

inline juce::Colour panel() { return juce::Colour::fromFloatRGBA (0.85f, 0.85f, 0.77f, 1.0f); }
inline juce::Colour face() { return juce::Colour::fromFloatRGBA (0.8f, 0.8f, 0.72f, 1.0f); }
inline juce::Colour ink() { return juce::Colour::fromFloatRGBA (0.25f, 0.25f, 0.24f, 1.0f); }
inline juce::Colour faintInk() { return juce::Colour::fromFloatRGBA (0.25f, 0.25f, 0.24f, 0.3f); }
inline juce::Colour caption() { return juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.6f); }

} // namespace harvelin::callback_widgets::colours
