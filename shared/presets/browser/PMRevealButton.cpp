/*
 * Draws the preset bar and turns mouse input into delegate calls: a click on the bar asks for the
 * browser, a click on an arrow for a neighbouring preset. The text comes from two fields, preset
 * and notice, and a non-empty notice wins until setPreset clears it. Which arrows work is asked of
 * the delegate on every setPreset, not worked out here.
 */
#include "PMRevealButton.h"

namespace harvelin::presets
{
PMRevealButton::PMRevealButton (Delegate& d, const PresetManagerStyle& s)
    : style (s), delegate (d)
{
    preset.valid = false;
    preset.name = "Unknown";

    // Without arrows the two buttons never become children, so they are neither drawn nor
    // clickable, although resized still places them.
    if (style.showArrows)
    {
        previousButton.setImages (style.previousNormal, style.previousDown, style.previousDisabled,
                                  this, style.arrowSize);
        nextButton.setImages (style.nextNormal, style.nextDown, style.nextDisabled, this,
                              style.arrowSize);
        addAndMakeVisible (previousButton);
        addAndMakeVisible (nextButton);
    }

    style.font.setHeight (style.fontHeight);
}

PMRevealButton::~PMRevealButton() = default;

void PMRevealButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void PMRevealButton::mouseUp (const juce::MouseEvent& event)
{
    if (! pressed)
        return;

    // Cleared before the delegate is called, so the bar is already in its released state whatever
    // that call does.
    pressed = false;

    repaint();

    // A release outside the bar drops the click.
    if (getLocalBounds().toFloat().contains (event.position))
        delegate.revealButtonClicked();
}

void PMRevealButton::paint (juce::Graphics& g)
{
    if (style.barBackground.isValid())
        g.drawImage (style.barBackground, getLocalBounds().toFloat(),
                     juce::RectanglePlacement::stretchToFit);

    // A notice takes the invalid colour even when the preset behind it is valid.
    auto colour = preset.valid && notice.isEmpty() ? style.textColourValid : style.textColourInvalid;

    if (pressed)
        colour = colour.withMultipliedAlpha (0.7f);

    g.setColour (colour);
    g.setFont (style.font);
    g.drawText (notice.isNotEmpty() ? notice : preset.name, getLocalBounds(), justification, true);
}

void PMRevealButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Squares as high as the bar: at 200 x 24 the next button starts at x = 176.
    previousButton.setBounds (0, 0, h, h);
    nextButton.setBounds (w - h, 0, h, h);
}

void PMRevealButton::simpleButtonClicked (PMSimpleButton* button)
{
    if (button == &previousButton)
        delegate.previousPresetClicked();
    else if (button == &nextButton)
        delegate.nextPresetClicked();
}

void PMRevealButton::setArrowsEnabled (bool previous, bool next)
{
    // enabled is a plain field that triggers no redraw, so a change needs its own repaint; an
    // unchanged arrow is skipped.
    if (previousButton.enabled != previous)
    {
        previousButton.enabled = previous;
        previousButton.repaint();
    }

    if (nextButton.enabled != next)
    {
        nextButton.enabled = next;
        nextButton.repaint();
    }
}

void PMRevealButton::setPreset (const PresetInfo& info)
{
    preset = info;
    notice.clear();
    // Asked after preset is stored, so a delegate that calls getPreset here sees the new one.
    const auto previous = delegate.canGoToPreviousPreset();
    const auto next = delegate.canGoToNextPreset();
    setArrowsEnabled (previous, next);
    repaint();
}

void PMRevealButton::showNotice (const juce::String& text)
{
    // preset is kept, so an empty text brings its name back.
    notice = text;
    repaint();
}

void PMRevealButton::setFontHeight (float height)
{
    style.fontHeight = height;
    style.font.setHeight (height);
    repaint();
}
} // namespace harvelin::presets
