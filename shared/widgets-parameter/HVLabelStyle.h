#pragma once

#include <juce_graphics/juce_graphics.h>

namespace harvelin::parameter_widgets
{
/** The look of a control's label in the pre-rendered background.

    Placement codes, relative to the control (w x h) and the label box (text width x font
    height + 5): 0 centred above, 1 right of it, 2 centred below, 3 left of it, 4 above at the
    left edge, 5 above at the right edge, 6 below at the left edge, 7 below at the right edge,
    8 centred on it; other codes put the box at the control's origin. Only the text colour is
    drawn; the other two colours and the four floats are carried for the controls that use them.
*/
struct HVLabelStyle
{
    HVLabelStyle (juce::Colour colour, float fontHeightIn, juce::Font fontIn)
        : textColour (colour), secondColour (colour), thirdColour (colour),
          font (fontIn.withHeight (fontHeightIn)), fontHeight (fontHeightIn)
    {
    }

    int placement = 2;
    juce::Colour textColour, secondColour, thirdColour;
    float extraA = 0.0f, extraB = 0.0f, extraC = 0.0f, extraD = 3.0f;
    juce::Point<float> labelOffset;   // added to the label position, canvas pixels
    juce::Font font;
    float fontHeight;                 // canvas pixels
};
} // namespace harvelin::parameter_widgets
