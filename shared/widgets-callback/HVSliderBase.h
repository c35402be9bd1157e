#pragma once

// The base of product sliders: enter, exit, press, release, wheel and double-click reset. A
// subclass adds its own mouseDrag (using and updating lastMouseX / lastMouseY) and paint. Every
// callback call is skipped while the callback is null. Not opaque.
//
// Namespace: harvelin::callback_widgets.

#include "EComponent.h"

namespace harvelin::callback_widgets
{

class HVSliderBase : public EComponent
{
public:
    HVSliderBase() = default;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    /** Resets to the editor's default as one complete gesture of its own. */
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** 0.2 per unit of wheel travel, 0.02 with Alt; clamped to 0..1. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

protected:
    int lastMouseX = 0, lastMouseY = 0;

private:
    bool gestureOpen = false; // a mouse-down began a gesture that the mouse-up has to end

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVSliderBase)
};

} // namespace harvelin::callback_widgets
