#pragma once

// Tobrak's output knob: one image, the whole knob, turned from -135 to +135 degrees and fitted to
// the control's width. No background, caption or ticks; not opaque; the whole rectangle takes
// the mouse. It keeps the kit knob's enter, exit, down, drag, up and wheel handling, with two
// differences: a drag's travel is measured against at least 60 pixels of height, so a small
// knob does not race, and a double-click reset is one complete gesture of its own.

#include "ui/TobrakControl.h"

#include <widgets-callback/KnobBase.h>

namespace tobrak
{

class HVImageKnob : public harvelin::callback_widgets::KnobBase
{
public:
    HVImageKnob();

    /** The knob image ("knob_output", loaded with loadImage); an invalid one draws nothing. */
    void setImage (const juce::Image& newImage);
    const juce::Image& getImage() const noexcept { return knobImage; }

    bool isHovered() const noexcept { return hover; }

    void paint (juce::Graphics& g) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    /** Resets to the callback's default: beginGesture, mousePressed (0, 0), valueChanged,
        mouseReleased, endGesture. */
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** The component's own rectangular test, not the kit knob's circle. */
    bool hitTest (int x, int y) override;

protected:
    /** A drag is measured against max (60, height): value -= dy (dy * 0.1 with Alt) / travel,
        with dy = 0.45 per pixel moved. */
    float dragTravel() const override;

private:
    juce::Image knobImage;
    bool hover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVImageKnob)
};

} // namespace tobrak
