#pragma once

#include "HVParameterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::parameter_widgets
{
/** The mouse handling the kit's knob and slider share; each says only how a drag moves its value.

    Enter and exit are reported to the delegate (when one is set). A press on an enabled control
    opens a change gesture, which its release always closes, even when the control was disabled
    meanwhile, so that a host is never left inside a gesture. A double-click sets the delegate's
    default inside a gesture of its own; the wheel moves the value by 0.2 per wheel unit (0.02
    with Alt). A disabled control ignores presses, drags, double-clicks and the wheel.
    Message thread only.
*/
class HVDragControl : public HVParameterComponent
{
public:
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    /** True between a press that began a gesture and the release (or endOpenGesture) that ends it. */
    bool isGestureOpen() const noexcept { return gestureOpen; }

    /** Ends the gesture a press began and no release has ended yet, as the release would; the
        release then ends nothing. For an owner that goes away in the middle of a drag (an editor
        closed while the mouse is down), so that the host is never left inside a gesture.
        Nothing when no gesture is open. */
    void endOpenGesture();

protected:
    /** Shows newValue (held to 0..1), reports it to the delegate and repaints. */
    void moveValueTo (float newValue);

    juce::Point<int> lastMousePosition; // where the last press or drag step was

private:
    bool gestureOpen = false; // a mouse-down began a gesture that its mouse-up has not ended
};
} // namespace harvelin::parameter_widgets
