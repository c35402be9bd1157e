#pragma once

// A needle meter of Quillon's front panel: the "vu" face, a needle swinging about a pivot below
// the face, a pivot cap, the overload lamp and the meter's label. setLevel takes a peak (a gain,
// not dB), moves the needle toward its square root with a fast rise and a slow fall, and
// repaints only what the needle leaves and enters, and nothing while the needle rests.
//
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

namespace quillon
{
class VUMeterView : public juce::Component
{
public:
    static constexpr float riseShare = 0.15f, fallShare = 0.05f;
    static constexpr float lampLevel = 0.87f;
    static constexpr float needleAlpha = 0.85f;
    static constexpr float stillDistance = 0.01f; // pixels: a smaller move of the tip is not seen

    VUMeterView();

    /** Loads "vu" through the registered resource lookup. */
    void loadImages();

    void setLabel (const juce::String& newLabel);
    const juce::String& getLabel() const noexcept { return label; }

    /** One reading: latest = sqrt (peak); the level moves 15 % of the way up toward it, or 5 %
        down; the needle follows, clamped at +0.48 rad. */
    void setLevel (float peak);

    float getLevel() const noexcept { return level; }
    float getLatest() const noexcept { return latest; }
    /** The needle's angle from straight up, radians clockwise. */
    float getNeedleAngle() const noexcept { return angleForLevel (level); }
    juce::Point<float> getPivot() const noexcept { return pivot; }
    juce::Point<float> getTip() const noexcept { return tip; }
    bool isLampLit() const noexcept { return latest >= 1.0f || level >= lampLevel; }
    /** The area the last repainting setLevel repainted. */
    juce::Rectangle<int> getLastRepaintArea() const noexcept { return lastRepaint; }

    static float angleForLevel (float level) noexcept { return juce::jmin (level * 0.87f - 0.48f, 0.48f); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void placeNeedle();
    juce::Rectangle<int> needleArea() const;
    juce::Rectangle<float> lampArea() const;

    juce::Point<float> pivot, tip;
    juce::String label { "INPUT" };
    float level = 0.0f;
    float latest = 0.0f;
    juce::Image face;
    juce::Rectangle<int> lastRepaint;
    bool paintedLamp = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VUMeterView)
};
} // namespace quillon
