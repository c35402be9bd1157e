#pragma once

// What the two rotary knobs of the kit share: their layout (knob circle with a caption below)
// and their mouse handling. Dragging up raises the value, a full sweep taking H / 0.45 pixels
// (ten times that with Alt); the wheel steps by 0.2 per unit of wheel travel (0.02 with Alt);
// a double-click resets to the editor's default. Mouse-down opens a host gesture, mouse-up
// closes it.
//
// Namespace: harvelin::callback_widgets.

#include "GestureControl.h"

namespace harvelin::callback_widgets
{

/** A knob's layout in its own coordinates, recomputed at every paint from its size. */
struct KnobGeometry
{
    float radius = 0.0f;           // r
    bool tooSmallForCaption = false;
    float verticalOffset = 0.0f;   // v: centres the knob and caption block vertically
    juce::Rectangle<int> captionArea;
    juce::Point<float> centre;     // used for hit testing and mousePressed

    static KnobGeometry forSize (int width, int height);
};

class KnobBase : public GestureControl
{
public:
    KnobBase();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    /** Inside when nearer the knob centre than radius + 10 (centre and radius of the last
        paint; before the first paint the centre is 0, 0 and the radius 0). */
    bool hitTest (int x, int y) override;

    void resized() override {}

    /** The rotation of the knob for a value: -135 degrees at 0 to +135 degrees at 1, radians
        clockwise from twelve o'clock. */
    static float angleForValue (float normalisedValue);

protected:
    /** The height in pixels that one full sweep of the value is measured against (before the
        0.45 drag factor): the control's height. A value of 0 or less leaves a drag without
        effect on the value. */
    virtual float dragTravel() const;

    /** Computes the layout for the current size, stores centre and radius for hit testing and
        draws the caption (unless the knob is too small or drawCaption is false). */
    KnobGeometry layOutAndDrawCaption (juce::Graphics& g, bool drawCaption);

    float centreX = 0.0f, centreY = 0.0f;
    float radius = 0.0f;
};

} // namespace harvelin::callback_widgets
