#include "HVSlider.h"

#include <cmath>

namespace harvelin::parameter_widgets
{
HVSlider::HVSlider()
{
    value = 0.5f;
}

void HVSlider::setup (int index, HVParameterDelegate* newDelegate, juce::Image cap, int newCapWidth,
                      int newCapHeight, int ignored, juce::Image track, float newTrackThickness)
{
    juce::ignoreUnused (ignored);
    setParameterIndex (index);
    setDelegate (newDelegate);
    horizontal = false;
    capImage = std::move (cap);
    capWidth = static_cast<float> (newCapWidth);
    capHeight = static_cast<float> (newCapHeight);

    if (track.isValid())
    {
        trackFlag = true;
        trackImage = std::move (track);
        trackThickness = std::trunc (newTrackThickness);
    }

    repaint();
}

juce::Rectangle<float> HVSlider::getCapBounds() const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (horizontal)
        return { (w - capWidth) * value, h / 2.0f - capHeight / 2.0f, capWidth, capHeight };

    return { w / 2.0f - capWidth / 2.0f, (1.0f - value) * (h - capHeight), capWidth, capHeight };
}

void HVSlider::paintWithoutImage (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    g.setColour (juce::Colour (0xff333333));

    if (horizontal)
        g.fillRect (capWidth / 2.0f, h / 2.0f - 1.0f, w - capWidth, 2.0f);
    else
        g.fillRect (w / 2.0f - 1.0f, capHeight / 2.0f, 2.0f, h - capHeight);

    g.fillRoundedRectangle (getCapBounds(), 3.0f);
}

void HVSlider::paint (juce::Graphics& g)
{
    if (! capImage.isValid())
    {
        paintWithoutImage (g);
        return;
    }

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());

    if (trackFlag)
    {
        const auto trackBox = horizontal
                                  ? juce::Rectangle<float> (capWidth / 2.0f, h / 2.0f - trackThickness / 2.0f, w - capWidth, trackThickness)
                                  : juce::Rectangle<float> (w / 2.0f - trackThickness / 2.0f, capHeight / 2.0f, trackThickness, h - capHeight);
        g.drawImage (trackImage, trackBox, juce::RectanglePlacement::stretchToFit);
    }

    g.drawImage (capImage, getCapBounds(), juce::RectanglePlacement::stretchToFit);
}

// Enter and exit report only with a delegate set, so that a slider that is shown before its
// editor binds it cannot crash.
void HVSlider::mouseEnter (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseEntered (this, parameterIndex);

    repaint();
}

void HVSlider::mouseExit (const juce::MouseEvent&)
{
    if (delegate != nullptr)
        delegate->mouseExited (this, parameterIndex);

    repaint();
}

void HVSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    lastMousePosition = e.getMouseDownPosition().roundToInt();

    if (delegate != nullptr)
    {
        gestureOpen = true;
        delegate->beginGesture (this, parameterIndex);
    }
}

void HVSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto fine = e.mods.isAltDown() ? 0.1f : 1.0f;
    auto newValue = value;

    if (horizontal)
        newValue += static_cast<float> (e.x - lastMousePosition.x) * fine / static_cast<float> (juce::jmax (60, getWidth()));
    else
        newValue -= static_cast<float> (e.y - lastMousePosition.y) * fine / static_cast<float> (juce::jmax (60, getHeight()));

    setValue (juce::jlimit (0.0f, 1.0f, newValue), false);
    lastMousePosition = { e.x, e.y };

    if (delegate != nullptr)
        delegate->valueChanged (this, parameterIndex, value);

    repaint();
}

void HVSlider::mouseUp (const juce::MouseEvent&)
{
    // A gesture the mouse-down opened is always closed, even when the slider was disabled
    // meanwhile: a host must never be left inside a change gesture.
    if (! gestureOpen)
        return;

    gestureOpen = false;

    if (delegate != nullptr)
        delegate->endGesture (this, parameterIndex);
}

void HVSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (! isEnabled() || delegate == nullptr)
        return;

    setValue (sanitiseNormalisedValue (delegate->getDefaultValue (parameterIndex), value), false);
    delegate->beginGesture (this, parameterIndex);
    delegate->valueChanged (this, parameterIndex, value);
    delegate->endGesture (this, parameterIndex);
    repaint();
}

void HVSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;

    const auto step = e.mods.isAltDown() ? 0.02f : 0.2f;
    setValue (juce::jlimit (0.0f, 1.0f, value + wheel.deltaY * step), false);

    if (delegate != nullptr)
        delegate->valueChanged (this, parameterIndex, value);

    repaint();
}
} // namespace harvelin::parameter_widgets
