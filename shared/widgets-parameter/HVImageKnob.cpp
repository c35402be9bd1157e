/*
 * Maps a value to an angle and paints the knob at it, either as a rotated image or as an ellipse
 * with a dot. Vertical drags become value steps that go through the base class's moveValueTo,
 * which clamps, reports and repaints.
 */
#include "HVImageKnob.h"

#include <cmath>

namespace harvelin::parameter_widgets
{
void drawRotatedImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area,
                       float opacity, float angle)
{
    if (! image.isValid())
        return;

    const auto width = static_cast<float> (image.getWidth());
    const auto height = static_cast<float> (image.getHeight());

    g.setOpacity (opacity);
    // Order matters: the rotation pivots on the centre in image pixels, before scaling and moving.
    // A 128 x 128 image in a 64 wide area at (10, 0) has its pivot go from (64, 64) to (32, 32) to
    // (42, 32).
    g.drawImageTransformed (image, juce::AffineTransform::rotation (angle, width / 2.0f, height / 2.0f)
                                       .scaled (area.getWidth() / width)
                                       .translated (area.getX(), area.getY()));
}

void HVImageKnob::setValue (float newValue, bool shouldRepaint)
{
    if (newValue == value)
        return;

    HVParameterComponent::setValue (newValue, shouldRepaint);
}

void HVImageKnob::setValueAndRepaint (float newValue)
{
    setValue (newValue, true);
}

void HVImageKnob::setValueFor (int index, float newValue)
{
    juce::ignoreUnused (index);
    setValue (newValue, true);
}

float HVImageKnob::valueToAngle (float v)
{
    return (2.0f * v - 1.0f) * getMaxAngle();
}

void HVImageKnob::paintWithoutImage (juce::Graphics& g, float angle)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    const auto rx = w / 2.0f - 5.0f;
    const auto ry = h / 2.0f - 5.0f;

    g.setColour (juce::Colour (0xa0222222));
    g.fillEllipse (0.0f, 0.0f, w, h);
    g.setColour (juce::Colour (0xfff0f0f0));
    g.fillEllipse (std::sin (angle) * rx + rx + 2.5f, std::cos (angle) * ry + ry + 2.5f, 5.0f, 5.0f);
}

void HVImageKnob::paint (juce::Graphics& g)
{
    const auto angle = valueToAngle (getValue());

    // The placeholder measures from the bottom, hence pi minus the angle: value 0.5 gives pi,
    // which puts the dot at the top.
    if (knobImage.isValid())
        drawRotatedImage (g, knobImage, getLocalBounds().toFloat(), 1.0f, angle);
    else
        paintWithoutImage (g, juce::MathConstants<float>::pi - angle);
}

void HVImageKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    auto d = static_cast<float> (e.y - lastMousePosition.y) * dragSensitivity;

    if (e.mods.isAltDown())
        d *= 0.1f;

    // Each step is relative to the last one, so pressing Alt in mid-drag changes the speed without
    // a jump.
    lastMousePosition = { e.x, e.y };
    // Moving 20 pixels up on a knob 90 high gives d = -9, which raises the value by 0.1.
    moveValueTo (value - d / static_cast<float> (juce::jmax (60, getHeight())));
}
} // namespace harvelin::parameter_widgets
