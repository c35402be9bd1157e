/*
 * Loads and draws a three-button image selector on top of a base class that tracks presses. The
 * buttons have no pictures or click areas until setup has run; after that, the base class's
 * position and pressed segment decide what paint draws. The two value conversions are overrides
 * that map between parameter values and button positions.
 */
#include "ui/ThreeSwitch.h"

#include <widgets-callback/EmbeddedResources.h>

namespace sarvo
{

ThreeSwitch::ThreeSwitch() { setOpaque (false); }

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
        // paint draws into these same rectangles, so picture and click area stay aligned; button 1
        // covers x 55 to 85.
        setHitRectangle (i, { 55.0f * static_cast<float> (i), 0.0f, 30.0f, 30.0f });
    }
}

int ThreeSwitch::positionForValue (float newValue) const
{
    // The upper bound is compared in double precision: the float nearest 0.66 lies above it.
    if (newValue < 0.33f)
        return 0;
    // A value of 0.66f therefore gives position 2, while NaN fails both tests and gives 1.
    if (static_cast<double> (newValue) > 0.66)
        return 2;
    return 1;
}

float ThreeSwitch::valueForPosition (int newPosition) const { return static_cast<float> (newPosition) * 0.5f; }

void ThreeSwitch::paint (juce::Graphics& g)
{
    const auto draw = [&g] (const juce::Image& image, juce::Rectangle<float> area, float opacity) {
        if (! image.isValid())
            return;
        g.setOpacity (opacity);
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
    };

    const int current = getPosition();
    const int held = getPressedSegment();
    for (int i = 0; i < 3; ++i)
    {
        // The current button stays fully lit while another is held; holding the current one itself
        // changes nothing.
        if (held == i && held != current)
            draw (onImages[i], getHitRectangle (i), 0.5f);
        else if (i == current)
            draw (onImages[i], getHitRectangle (i), 1.0f);
        else
            draw (offImages[i], getHitRectangle (i), 1.0f);
    }

    g.setOpacity (1.0f);
    const float W = static_cast<float> (getWidth());
    const float H = static_cast<float> (getHeight());
    draw (labelImage, { W / 2.0f - 46.0f, H - 16.0f, 92.0f, 13.0f }, 1.0f);
}

} // namespace sarvo
