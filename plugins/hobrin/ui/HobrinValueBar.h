#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace hobrin
{
/** The frequency read-outs above the three crossover handles ("160", "1K", "5K").

    Each label is `labelWidth` pixels wide and centred on its handle's x (width * value). A label
    that comes within a pixel of a neighbour's is drawn in the small font (0.78 of the font's
    height) in half the bar's height: the middle one in the lower half, the outer ones in the
    upper half, so that crowded read-outs stay legible. */
class HobrinValueBar : public juce::Component
{
public:
    static constexpr int numValues = 3;
    static constexpr float smallFontFactor = 0.78f;

    HobrinValueBar (float minimumHz, float maximumHz);

    /** The normalised position of handle `index` (0..2); repaints. */
    void setValue (float value, int index);
    float getValue (int index) const noexcept;

    void setLabelWidth (float width);
    float getLabelWidth() const noexcept { return labelWidth; }

    void setFont (const juce::Font& newFont);
    const juce::Font& getFont() const noexcept { return font; }
    const juce::Font& getSmallFont() const noexcept { return smallFont; }

    /** The read-out of a normalised crossover value: Hz = v^2 (max - min) + min; from 1000 Hz on
        in kHz with a "K", whole when within 0.1 of a whole number, else with one decimal; below
        it in whole hertz (so 999.6 Hz reads "1000"). */
    juce::String formatFrequency (float value) const;

    /** Whether label `index` is drawn small (it crowds a neighbour's), at the bar's width. */
    bool isLabelCrowded (int index) const noexcept;

    void paint (juce::Graphics& g) override;

private:
    float minimumFrequency;
    float maximumFrequency;
    std::array<float, numValues> values {};
    juce::Font font;
    juce::Font smallFont;
    float labelWidth = 30.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HobrinValueBar)
};

} // namespace hobrin
