#pragma once

// Synthetic mouse input, off-screen painting and pixel checks for tests of message-thread
// components: the events go straight to the component's handlers, so no window or display is
// needed.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <optional>

namespace harvelin::testsupport
{
/** A mouse event on component at position with mods, belonging to a press at downPosition, as
    the clicks-th click of a run. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                                    juce::Point<float> downPosition, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &component, &component, now, downPosition, now, clicks, false);
}

/** A left-button event at position with extra modifiers, pressed at the same place unless
    downPosition says otherwise. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys extra = {}, int clicks = 1,
                                      std::optional<juce::Point<float>> downPosition = std::nullopt)
{
    return mouseEvent (component, position, extra.withFlags (juce::ModifierKeys::leftButtonModifier),
                       downPosition.value_or (position), clicks);
}

inline void enter (juce::Component& c) { c.mouseEnter (mouseEventAt (c, { 1.0f, 1.0f })); }
inline void leave (juce::Component& c) { c.mouseExit (mouseEventAt (c, { 1.0f, 1.0f })); }
inline void pressAt (juce::Component& c, juce::Point<float> p) { c.mouseDown (mouseEventAt (c, p)); }
inline void releaseAt (juce::Component& c, juce::Point<float> p) { c.mouseUp (mouseEventAt (c, p)); }

inline void dragTo (juce::Component& c, juce::Point<float> p, juce::ModifierKeys mods = {})
{
    c.mouseDrag (mouseEventAt (c, p, mods));
}

inline void doubleClickAt (juce::Component& c, juce::Point<float> p)
{
    c.mouseDoubleClick (mouseEventAt (c, p, {}, 2));
}

inline void wheel (juce::Component& c, float deltaY, juce::ModifierKeys mods = {})
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    c.mouseWheelMove (mouseEventAt (c, { 1.0f, 1.0f }, mods), details);
}

inline const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

/** An image of one colour throughout (exactly that colour, translucent ones included). */
inline juce::Image solidImage (juce::Colour colour, int width = 8, int height = 8)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** True when every channel, alpha included, is within tolerance. */
inline bool closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance
           && std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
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
} // namespace harvelin::testsupport
