#pragma once

// Sarvo's output meter: two rows (left above, right below) of ten segments, each lit while its
// channel's level reaches the segment's threshold. Levels fall by at most 3 dB per update, so a
// peak decays smoothly at the editor's 16 ms polling rate.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace sarvo
{

class Meters : public juce::Component
{
public:
    static constexpr int numSegments = 10;

    /** Segment thresholds in dB, lowest first. */
    static constexpr std::array<float, numSegments> thresholdsDb { -70.0f, -50.0f, -30.0f, -15.0f, -8.0f,
                                                                   -5.0f, -3.0f, 0.0f, 3.0f, 6.0f };

    /** Loads "left_right", the channel letters. */
    Meters();

    /** Each level = max(new level, old level - 3) (dB); a non-finite new level counts as
        silence. Repaints when the lit segments of either row changed. */
    void setLevels (float leftDb, float rightDb);

    float getLeftLevel() const noexcept { return leftLevel; }
    float getRightLevel() const noexcept { return rightLevel; }

    /** The lit segments of a row for a level: those whose threshold it reaches. */
    static int litSegments (float levelDb);

    /** The opaque colour of a segment. */
    static juce::Colour segmentColour (int segment);

    void paint (juce::Graphics& g) override;

private:
    float leftLevel = -100.0f;
    float rightLevel = -100.0f;
    juce::Image channelLetters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Meters)
};

} // namespace sarvo
