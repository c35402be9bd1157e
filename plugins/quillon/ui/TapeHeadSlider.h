#pragma once

// The back panel's head-tilt control: a tape head over a strip of tape, turned by dragging up
// and down from -45 degrees (value 0, "L100%") through upright (0.5, "NONE") to +45 degrees
// (1, "R100%"). A full sweep takes height / 0.45 pixels, ten times that with Alt.
//
// Message thread only.

#include "ui/VerticalDragSlider.h"

namespace quillon
{
class TapeHeadSlider : public VerticalDragSlider
{
public:
    static constexpr float fullDragShare = 0.45f;

    TapeHeadSlider() = default;

    void paint (juce::Graphics& g) override;

    /** The head's rotation for a value: value * pi / 2 - pi / 4 radians. */
    static float headAngle (float normalisedValue) noexcept;

    /** The head's outline, centred on the origin, before rotation. */
    static juce::Path headOutline();

private:
    float dragShare (bool fine) const override;
    float dragTravel() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TapeHeadSlider)
};
} // namespace quillon
