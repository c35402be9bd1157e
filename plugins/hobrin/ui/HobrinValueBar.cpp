/*
 * Draws three frequency labels along a bar, each placed by a normalised position. The setters
 * store their input and ask for a repaint; paint then takes each label's size from isLabelCrowded
 * and its text from formatFrequency. Nothing about the layout is cached, so the labels follow the
 * bar's current width.
 */
#include "ui/HobrinValueBar.h"

#include <cmath>

namespace hobrin
{
HobrinValueBar::HobrinValueBar (float minimumHz, float maximumHz)
    : minimumFrequency (minimumHz), maximumFrequency (maximumHz)
{
    setFont (juce::Font());
}

void HobrinValueBar::setValue (float value, int index)
{
    // A NaN or infinity stored here would reach the float to int casts in paint, where the result
    // is undefined.
    if (index < 0 || index >= numValues || ! std::isfinite (value))
        return;
    values[static_cast<size_t> (index)] = value;
    repaint();
}

float HobrinValueBar::getValue (int index) const noexcept
{
    return index >= 0 && index < numValues ? values[static_cast<size_t> (index)] : 0.0f;
}

void HobrinValueBar::setLabelWidth (float width)
{
    // A rejected width leaves the previous one in place.
    if (std::isfinite (width) && width >= 0.0f)
        labelWidth = width;
    repaint();
}

void HobrinValueBar::setFont (const juce::Font& newFont)
{
    font = newFont;
    smallFont = newFont.withHeight (newFont.getHeightInPoints() * smallFontFactor);
    repaint();
}

juce::String HobrinValueBar::formatFrequency (float value) const
{
    // In float, as the processor maps the value, so a crossover the processor holds at exactly
    // 1000 Hz reads "1K" here.
    const auto hz = static_cast<double> (value * value * (maximumFrequency - minimumFrequency) + minimumFrequency);

    // The kHz form starts at 1000 Hz itself: just below it the whole-hertz text reads "1000".
    if (hz < 1000.0)
        return juce::String (static_cast<int> (std::round (hz)));

    const auto k = hz / 1000.0;
    const auto nearest = std::round (k);
    // 4.95 kHz is 0.05 from 5 and reads "5K"; 1.5 kHz is 0.5 from 2 and reads "1.5K".
    if (std::abs (k - nearest) < 0.1)
        return juce::String (static_cast<juce::int64> (nearest)) + "K";
    return juce::String (k, 1) + "K";
}

bool HobrinValueBar::isLabelCrowded (int i) const noexcept
{
    if (i < 0 || i >= numValues)
        return false;

    const auto barWidth = static_cast<float> (getWidth());
    // Width and x are cut to whole pixels exactly as in paint; the two must stay in step, or the
    // test would judge other positions than those drawn.
    const auto w = static_cast<float> (static_cast<int> (labelWidth));
    const auto halfW = w * 0.5f;
    const auto x = static_cast<float> (static_cast<int> (barWidth * values[static_cast<size_t> (i)] - halfW));

    // With a 300 pixel bar, 30 pixel labels and values 0.5 and 0.6, x is 135 and the next label
    // starts at 165: the gap is 0, so the label is crowded.
    if (i < numValues - 1 && barWidth * values[static_cast<size_t> (i + 1)] - halfW - x - w < 1.0f)
        return true;
    return i > 0 && x - (barWidth * values[static_cast<size_t> (i - 1)] - halfW) - w < 1.0f;
}

void HobrinValueBar::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    const auto barWidth = static_cast<float> (getWidth());
    const auto barHeight = static_cast<float> (getHeight());
    const auto w = static_cast<float> (static_cast<int> (labelWidth));

    for (int i = 0; i < numValues; ++i)
    {
        const auto x = static_cast<float> (static_cast<int> (barWidth * values[static_cast<size_t> (i)] - w * 0.5f));
        juce::Rectangle<float> area;
        if (isLabelCrowded (i))
        {
            g.setFont (smallFont);
            area = { x, i == 1 ? barHeight * 0.5f : 0.0f, w, barHeight * 0.5f };
        }
        else
        {
            g.setFont (font);
            area = { x, 0.0f, w, barHeight };
        }
        g.drawText (formatFrequency (values[static_cast<size_t> (i)]), area, juce::Justification::centred, true);
    }
}

} // namespace hobrin
