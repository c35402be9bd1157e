/*
 * Draws the knob in layers: caption, still background, turned handle, tick marks. The base class
 * works out the layout and stores the centre and radius its mouse handling needs; this code adds
 * the images and where they go. The current value reaches the picture only as the handle's
 * rotation.
 */
#include "HVImageKnob.h"

#include "EmbeddedResources.h"
#include "KitColours.h"

#include <cmath>

namespace harvelin::callback_widgets
{

void HVImageKnob::setup (int newParameterIndex, HVUICallback* newCallback)
{
    EComponent::setup (newParameterIndex, newCallback);
    knobImage = loadImage ("knob");
    handleImage = loadImage ("knobhandle");
}

void HVImageKnob::setCaptionHidden (bool shouldHide)
{
    hideCaption = shouldHide;
    repaint();
}

void HVImageKnob::paint (juce::Graphics& g) { paintWithDisplayScale (g, getDisplayScale()); }

void HVImageKnob::paintWithDisplayScale (juce::Graphics& g, float displayScale)
{
    if (isOpaque())
        g.fillAll (colours::panel());

    // Needed even with the caption hidden, because this call also stores the centre and radius
    // that hitTest reads.
    const auto k = layOutAndDrawCaption (g, ! hideCaption);
    const float W = static_cast<float> (getWidth());
    const float H = static_cast<float> (getHeight());
    const float v = k.verticalOffset;
    const float a = angleForValue (value);

    // Images are drawn with the opacity of the current colour, and the caption colour has alpha
    // 0.6, so an opaque colour has to be set first.
    g.setColour (juce::Colours::black);
    if (knobImage.isValid())
        g.drawImage (knobImage, { W / 2.0f - 40.5f, 4.0f - v, 81.0f, 80.0f }, juce::RectanglePlacement::stretchToFit);

    // The handle image is drawn at its nominal size: a double-density image at half its pixels.
    const float d = displayScale > 1.0f ? 2.0f : displayScale;
    // A scale of zero, below zero or NaN would give an unusable size, and a non-finite value an
    // unusable angle; the handle is then left out.
    if (handleImage.isValid() && std::isfinite (d) && d > 0.0f && std::isfinite (a))
    {
        const float hw = static_cast<float> (handleImage.getWidth()) / d;
        const float hh = static_cast<float> (handleImage.getHeight()) / d;
        const juce::Rectangle<float> box (W / 2.0f - hw / 2.0f, H / 2.0f - hw / 2.0f, hw, hh);
        const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred)
                             .getTransformToFit (handleImage.getBounds().toFloat(), box);
        // Turns about the control's centre first, then moves that pivot to 44 - v, the middle of a
        // background 80 high that starts at 4 - v.
        g.drawImageTransformed (handleImage, fit.rotated (a, W / 2.0f, H / 2.0f)
                                                 .translated (0.0f, (44.0f - v) - H / 2.0f));
    }

    // Tick marks at the ends of the travel, lower left and lower right of the drawn knob.
    const float pi = juce::MathConstants<float>::pi;
    const juce::Point<float> drawnCentre (W / 2.0f, 44.0f - v);
    g.setColour (colours::ink());
    for (const float angle : { -5.0f * pi / 4.0f, pi / 4.0f })
    {
        // These angles count from three o'clock, a quarter turn less than angleForValue: its -3 pi
        // / 4 at value 0 is -5 pi / 4 here.
        const juce::Point<float> direction (std::cos (angle), std::sin (angle));
        g.drawLine ({ drawnCentre + direction * (k.radius + 4.0f), drawnCentre + direction * (k.radius + 10.0f) }, 1.0f);
    }
}

} // namespace harvelin::callback_widgets
