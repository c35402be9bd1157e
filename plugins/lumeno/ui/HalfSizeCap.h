#pragma once

// What Lumeno's two sliders share about their caps: a double-density cap image is drawn at half
// its pixel size, from x 0 of the slider, sliding between the top (value 1) and the bottom (0).

#include <juce_graphics/juce_graphics.h>

namespace lumeno
{
/** The cap's drawn size: half the image's pixel size, or fallback (the kit's placeholder cap)
    without an image. */
inline juce::Point<int> halfSizeCap (const juce::Image& cap, juce::Point<int> fallback) noexcept
{
    return cap.isValid() ? juce::Point<int> (cap.getWidth() / 2, cap.getHeight() / 2) : fallback;
}

/** The cap's box at value in a slider of height: x 0, y = (1 - value) x (height - cap height). */
inline juce::Rectangle<float> capBoxFromLeft (float value, float height, float capWidth, float capHeight) noexcept
{
    return { 0.0f, (1.0f - value) * (height - capHeight), capWidth, capHeight };
}
} // namespace lumeno
