#include "ui/HVImageKnob.h"

#include "ui/TobrakImages.h"

namespace tobrak
{

// The kit knob reports its stored centre with mousePressed; this knob never lays out a circle,
// so the centre stays at (0, 0), which is the point Tobrak's editor expects.
HVImageKnob::HVImageKnob() { setOpaque (false); }

void HVImageKnob::setImage (const juce::Image& newImage)
{
    knobImage = newImage;
    repaint();
}

void HVImageKnob::paint (juce::Graphics& g)
{
    drawImageCentredAt (g, knobImage, { 0.0f, 0.0f, static_cast<float> (getWidth()) }, 1.0f, angleForValue (value));
}

void HVImageKnob::mouseEnter (const juce::MouseEvent& e)
{
    hover = true;
    KnobBase::mouseEnter (e);
}

void HVImageKnob::mouseExit (const juce::MouseEvent& e)
{
    hover = false;
    KnobBase::mouseExit (e);
}

float HVImageKnob::dragTravel() const { return std::max (60.0f, static_cast<float> (getHeight())); }

void HVImageKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || callback == nullptr)
        return;

    const float d = callback->getDefaultValue (parameterIndex);
    value = d;
    callback->beginGesture (this, parameterIndex);
    callback->mousePressed (this, parameterIndex, { 0.0f, 0.0f });
    callback->valueChanged (this, parameterIndex, d);
    callback->mouseReleased (this, parameterIndex);
    callback->endGesture (this, parameterIndex);
    repaint();
}

bool HVImageKnob::hitTest (int x, int y) { return juce::Component::hitTest (x, y); }

} // namespace tobrak
