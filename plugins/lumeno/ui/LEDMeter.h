#pragma once

#include <HVBackgroundElement.h>
#include <dsp/LinearRamp.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace lumeno
{
/** A row of LEDs that light by the value they show: each LED covers a range of values and
    glows with the square root of how far into its range the value is, ramped over three paints
    so that it fades rather than flickers. The lit LEDs are drawn at half their image's pixel
    size (the artwork is double density); the dark ones are part of the pre-rendered
    background, so an unlit meter costs nothing per frame. Without images a lit LED is drawn as
    a dot in its placeholder colour and a dark one as a dark dot. It takes no clicks. Message
    thread only.
*/
class LEDMeter : public juce::Component,
                 public harvelin::parameter_widgets::HVBackgroundElement
{
public:
    static constexpr int maxLeds = 10;
    static constexpr int rampLength = 3;                 // paints per fade
    static constexpr float placeholderLedSize = 18.0f;   // pixels, without images

    struct Led
    {
        juce::Image image;
        harvelin::dsp::LinearRamp brightness;
        float lowest = 0.0f, highest = 0.0f; // the range of values it covers; highest >= lowest
        juce::Colour placeholderColour;
    };

    LEDMeter();
    ~LEDMeter() override = default;

    virtual int getNumLeds() const = 0;

    /** Shows newValue, but falls by at most 1 per call; repaints when the value changed or an LED
        is still fading. Not-a-number is ignored. */
    void setValue (float newValue);
    float getValue() const noexcept { return value; }

    /** True while an LED's brightness has not reached what the value asks for (the owner keeps
        repainting until it has). */
    virtual bool isFading() const;

    /** The brightness (0..1) LED i was last painted with. */
    float getBrightness (int i) const;

    /** Where LED i is drawn lit (component pixels) and dark (canvas pixels, for a canvas box of
        bounds' size at offset). */
    virtual juce::Rectangle<float> getLitBox (int i) const = 0;
    virtual juce::Rectangle<float> getOffBox (int i, juce::Rectangle<float> bounds, juce::Point<float> offset) const = 0;

    /** Draws every LED at the brightness its ramp reaches this paint. */
    void paint (juce::Graphics& g) override;

    /** The dark LEDs into the background canvas. */
    void drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset) override;

    const juce::Image& getOffImage() const noexcept { return offImage; }

protected:
    /** The brightness LED i aims for at the current value: sqrt of its share of its range. */
    float targetBrightness (int i) const;

    /** The size an image is drawn at on screen: half its pixels, or the placeholder's. */
    static juce::Point<float> litSize (const juce::Image& image);

    /** Opacity of the dark LEDs in the canvas. */
    virtual float getOffOpacity() const { return 1.0f; }

    float value = 0.0f;
    std::array<Led, maxLeds> leds {};
    juce::Image offImage;

private:
    std::array<float, maxLeds> painted {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LEDMeter)
};

/** The output level in dB on six LEDs stacked from the bottom, 11 pixels apart: four green up
    to -14 dB, an orange one to about -4 dB and a red one to 0.49 dB. The images are 36 x 36,
    the only size at which the lit LEDs (half size, from the bottom edge) land on the dark ones
    (canvas size, from 18 canvas pixels above the bottom). Shows -100 dB after setImages. */
class MiniMeter : public LEDMeter
{
public:
    static constexpr int numLeds = 6;
    static constexpr float ledSpacing = 11.0f; // pixels

    MiniMeter();

    int getNumLeds() const override { return numLeds; }
    void setImages (juce::Image green, juce::Image orange, juce::Image red, juce::Image off);

    juce::Rectangle<float> getLitBox (int i) const override;
    juce::Rectangle<float> getOffBox (int i, juce::Rectangle<float> bounds, juce::Point<float> offset) const override;
};

/** The noise's stereo width (0..1) on seven LEDs in a row that light from the centre outwards
    as the width grows: the centre one up to 0.249, the next pair to 0.499, then 0.749, the
    outer pair to 1. LED i is centred 11 (i + 1) pixels from the left. While the meter is
    disabled (a mono output, where width means nothing) it shows no lit LED and the dark ones
    are drawn at 0.4. */
class WidthMeter : public LEDMeter
{
public:
    static constexpr int numLeds = 7;
    static constexpr float ledSpacing = 11.0f; // pixels
    static constexpr float disabledOffOpacity = 0.4f;

    WidthMeter();

    int getNumLeds() const override { return numLeds; }
    void setImages (juce::Image on, juce::Image off);

    juce::Rectangle<float> getLitBox (int i) const override;
    juce::Rectangle<float> getOffBox (int i, juce::Rectangle<float> bounds, juce::Point<float> offset) const override;

    /** Nothing while disabled. */
    void paint (juce::Graphics& g) override;
    bool isFading() const override { return isEnabled() && LEDMeter::isFading(); }

protected:
    float getOffOpacity() const override { return isEnabled() ? 1.0f : disabledOffOpacity; }
};
} // namespace lumeno
