#pragma once

#include "HVBackgroundElement.h"
#include "HVDragControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::parameter_widgets
{
/** Draws the whole image rotated by angle (radians, clockwise) about its centre, scaled
    uniformly by area width / image width and placed at area's top-left corner, at the given
    opacity. The area's height is not used. Nothing for an invalid image. */
void drawRotatedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                       float opacity, float angle);

/** A rotary knob drawn from one rotated image, bound to one parameter.

    Value 0..1 maps to the angle (2 x value - 1) x maximum angle, so 0.5 points straight up and
    the default maximum angle of 3 pi/4 gives a 270 degree travel. Dragging down turns it down
    (0.45 of the pixels moved, divided by the height but by at least 60 pixels; a tenth with
    Alt); the wheel moves it by 0.2 per wheel unit (0.02 with Alt); a double-click sets the
    delegate's default. Every change is reported through the delegate, drags and double-clicks
    inside a change gesture. A disabled knob ignores the mouse and the wheel. Without an image
    it paints a vector placeholder. Its label and static image go into the pre-rendered
    background. Message thread only.
*/
class HVImageKnob : public HVDragControl,
                    public HVBackgroundElement
{
public:
    HVImageKnob() = default;
    ~HVImageKnob() override = default;

    /** Store and repaint only when the value changed. */
    void setValue (float newValue, bool shouldRepaint) override;
    void setValueAndRepaint (float newValue) override;
    void setValueFor (int index, float newValue) override;

    /** Radians: (2 x value - 1) x getMaxAngle(). */
    virtual float valueToAngle (float value);

    /** The placeholder without an image: an ellipse over the bounds and a 5 x 5 dot on its
        rim at angle (radians; 0 at the bottom, pi at the top). paint passes pi minus the
        value's angle. */
    virtual void paintWithoutImage (juce::Graphics& g, float angle);

    virtual float getMaxAngle() { return maxAngle; }
    virtual void setMaxAngle (float newMaxAngle) { maxAngle = newMaxAngle; }

    void setKnobImage (juce::Image image) { knobImage = std::move (image); repaint(); }
    const juce::Image& getKnobImage() const noexcept { return knobImage; }
    void setDragSensitivity (float sensitivity) noexcept { dragSensitivity = sensitivity; }
    float getDragSensitivity() const noexcept { return dragSensitivity; }

    void paint (juce::Graphics& g) override;
    void mouseDrag (const juce::MouseEvent& e) override;

protected:
    juce::Image knobImage;
    float maxAngle = 2.3561945f;   // radians, 3 pi/4
    float dragSensitivity = 0.45f; // value units per pixel, before the height divisor

private:

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVImageKnob)
};
} // namespace harvelin::parameter_widgets
