#pragma once

// The vertical drag the back panel's sliders share: dragging up raises the value by the pixels
// moved times share / travel (a finer share with Alt), clamped to 0..1, repainted and reported
// on every drag event.
//
// Message thread only.

#include <widgets-callback/HVSliderBase.h>

namespace quillon
{
class VerticalDragSlider : public harvelin::callback_widgets::HVSliderBase
{
public:
    void mouseDrag (const juce::MouseEvent& e) override;

protected:
    /** The share of the travel one pixel moves, with or without Alt. */
    virtual float dragShare (bool fine) const = 0;
    /** The pixels a full sweep is measured against; 0 or less leaves the value as it is. */
    virtual float dragTravel() const = 0;
};
} // namespace quillon
