#pragma once

// Shared helpers of the legacy kit's tests: synthetic mouse events, a callback that records what
// a control reports, and painting a control into an image.

#include <widgets-legacy/EComponent.h>

#include <ComponentTestEvents.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace harvelin::legacy_widgets::testing
{

/** A mouse event on a component at a position, with the position of the press it belongs to. */
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::Point<float> mouseDownPosition, int clicks = 1)
{
    return harvelin::testsupport::mouseEvent (component, position, {}, mouseDownPosition, clicks);
}

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position)
{
    return mouseEvent (component, position, position);
}

inline juce::MouseWheelDetails wheel (float deltaY)
{
    juce::MouseWheelDetails details {};
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

/** A press at `from`, drags through each point of `path`, then a release at the last point. */
inline void drag (juce::Component& component, juce::Point<float> from, std::vector<juce::Point<float>> path)
{
    component.mouseDown (mouseEvent (component, from));
    auto last = from;
    for (auto point : path)
    {
        component.mouseDrag (mouseEvent (component, point, from));
        last = point;
    }
    component.mouseUp (mouseEvent (component, last, from));
}

/** One report a control made to its callback. */
struct Report
{
    std::string kind;   // "value", "click", "begin", "end"
    int parameterIndex = 0;
    float value = 0.0f;
    EComponent* source = nullptr;
};

class RecordingCallback : public QDUICallback
{
public:
    void valueChanged (EComponent* source, int parameterIndex, float value) override
    {
        reports.push_back ({ "value", parameterIndex, value, source });
    }

    void buttonClicked (EComponent* source) override { reports.push_back ({ "click", 0, 0.0f, source }); }

    void beginGesture (EComponent* source, int parameterIndex) override
    {
        reports.push_back ({ "begin", parameterIndex, 0.0f, source });
    }

    void endGesture (EComponent* source, int parameterIndex) override
    {
        reports.push_back ({ "end", parameterIndex, 0.0f, source });
    }

    std::vector<Report> of (const std::string& kind) const
    {
        std::vector<Report> result;
        for (const auto& report : reports)
            if (report.kind == kind)
                result.push_back (report);
        return result;
    }

    std::vector<Report> reports;
};

/** The control painted on a transparent image of its size. */
inline juce::Image paintToImage (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

/** A solid image of one colour, as an image resource would decode to. */
inline juce::Image solidImage (int width, int height, juce::Colour colour)
{
    return harvelin::testsupport::solidImage (colour, width, height);
}

} // namespace harvelin::legacy_widgets::testing
