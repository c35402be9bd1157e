#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace lumeno
{
/** A scrolling level history: one entry per two pixels, newest at the right, drawn as a filled
    area over an 80 dB range (-80 dB at the bottom edge, 0 dB at the top).

    The editor's timer hands it the peak since the last tick. A rise shows at once; a fall is
    slowed to 30 % of the entry's decibel value per tick, so a hit stays readable for a few
    ticks and silence reaches the floor after about 17. Two histographs drawn over each other
    show the input and the trigger. It takes no clicks. Message thread only.
*/
class LumenoHistograph : public juce::Component
{
public:
    static constexpr float entriesPerPixel = 0.5f;
    static constexpr float rangeDb = 80.0f;     // the floor is -rangeDb
    static constexpr float fallFactor = 1.3f;   // a falling entry's dB value is multiplied by this per tick

    LumenoHistograph();
    ~LumenoHistograph() override = default;

    /** Scrolls by one entry and adds the level of a linear peak (0 or less, or not a number, is
        the floor; above 1 counts as 0 dB) and repaints, unless silence scrolled into a history
        of silence. Nothing before the first resize. */
    void setValue (float linearPeak);

    void setFillColour (juce::Colour colour);
    juce::Colour getFillColour() const noexcept { return fillColour; }

    /** The entries in dB, oldest first. */
    const std::vector<float>& getHistory() const noexcept { return history; }

    void paint (juce::Graphics& g) override;

    /** Width x 0.5 entries, all at the floor. */
    void resized() override;

private:
    juce::Colour fillColour { 0xff1b698c };
    std::vector<float> history; // dB, oldest first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LumenoHistograph)
};
} // namespace lumeno
