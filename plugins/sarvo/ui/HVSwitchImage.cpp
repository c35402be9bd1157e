/*
 * Shows one of two images for its value and turns clicks into callback calls. A full click gives
 * beginGesture, then valueChanged if the release is inside, then endGesture, so the change arrives
 * while the gesture is open. gestureOpen carries the press over to the release.
 */
#include "ui/HVSwitchImage.h"

#include <widgets-callback/EmbeddedResources.h>

namespace sarvo
{

void HVSwitchImage::setup (const juce::String& onImageName, const juce::String& offImageName, int newParameterIndex,
                           HVUICallback* newCallback)
{
    parameterIndex = newParameterIndex;
    callback = newCallback;
    onImage = harvelin::callback_widgets::loadImage (onImageName.toRawUTF8());
    offImage = harvelin::callback_widgets::loadImage (offImageName.toRawUTF8());
}

void HVSwitchImage::mouseEnter (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseEntered (this, parameterIndex);
}

void HVSwitchImage::mouseExit (const juce::MouseEvent&)
{
    if (callback != nullptr)
        callback->mouseExited (this, parameterIndex);
}

void HVSwitchImage::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled() || callback == nullptr)
        return;
    gestureOpen = true;
    callback->beginGesture (this, parameterIndex);
}

void HVSwitchImage::mouseUp (const juce::MouseEvent& e)
{
    // A gesture opened by mouse-down is always closed, even when the switch was disabled while
    // the button was held.
    if (! isEnabled() && ! gestureOpen)
        return;

    const float x = e.position.x, y = e.position.y;
    // The right and bottom edges are outside: on a switch 44 wide, x = 43.9 toggles and x = 44
    // only ends the gesture.
    const bool inside = x >= 0.0f && y >= 0.0f && x < static_cast<float> (getWidth()) && y < static_cast<float> (getHeight());
    if (inside && isEnabled())
    {
        // Exactly 0.5 counts as off, as in paint, so a click there gives 1.
        const float newValue = value <= 0.5f ? 1.0f : 0.0f;
        setValue (newValue, true);
        if (callback != nullptr)
            callback->valueChanged (this, parameterIndex, newValue);
    }

    gestureOpen = false;
    if (callback != nullptr)
        callback->endGesture (this, parameterIndex);
}

void HVSwitchImage::paint (juce::Graphics& g)
{
    const auto& image = value > 0.5f ? onImage : offImage;
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace sarvo
