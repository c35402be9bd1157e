/*
 * Draws a title, a value and a description that fade in and out on the view's own timer. setInfo
 * and hide record what is wanted and start the timer where needed; timerCallback moves a level
 * towards it, turns the level into the component's alpha and clears the texts once they are
 * transparent. paint takes its positions from getAreas, which measures the current texts with the
 * current fonts.
 */
#include "ui/InfoView.h"

#include <cmath>

namespace nimbel
{
InfoView::InfoView()
{
    setAlpha (0.0f);
    setInterceptsMouseClicks (false, false);
    setFonts ({}, 24.0f, {}, 24.0f, {}, 14.0f);
}

void InfoView::setFonts (juce::Font title_, float titleHeight_, juce::Font value_, float valueHeight_,
                         juce::Font description_, float descriptionHeight_)
{
    titleHeight = titleHeight_;
    valueHeight = valueHeight_;
    descriptionHeight = descriptionHeight_;
    titleFont = title_.withHeight (titleHeight);
    valueFont = value_.withHeight (valueHeight);
    descriptionFont = description_.withHeight (descriptionHeight);
    repaint();
}

void InfoView::setInfo (const juce::String& newTitle, const juce::String& newValueText, const juce::String& newDescription,
                        float newValue, const juce::String& newMeasure, int newParameterIndex)
{
    title = newTitle;
    valueText = newValueText;
    description = newDescription;
    // The finite check comes first because clamping does not settle a NaN. NaN and both infinities
    // become 0, while 1.3 becomes 1.
    normalisedValue = std::isfinite (newValue) ? juce::jlimit (0.0f, 1.0f, newValue) : 0.0f;
    measure = newMeasure;
    parameterIndex = newParameterIndex;

    // The level is not reset, so a text set during a fade-out brightens from where the fade stood.
    if (! showing)
    {
        showing = true;
        startTimer (timerMilliseconds);
    }

    repaint();
}

void InfoView::clear()
{
    title.clear();
    valueText.clear();
    description.clear();
    measure.clear();
    normalisedValue = 0.0f;
    parameterIndex = -1;
}

void InfoView::hide()
{
    // The texts stay so that they can fade, but the parameter index goes at once: a caller that
    // refreshes the line by its index then leaves a fading line alone.
    showing = false;
    parameterIndex = -1;

    if (level > 0.0f && ! isTimerRunning())
        startTimer (timerMilliseconds);
}

void InfoView::timerCallback()
{
    // Rising from 0, the view is opaque after about five ticks and reaches 1.5 at the eighth.
    // After hide, 1.3 and 1.1 still give alpha 1, and 0.9 is the first step that shows.
    if (showing)
        level = juce::jmin (maximumLevel, level + fadeStep);
    else if (level > 0.0f)
        level = juce::jmax (0.0f, level - fadeStep);

    const auto alpha = juce::jlimit (0.0f, 1.0f, std::abs (level));
    if (alpha != getAlpha())
        setAlpha (alpha);

    if (level <= 0.0f)
    {
        level = 0.0f;
        clear();
        repaint();
        stopTimer();
    }
}

InfoView::Layout InfoView::layoutFor (int width) noexcept
{
    if (width > 683)
        return Layout::wide;
    return width < 248 ? Layout::narrow : Layout::medium;
}

InfoView::Areas InfoView::getAreas() const
{
    const auto w = (float) getWidth();
    const auto layout = layoutFor (getWidth());
    const auto titleWidth = std::ceil (titleFont.getStringWidthFloat (title));
    const auto tw = titleWidth + 12.0f;

    Areas a;
    a.title = { 12.0f, 11.0f, tw, 31.0f };

    // The measure stands for the widest value, so changing digits do not move the description.
    // With a title 100 wide and a measure 40 wide, the field runs from 100 to 160; right-aligned
    // text of full width starts at 120, clear of the title's end at 112.
    if (measure.isNotEmpty())
        a.value = { titleWidth, 11.0f, std::ceil (valueFont.getStringWidthFloat (measure)) + 20.0f, 31.0f };
    else
        a.value = { tw + 24.0f, 11.0f, w - tw + 12.0f, 31.0f };

    if (layout == Layout::wide)
        a.description = { a.value.getRight() + 10.0f, 16.0f, 468.0f, 24.0f };
    else if (description.isNotEmpty())
        a.description = { 12.0f, 48.0f, w - 12.0f, 52.0f };
    else
    {
        // Replaces the value area chosen above, since the lower row is free without a description.
        a.value = { 12.0f, 48.0f, w - 24.0f, 52.0f };
        a.valueBelow = true;
    }

    if (measure.isNotEmpty())
    {
        a.track = { 12.0f, 42.0f, w - 24.0f, 2.0f };
        // At width 684 and value 0.5 the bar covers 330 of the track's 660 pixels.
        a.bar = a.track.withWidth ((w - 24.0f) * normalisedValue);
    }

    return a;
}

void InfoView::paint (juce::Graphics& g)
{
    if (! hasText())
        return;

    const auto layout = layoutFor (getWidth());
    const auto a = getAreas();
    g.setColour (juce::Colour (textColour));

    g.setFont (titleFont);
    g.drawText (title, a.title, juce::Justification::centredLeft, true);

    if (a.valueBelow)
    {
        g.setFont (valueFont.withHeight (valueHeight * 0.6f));
        g.drawText (valueText, a.value, juce::Justification::topLeft, true);
    }
    else
    {
        g.setFont (valueFont);
        g.drawText (valueText, a.value,
                    measure.isNotEmpty() ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
    }

    if (description.isNotEmpty())
    {
        if (layout == Layout::wide)
        {
            g.setFont (descriptionFont);
            g.drawText (description, a.description, juce::Justification::centredLeft, true);
        }
        else
        {
            g.setFont (layout == Layout::narrow ? descriptionFont.withHeight (descriptionHeight * 0.9f) : descriptionFont);
            // Wraps to at most four lines; the scale of 1.0 keeps the glyphs from being squeezed.
            g.drawFittedText (description, a.description.toNearestInt(), juce::Justification::topLeft, 4, 1.0f);
        }
    }

    if (! a.track.isEmpty())
    {
        g.setColour (juce::Colour (trackColour));
        g.fillRect (a.track);
        g.setColour (juce::Colour (barColour));
        g.fillRect (a.bar);
    }
}
} // namespace nimbel
