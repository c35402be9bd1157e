#pragma once

#include <HVBackgroundElement.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace nimbel
{
/** A faint rounded plate that groups controls, drawn into the pre-rendered background only. It
    takes no mouse input, so the controls on it get every event. */
class NimbelPlate : public juce::Component,
                    public harvelin::parameter_widgets::HVBackgroundElement
{
public:
    static constexpr juce::uint32 colour = 0x0dffffff;
    static constexpr float cornerSize = 2.0f; // canvas pixels

    NimbelPlate() { setInterceptsMouseClicks (false, false); }

    /** The plate over the element's (canvas) bounds. */
    void drawElementImage (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Point<float> offset) override
    {
        g.setColour (juce::Colour (colour));
        g.fillRoundedRectangle (offset.x, offset.y, bounds.getWidth(), bounds.getHeight(), cornerSize);
    }
};
} // namespace nimbel
