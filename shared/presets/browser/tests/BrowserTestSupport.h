#pragma once

// Helpers for the preset browser tests: synthetic mouse events delivered straight to a
// component's handlers, painting into an image, and counting pixels of a colour.

#include <ComponentTestEvents.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvelin::presets::test
{
using harvelin::testsupport::mouseEventAt;
using harvelin::testsupport::pressAt;
using harvelin::testsupport::releaseAt;

/** Press and release at the same point. */
inline void clickAt (juce::Component& c, juce::Point<float> p)
{
    pressAt (c, p);
    releaseAt (c, p);
}

inline void clickCentre (juce::Component& c)
{
    clickAt (c, c.getLocalBounds().toFloat().getCentre());
}

/** The component and its children painted over `background`, at one pixel per unit. */
inline juce::Image paintComponent (juce::Component& c, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, false);
    return image;
}

/** Pixels in the area within `tolerance` of colour in each channel. */
inline int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                        int tolerance = 2)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (std::abs (p.getRed() - colour.getRed()) <= tolerance
                && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (p.getBlue() - colour.getBlue()) <= tolerance
                && std::abs (p.getAlpha() - colour.getAlpha()) <= tolerance)
                ++count;
        }
    return count;
}

using harvelin::testsupport::solidImage;
} // namespace harvelin::presets::test
