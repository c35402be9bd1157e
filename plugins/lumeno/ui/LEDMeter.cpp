#include "ui/LEDMeter.h"

#include <cmath>

namespace lumeno
{
namespace
{
const juce::Colour placeholderOffColour { 0xff2a2d2b };

/** An image's pixel size, or twice the placeholder's without one (canvas pixels). */
juce::Point<float> canvasSize (const juce::Image& image)
{
    if (image.isValid())
        return { static_cast<float> (image.getWidth()), static_cast<float> (image.getHeight()) };

    return { 2.0f * LEDMeter::placeholderLedSize, 2.0f * LEDMeter::placeholderLedSize };
}

void drawLed (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> box, juce::Colour placeholder, float opacity)
{
    if (image.isValid())
    {
        g.setOpacity (opacity);
        g.drawImage (image, box, juce::RectanglePlacement::stretchToFit);
    }
    else
    {
        g.setColour (placeholder.withMultipliedAlpha (opacity));
        g.fillEllipse (box.reduced (box.getWidth() * 0.2f));
    }
}
} // namespace

LEDMeter::LEDMeter()
{
    setInterceptsMouseClicks (false, false);

    for (auto& led : leds)
        led.brightness.setTarget (0.0f, rampLength);
}

void LEDMeter::setValue (float newValue)
{
    if (std::isnan (newValue))
        return;

    const auto previous = value;
    value = juce::jmax (newValue, value - 1.0f);

    if (value != previous || isFading())
        repaint();
}

float LEDMeter::targetBrightness (int i) const
{
    const auto& led = leds[static_cast<size_t> (i)];
    const auto span = led.highest - led.lowest;
    const auto share = span > 0.0f ? juce::jlimit (0.0f, 1.0f, (value - led.lowest) / span)
                                   : (value >= led.lowest ? 1.0f : 0.0f);
    return std::sqrt (share);
}

bool LEDMeter::isFading() const
{
    for (int i = 0; i < getNumLeds(); ++i)
    {
        const auto& ramp = leds[static_cast<size_t> (i)].brightness;

        if (ramp.isMoving() || ramp.target != targetBrightness (i))
            return true;
    }

    return false;
}

float LEDMeter::getBrightness (int i) const
{
    return juce::isPositiveAndBelow (i, maxLeds) ? painted[static_cast<size_t> (i)] : 0.0f;
}

juce::Point<float> LEDMeter::litSize (const juce::Image& image)
{
    if (image.isValid())
        return { static_cast<float> (image.getWidth()) / 2.0f, static_cast<float> (image.getHeight()) / 2.0f };

    return { placeholderLedSize, placeholderLedSize };
}

void LEDMeter::paint (juce::Graphics& g)
{
    for (int i = 0; i < getNumLeds(); ++i)
    {
        auto& led = leds[static_cast<size_t> (i)];
        led.brightness.setTarget (targetBrightness (i), rampLength);
        const auto brightness = juce::jlimit (0.0f, 1.0f, led.brightness.getNextValue());
        painted[static_cast<size_t> (i)] = brightness;

        if (brightness > 0.0f)
            drawLed (g, led.image, getLitBox (i), led.placeholderColour, brightness);
    }
}

void LEDMeter::drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset)
{
    for (int i = 0; i < getNumLeds(); ++i)
        drawLed (g, offImage, getOffBox (i, bounds, offset), placeholderOffColour, getOffOpacity());
}

//==============================================================================
MiniMeter::MiniMeter()
{
    // Bottom to top, dB.
    const float ranges[numLeds][2] = { { -80.0f, -57.143925f }, { -57.133926f, -39.38822f }, { -39.378223f, -25.763792f },
                                       { -25.753792f, -14.277853f }, { -14.267853f, -4.158552f }, { -4.148552f, 0.49f } };

    for (int i = 0; i < numLeds; ++i)
    {
        auto& led = leds[static_cast<size_t> (i)];
        led.lowest = ranges[i][0];
        led.highest = ranges[i][1];
        led.placeholderColour = i < 4 ? juce::Colour (0xff5fd35a) : (i == 4 ? juce::Colour (0xffff9b2f) : juce::Colour (0xffff3b2f));
    }

    value = -100.0f;
}

void MiniMeter::setImages (juce::Image green, juce::Image orange, juce::Image red, juce::Image off)
{
    for (int i = 0; i < numLeds; ++i)
        leds[static_cast<size_t> (i)].image = i < 4 ? green : (i == 4 ? orange : red);

    offImage = std::move (off);
    value = -100.0f;
    repaint();
}

juce::Rectangle<float> MiniMeter::getLitBox (int i) const
{
    const auto size = litSize (leds[static_cast<size_t> (i)].image);
    const auto top = static_cast<float> (getHeight()) - size.y - ledSpacing * static_cast<float> (i);
    return { (static_cast<float> (getWidth()) - size.x) / 2.0f, top, size.x, size.y };
}

juce::Rectangle<float> MiniMeter::getOffBox (int i, juce::Rectangle<float> bounds, juce::Point<float> offset) const
{
    const auto size = canvasSize (offImage);
    const auto top = bounds.getHeight() - 18.0f - 2.0f * ledSpacing * static_cast<float> (i) - size.y / 2.0f;
    return { offset.x + (bounds.getWidth() - size.x) / 2.0f, offset.y + top, size.x, size.y };
}

//==============================================================================
WidthMeter::WidthMeter()
{
    // Left to right: the outer pair lights last.
    const float ranges[numLeds][2] = { { 0.75f, 1.0f }, { 0.5f, 0.749f }, { 0.25f, 0.499f }, { 0.0f, 0.249f },
                                       { 0.25f, 0.499f }, { 0.5f, 0.749f }, { 0.75f, 1.0f } };

    for (int i = 0; i < numLeds; ++i)
    {
        auto& led = leds[static_cast<size_t> (i)];
        led.lowest = ranges[i][0];
        led.highest = ranges[i][1];
        led.placeholderColour = juce::Colour (0xff5fd35a);
    }
}

void WidthMeter::setImages (juce::Image on, juce::Image off)
{
    for (int i = 0; i < numLeds; ++i)
        leds[static_cast<size_t> (i)].image = on;

    offImage = std::move (off);
    repaint();
}

juce::Rectangle<float> WidthMeter::getLitBox (int i) const
{
    const auto size = litSize (leds[static_cast<size_t> (i)].image);
    const juce::Point<float> centre (ledSpacing * static_cast<float> (i + 1), static_cast<float> (getHeight()) / 2.0f);
    return juce::Rectangle<float> (size.x, size.y).withCentre (centre);
}

juce::Rectangle<float> WidthMeter::getOffBox (int i, juce::Rectangle<float> bounds, juce::Point<float> offset) const
{
    const auto size = canvasSize (offImage);
    return { offset.x + 2.0f * ledSpacing * static_cast<float> (i + 1) - size.x / 2.0f,
             offset.y + (bounds.getHeight() - size.y) / 2.0f, size.x, size.y };
}

void WidthMeter::paint (juce::Graphics& g)
{
    if (isEnabled())
        LEDMeter::paint (g);
}
} // namespace lumeno
