/*
 * Draws a knob from its images and decides which mouse events reach the base knob. setup and
 * setLinked put in place the state that painting reads, and the angle comes from the inherited
 * value. The linked flag both dims the knob image and holds back press and drag, while
 * pressedUnlinked remembers a press that was let through.
 */
#include "ui/HVImageKnob.h"

#include <widgets-callback/EmbeddedResources.h>

#include <cmath>

namespace sarvo
{

HVImageKnob::HVImageKnob() { setOpaque (false); }

void HVImageKnob::setup (int newParameterIndex, const char* knobImageName, const char* backgroundImageName,
                         HVUICallback* newCallback)
{
    parameterIndex = newParameterIndex;
    callback = newCallback;
    smallKnob = false;
    linked = false;
    knobImage = harvelin::callback_widgets::loadImage (knobImageName);
    hasBackground = backgroundImageName != nullptr && *backgroundImageName != 0;
    backgroundImage = hasBackground ? harvelin::callback_widgets::loadImage (backgroundImageName) : juce::Image();
}

void HVImageKnob::setLinked (bool shouldBeLinked, float linkedValue)
{
    // While the flag stays the same, a new linkedValue is dropped; later values have to arrive
    // another way, as from the editor's timer.
    if (shouldBeLinked == linked)
        return;
    linked = shouldBeLinked;
    value = linkedValue;
    repaint();
}

void HVImageKnob::mouseDown (const juce::MouseEvent& e)
{
    if (linked)
        return;
    pressedUnlinked = true;
    KnobBase::mouseDown (e);
}

void HVImageKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! linked)
        KnobBase::mouseDrag (e);
}

void HVImageKnob::mouseUp (const juce::MouseEvent& e)
{
    // A knob linked while the button was held still closes the gesture its press opened.
    if (linked && ! pressedUnlinked)
        return;
    pressedUnlinked = false;
    KnobBase::mouseUp (e);
}

void HVImageKnob::paint (juce::Graphics& g) { paintWithDisplayScale (g, harvelin::callback_widgets::getDisplayScale()); }

void HVImageKnob::paintWithDisplayScale (juce::Graphics& g, float displayScale)
{
    const auto k = layOutAndDrawCaption (g, false);
    const float W = static_cast<float> (getWidth());
    const float H = static_cast<float> (getHeight());
    const float v = k.verticalOffset;
    const float a = angleForValue (value);
    // Every scale above 1 counts as double density, so at 1.5 an image 186 pixels wide is drawn 93
    // wide. A NaN, zero or negative scale passes through and fails the next check, so no image is
    // drawn.
    const float d = displayScale > 1.0f ? 2.0f : displayScale;
    const bool densityUsable = std::isfinite (d) && d > 0.0f;

    // Images are drawn with the current colour's opacity, so an opaque colour has to be set before
    // the background.
    g.setColour (juce::Colours::black);

    if (hasBackground && backgroundImage.isValid() && densityUsable)
    {
        const float bw = static_cast<float> (backgroundImage.getWidth()) / d;
        const float bh = static_cast<float> (backgroundImage.getHeight()) / d;
        g.drawImage (backgroundImage, { W / 2.0f - bw / 2.0f, (44.0f - v) - bh / 2.0f, bw, bh },
                     juce::RectanglePlacement::stretchToFit);
    }

    g.setOpacity (linked ? 0.5f : 1.0f);

    if (knobImage.isValid() && densityUsable && std::isfinite (a))
    {
        const float kw = static_cast<float> (knobImage.getWidth()) / d;
        const float kh = static_cast<float> (knobImage.getHeight()) / d;
        const juce::Rectangle<float> box (W / 2.0f - kw / 2.0f, H / 2.0f - kw / 2.0f, kw, kh);
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                             .getTransformToFit (knobImage.getBounds().toFloat(), box);
        const float lift = smallKnob ? 16.0f : 10.0f;
        // The turn about the component's centre comes before the lift; lifting first would make
        // the image swing round a point below its middle.
        g.drawImageTransformed (knobImage, fit.rotated (a, W / 2.0f, H / 2.0f).translated (0.0f, -lift));
    }

    g.setOpacity (1.0f);
}

} // namespace sarvo
