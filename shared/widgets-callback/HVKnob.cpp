/*
 * Paints the knob from the geometry and angle that the base class computes, which also handles the
 * mouse. The arc and the dot share one angle and one inset radius, so the dot sits on the arc's
 * end.
 */
#include "HVKnob.h"

#include "KitColours.h"

#include <cmath>

namespace harvelin::callback_widgets
{

void HVKnob::setup (int newParameterIndex, HVUICallback* newCallback)
{
    EComponent::setup (newParameterIndex, newCallback);
}

void HVKnob::paint (juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll (colours::panel());

    const auto k = layOutAndDrawCaption (g, true);
    const float r = k.radius;
    const auto c = k.centre;
    const float a = angleForValue (value);

    const juce::Rectangle<float> faceArea (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    g.setColour (colours::face());
    g.fillEllipse (faceArea);
    g.setColour (colours::ink());
    g.drawEllipse (faceArea, 1.0f);

    const float pi = juce::MathConstants<float>::pi;
    juce::Path arc;
    arc.addCentredArc (c.x, c.y, r - 5.0f, r - 5.0f, 0.0f, -3.0f * pi / 4.0f, a, true);
    g.setColour (colours::faintInk());
    g.strokePath (arc, juce::PathStrokeType (1.0f));

    // The angle runs clockwise from twelve o'clock, hence sine for x and minus cosine for y: value
    // 0.5 gives angle 0 and a dot straight above the centre.
    const juce::Point<float> dot (c.x + (r - 5.0f) * std::sin (a), c.y - (r - 5.0f) * std::cos (a));
    g.setColour (colours::ink());
    g.fillEllipse (dot.x - 3.0f, dot.y - 3.0f, 6.0f, 6.0f);
}

} // namespace harvelin::callback_widgets
