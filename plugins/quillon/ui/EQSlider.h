#pragma once

// A vertical fader of the back panel's four-band EQ: a slot with a handle that the mouse drags
// up and down. A full sweep takes (height - 8) / 0.65 pixels, thirteen times that with Alt.
//
// Message thread only.

#include "ui/VerticalDragSlider.h"

namespace quillon
{
class EQSlider : public VerticalDragSlider
{
public:
    static constexpr float fullDragShare = 0.65f, fineDragShare = 0.05f;

    EQSlider() = default;

    void paint (juce::Graphics& g) override;

    /** The handle's rectangle for the current value. */
    juce::Rectangle<float> getHandleArea() const;

private:
    float dragShare (bool fine) const override;
    float dragTravel() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EQSlider)
};
} // namespace quillon
