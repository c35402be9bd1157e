#pragma once

// The input and output level bars of Zentor's editor: a background image and, over its left
// part, the lit image in proportion to the level. A new level above the shown one shows at once;
// otherwise the bar falls by 0.1 per update, so peaks stay readable at the editor's 25 ms rate.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace zentor
{
class LevelMeter : public juce::Component
{
public:
    static constexpr int meterY = 131, meterWidth = 96, meterHeight = 13;
    static constexpr float fallPerUpdate = 0.1f;

    LevelMeter();

    /** Stores the images and places the meter at (x, 131), 96 x 13. */
    void setup (int x, juce::Image background, juce::Image foreground);

    /** Takes a new reading (normalised; more than 1 shows as full): the level rises to it or
        falls by 0.1, not below 0. Repaints only when the lit part changed. */
    void setLevel (float v);
    float getLevel() const noexcept { return level; }

    void paint (juce::Graphics& g) override;

private:
    juce::Image backgroundImage, foregroundImage;
    float level = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
} // namespace zentor
