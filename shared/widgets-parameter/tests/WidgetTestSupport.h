#pragma once

// Helpers for the controls' tests: a delegate that records what the controls report, images
// drawn in code, synthetic mouse events delivered straight to a control's handlers, and pixel
// checks on controls painted into an image.

#include <HVParameterDelegate.h>
#include <HVParameterComponent.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace harvelin::parameter_widgets::test
{
/** Records every call as one line of text ("valueChanged 3 0.25"), answers values and
    defaults from maps. */
class RecordingDelegate : public HVParameterDelegate
{
public:
    std::vector<std::string> calls;
    std::vector<float> reportedValues;
    std::vector<HVParameterComponent*> sources;
    std::map<int, float> values, defaults;

    void valueChanged (HVParameterComponent* source, int index, float value) override
    {
        record ("valueChanged", source, index);
        reportedValues.push_back (value);
    }
    void mouseEntered (HVParameterComponent* source, int index) override { record ("mouseEntered", source, index); }
    void mouseExited (HVParameterComponent* source, int index) override { record ("mouseExited", source, index); }
    void beginGesture (HVParameterComponent* source, int index) override { record ("beginGesture", source, index); }
    void endGesture (HVParameterComponent* source, int index) override { record ("endGesture", source, index); }
    float getDefaultValue (int index) override { return defaults.count (index) != 0 ? defaults[index] : 0.0f; }
    float getValue (int index) override { return values.count (index) != 0 ? values[index] : 0.0f; }

    void clear()
    {
        calls.clear();
        reportedValues.clear();
        sources.clear();
    }

private:
    void record (const char* what, HVParameterComponent* source, int index)
    {
        calls.push_back (std::string (what) + " " + std::to_string (index));
        sources.push_back (source);
    }
};

inline juce::Image solidImage (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys extra = {}, int clicks = 1,
                                      juce::Point<float> downPosition = { -1.0f, -1.0f })
{
    const auto now = juce::Time::getCurrentTime();
    const auto down = downPosition.x < 0.0f ? position : downPosition;
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             extra.withFlags (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &component, &component, now, down, now, clicks, false);
}

inline const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

inline void enter (juce::Component& c) { c.mouseEnter (mouseEventAt (c, { 1.0f, 1.0f })); }
inline void leave (juce::Component& c) { c.mouseExit (mouseEventAt (c, { 1.0f, 1.0f })); }
inline void pressAt (juce::Component& c, juce::Point<float> p) { c.mouseDown (mouseEventAt (c, p)); }
inline void releaseAt (juce::Component& c, juce::Point<float> p) { c.mouseUp (mouseEventAt (c, p)); }
inline void dragTo (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = {})
{
    c.mouseDrag (mouseEventAt (c, p, mods));
}
inline void doubleClickAt (juce::Component& c, juce::Point<float> p) { c.mouseDoubleClick (mouseEventAt (c, p, {}, 2)); }
inline void wheel (juce::Component& c, float deltaY, juce::ModifierKeys mods = {})
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    c.mouseWheelMove (mouseEventAt (c, { 1.0f, 1.0f }, mods), details);
}

/** The component's own paint (no children, no component alpha) over a background. */
inline juce::Image paintOnly (juce::Component& c, juce::Colour background = juce::Colours::white)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paint (g);
    return image;
}

inline bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
           && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}

inline juce::Colour pixel (const juce::Image& image, double x, double y)
{
    return image.getPixelAt (static_cast<int> (std::floor (x)), static_cast<int> (std::floor (y)));
}
} // namespace harvelin::parameter_widgets::test
