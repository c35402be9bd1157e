#pragma once

// A three-position selector: a framed bar of three segments with a caption above and three
// labels below (left, centre, right), joined to the segments by connector lines. Position p
// stands for the normalised value p / 10 (0, 0.1, 0.2). A click that starts and ends on the same
// other segment reports the new value; the editor pushes it back through setValue. Opaque.
//
// A product's variant with another design derives from it and keeps the press and release
// handling: it overrides the mapping between values and positions and the painting, and sets
// its own hit rectangles.
//
// Namespace: harvelin::callback_widgets.

#include "EComponent.h"

namespace harvelin::callback_widgets
{

class ThreeSwitch : public EComponent
{
public:
    ThreeSwitch();

    using EComponent::setup;

    /** Stores the texts, index and callback and measures the labels with font 0 at height 9.
        Label 0 is drawn at the left, label 2 at the right. */
    void setup (const juce::String& newCaption, const juce::String& label0, const juce::String& label1,
                const juce::String& label2, int newParameterIndex, HVUICallback* newCallback);

    /** Stores the value; position = positionForValue (value). */
    void setValue (float newValue, bool shouldRepaint) override;

    /** The segment whose hit rectangle (of the last paint) holds the point; the later one where
        they overlap; -1 for none. */
    int positionAt (float x, float y) const;

    int getPosition() const noexcept { return position; }
    int getPressedSegment() const noexcept { return pressed; }
    float getBodyWidth() const noexcept { return bodyWidth; }
    int getLabelWidth (int label) const noexcept { return labelWidths[juce::jlimit (0, 2, label)]; }
    juce::Rectangle<float> getHitRectangle (int segment) const noexcept { return hitRectangles[juce::jlimit (0, 2, segment)]; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** The position a value selects: the value times 10, to the nearest integer, within 0..2
        (0 for a non-number). */
    virtual int positionForValue (float newValue) const;

    /** The value a click on a position reports: p / 10. */
    virtual float valueForPosition (int newPosition) const;

    /** For a variant whose hit rectangles are fixed rather than laid out by paint. */
    void setHitRectangle (int segment, juce::Rectangle<float> area) noexcept { hitRectangles[juce::jlimit (0, 2, segment)] = area; }

private:
    juce::Rectangle<float> hitRectangles[3];
    juce::String caption { "?" };
    juce::String labels[3] { "??", "??", "??" };
    int labelWidths[3] {};
    float bodyWidth = 0.0f;
    int position = 0;  // 0..2
    int pressed = -1;  // segment under the mouse-down, -1 = none

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeSwitch)
};

} // namespace harvelin::callback_widgets
