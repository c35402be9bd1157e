/*
 * Turns a release inside the control into a state, and that state into a value sent to the
 * callback as begin, change and end. Drawing and the two-state toggle read the state back from the
 * stored value through one helper, so the picture and the next toggle agree. Until setup has run
 * there are no images and paint draws nothing.
 */
#include "ui/HVMultiSwitch.h"

#include <cmath>

namespace tobrak
{
namespace
{
/** trunc(count * fraction) within 0..count-1; 0 for a non-finite fraction. */
int stateIndex (float fraction, int count)
{
    const float scaled = static_cast<float> (count) * fraction;
    // NaN would pass through jlimit, and casting it to int is undefined, so it is caught here.
    if (! std::isfinite (scaled))
        return 0;
    // With two states 0.5 gives 1, and a full 1.0 gives 2, which the limit brings back to 1.
    return static_cast<int> (juce::jlimit (0.0f, static_cast<float> (count - 1), std::trunc (scaled)));
}
} // namespace

void HVMultiSwitch::setup (int newParameterIndex, const juce::StringArray& imageNames, int numberOfStates,
                           HVUICallback* newCallback, ImageLoader loader)
{
    pressed = false;
    parameterIndex = newParameterIndex;
    callback = newCallback;
    numStates = std::max (1, numberOfStates);

    images.clearQuick();
    // A missing image still takes its place in the array, so an image's position stays equal to
    // its state number.
    for (int i = 0; i < numStates; ++i)
        images.add (i < imageNames.size() && loader != nullptr ? loader (imageNames[i].toRawUTF8()) : juce::Image());
}

int HVMultiSwitch::getState() const noexcept { return stateIndex (value, numStates); }

void HVMultiSwitch::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void HVMultiSwitch::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    const float x = e.position.x, y = e.position.y;
    const auto W = static_cast<float> (getWidth()), H = static_cast<float> (getHeight());
    if (callback != nullptr && x >= 0.0f && x < W && y >= 0.0f && y < H)
    {
        bool changed = true;
        float newValue = 0.0f;
        if (numStates == 2)
        {
            const int n = stateIndex (value, 2);
            newValue = static_cast<float> ((n + 1) % 2) * 0.5f;
        }
        else
        {
            // x < W has already ruled out a zero width. With three states and a width of 90, a
            // release at x 50 gives 1.67, so state 1 and the value 1/3.
            const int clicked = stateIndex (x / W, numStates);
            changed = clicked != getState();
            newValue = static_cast<float> (clicked) / static_cast<float> (numStates);
        }

        if (changed)
        {
            setValue (newValue, true);
            callback->beginGesture (this, parameterIndex);
            callback->valueChanged (this, parameterIndex, newValue);
            callback->endGesture (this, parameterIndex);
        }
    }
    repaint();
}

void HVMultiSwitch::paint (juce::Graphics& g)
{
    const int s = getState();
    if (s < images.size() && images.getReference (s).isValid())
        g.drawImage (images.getReference (s), getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

} // namespace tobrak
