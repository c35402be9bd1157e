#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::presets
{
/** The look of a product's preset bar, filled by the product's editor and passed by value to
    the preset browser, which keeps a copy in the bar. */
struct PresetManagerStyle
{
    juce::Font font;                 // the bar's typeface
    float fontHeight = 14.0f;        // the height the bar sets on it
    juce::Image barBackground;       // may be invalid; drawn stretched over the whole bar
    juce::Colour textColourValid { 0xffffffffu };   // the shown preset is valid
    juce::Colour textColourInvalid { 0xff808080u }; // the shown preset is unsaved or missing
    juce::Image previousNormal, previousDown, previousDisabled;
    juce::Image nextNormal, nextDown, nextDisabled;
    juce::Point<float> arrowSize;    // the size at which the arrow images are drawn (units)
    bool showArrows = false;         // whether the bar has previous and next buttons
};
} // namespace harvelin::presets
