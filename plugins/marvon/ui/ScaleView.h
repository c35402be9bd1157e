#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marvon
{
/** The time rings of the tap map: full circles around the top centre of its area, one every
    5 x scale pixels beyond the inner circle (radius 60), out to its height. At the map's 810-pixel
    width a ring step is 5/405 s of delay at any zoom. The map draws it into an image once per
    zoom change (ScaleView is never shown itself). */
class ScaleView : public juce::Component
{
public:
    static constexpr float innerRadius = 60.0f;
    static constexpr float ringStep = 5.0f;

    void setScale (float newScale) noexcept { scale = newScale; }
    float getScale() const noexcept { return scale; }

    void paint (juce::Graphics& g) override;

private:
    float scale = 1.4f;
};
} // namespace marvon
