#pragma once

// The base of product sliders: enter, exit, press, release, wheel and double-click reset. A
// subclass adds its own mouseDrag (using and updating lastMouseX / lastMouseY) and paint. Every
// callback call is skipped while the callback is null. Not opaque.
//
// Namespace: harvelin::callback_widgets.

#include "GestureControl.h"

namespace harvelin::callback_widgets
{

class HVSliderBase : public GestureControl
{
public:
    HVSliderBase() = default;

    void mouseDown (const juce::MouseEvent&) override;

    /** Resets to the editor's default as one complete gesture of its own. */
    void mouseDoubleClick (const juce::MouseEvent&) override;

    /** 0.2 per unit of wheel travel, 0.02 with Alt; clamped to 0..1. */
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVSliderBase)
};

} // namespace harvelin::callback_widgets
