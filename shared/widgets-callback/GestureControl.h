#pragma once

// What the kit's knobs and sliders share about the mouse: enter and exit are reported to the
// callback, a press on an enabled control opens a change gesture, and the release always closes
// the gesture its press opened, even when the control was disabled while the button was held,
// so the host never keeps a parameter in an endless gesture. Every callback call is skipped
// while the callback is null.
//
// Namespace: harvelin::callback_widgets.

#include "EComponent.h"

namespace harvelin::callback_widgets
{

class GestureControl : public EComponent
{
public:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    /** The press of an enabled control: remembers the position in lastMouseX / lastMouseY,
        opens the gesture and reports the press at pressedAt. */
    void beginPress (const juce::MouseEvent& e, juce::Point<float> pressedAt);

    int lastMouseX = 0, lastMouseY = 0;

private:
    bool gestureOpen = false; // a mouse-down began a gesture that the mouse-up has to end
};

} // namespace harvelin::callback_widgets
