#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace hobrin
{
/** Draws Hobrin's circular group buttons: a white disc, brighter when on (with a thin white
    ring), and the button's text centred in white. Only toggle buttons are drawn differently from
    the framework's version-2 look. */
class HobrinButtonLookAndFeel : public juce::LookAndFeel_V2
{
public:
    static constexpr juce::uint8 onAlpha = 0x88;
    static constexpr juce::uint8 offAlpha = 0x33;

    HobrinButtonLookAndFeel() = default;

    void setFont (const juce::Font& newFont) { font = newFont; }
    const juce::Font& getFont() const noexcept { return font; }

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HobrinButtonLookAndFeel)
};

} // namespace hobrin
