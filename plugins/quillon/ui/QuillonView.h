#pragma once

// The cassette on Quillon's front panel: the "quillon" drawing with its label strip and the two
// "wheel" hubs, which turn while the host's transport plays. The preset bar sits on the label.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace quillon
{
class QuillonView : public juce::Component
{
public:
    static constexpr float reelStep = -0.03f;  // radians a timer tick while playing
    static constexpr float reelCentreY = 0.485f;
    static constexpr float reelCentreX[2] { 0.296f, 0.72f };

    QuillonView();

    /** Loads "quillon" and "wheel" through the registered resource lookup. */
    void loadImages();

    /** One timer tick: remembers whether the transport plays and, while it does, turns both
        reels by reelStep and repaints only the areas around them. */
    void advance (bool transportPlaying);

    bool isPlaying() const noexcept { return playing; }
    float getReelAngle() const noexcept { return reelAngle; }
    juce::Rectangle<int> getReelArea (int reel) const noexcept { return reelArea[(size_t) juce::jlimit (0, 1, reel)]; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** As paint and resized, with the display scale given. */
    void paintWithDisplayScale (juce::Graphics& g, float displayScale);
    void layOutReels (float displayScale);

    /** The density the wheel image was drawn for: 2 above scale 1, else the scale itself. */
    static float imageDensity (float displayScale) noexcept { return displayScale > 1.0f ? 2.0f : displayScale; }

private:
    bool playing = false;
    float reelAngle = 0.0f;
    juce::Image tape, wheel;
    std::array<juce::Rectangle<int>, 2> reelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuillonView)
};
} // namespace quillon
