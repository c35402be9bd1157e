#include "ui/ThreeSwitch.h"

#include <widgets-callback/EmbeddedResources.h>

namespace sarvo
{

void ThreeSwitch::setup (const juce::String& labelImageName, int newParameterIndex, HVUICallback* newCallback)
{
    using harvelin::callback_widgets::loadImage;

    parameterIndex = newParameterIndex;
    callback = newCallback;
    labelImage = loadImage (labelImageName.toRawUTF8());
    const char* onNames[] = { "filter_btn1_on", "filter_btn2_on", "filter_btn3_on" };
    const char* offNames[] = { "filter_btn1_off", "filter_btn2_off", "filter_btn3_off" };
    for (int i = 0; i < 3; ++i)
    {
        onImages[i] = loadImage (onNames[i]);
        offImages[i] = loadImage (offNames[i]);
        hitRectangles[i] = { 55.0f * static_cast<float> (i), 0.0f, 30.0f, 30.0f };
    }
}

void ThreeSwitch::setValue (float newValue, bool shouldRepaint)
{
    value = newValue;
    // The upper bound is compared in double precision: the float nearest 0.66 lies above it.
    if (newValue < 0.33f)
        position = 0;
    else if (static_cast<double> (newValue) > 0.66)
        position = 2;
    else
        position = 1;
    if (shouldRepaint)
        repaint();
}

int ThreeSwitch::positionAt (float x, float y) const
{
    int found = -1;
    for (int i = 0; i < 3; ++i)
    {
        const auto& r = hitRectangles[i];
        if (x >= r.getX() && y >= r.getY() && x < r.getRight() && y < r.getBottom())
            found = i;
    }
    return found;
}

void ThreeSwitch::mouseDown (const juce::MouseEvent& e)
{
    pressed = positionAt (e.position.x, e.position.y);
    repaint();
    if (callback != nullptr)
        callback->beginGesture (this, parameterIndex);
}

void ThreeSwitch::mouseUp (const juce::MouseEvent& e)
{
    const int p = positionAt (e.position.x, e.position.y);
    if (p == pressed && p != position && p != -1)
    {
        position = p;
        if (callback != nullptr)
            callback->valueChanged (this, parameterIndex, static_cast<float> (p) * 0.5f);
    }
    pressed = -1;
    repaint();
    if (callback != nullptr)
        callback->endGesture (this, parameterIndex);
}

void ThreeSwitch::paint (juce::Graphics& g)
{
    const auto draw = [&g] (const juce::Image& image, juce::Rectangle<float> area, float opacity) {
        if (! image.isValid())
            return;
        g.setOpacity (opacity);
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    };

    for (int i = 0; i < 3; ++i)
    {
        if (pressed == i && pressed != position)
            draw (onImages[i], hitRectangles[i], 0.5f);
        else if (i == position)
            draw (onImages[i], hitRectangles[i], 1.0f);
        else
            draw (offImages[i], hitRectangles[i], 1.0f);
    }

    g.setOpacity (1.0f);
    const float W = static_cast<float> (getWidth());
    const float H = static_cast<float> (getHeight());
    draw (labelImage, { W / 2.0f - 46.0f, H - 16.0f, 92.0f, 13.0f }, 1.0f);
}

} // namespace sarvo
