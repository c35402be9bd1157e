/*
 * Paints a toggle button as a filled disc with centred text, using the button's toggle state alone
 * to choose the look.
 */
#include "ui/HobrinButtonLookAndFeel.h"

namespace hobrin
{
void HobrinButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const auto isOn = button.getToggleState();

    g.setColour (juce::Colours::white.withAlpha (isOn ? onAlpha : offAlpha));
    g.fillEllipse (bounds);

    if (isOn)
    {
        g.setColour (juce::Colours::white);
        // Inset by half the line width, so the ring's outer edge meets the disc's edge.
        g.drawEllipse (bounds.reduced (0.25f), 0.5f);
    }

    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (button.getButtonText(), bounds, juce::Justification::centred, true);
}

} // namespace hobrin
