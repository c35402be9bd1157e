/*
 * Fits a list into a viewport with a self-drawn vertical bar. setContent must come first, as
 * updateContentSize does nothing without a list. Nothing here watches the list, so
 * updateContentSize has to be called again when its rows change.
 */
#include "PMScrollableList.h"

namespace harvelin::presets
{
namespace
{
    const juce::Colour trackColour { 0xff4e4e4eu };
    const juce::Colour thumbColour { 0xffccccccu };
    constexpr int barThickness = 4;
    constexpr int scrollBarGap = 8;   // the list's width is the viewport's less this (units)
}

void ScrollerLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int, int, int width,
                                         int height, bool, int thumbStartPosition, int thumbSize,
                                         bool, bool)
{
    g.setColour (trackColour);
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height - 2), 2.0f);
    g.setColour (thumbColour);
    g.fillRoundedRectangle (0.0f, static_cast<float> (thumbStartPosition), static_cast<float> (width),
                            static_cast<float> (thumbSize - 2), 2.0f);
}

PMScrollableList::~PMScrollableList()
{
    // The bar belongs to the Viewport base and outlives scrollerLookAndFeel, a member of this
    // class, so it must let go of it here.
    getVerticalScrollBar().setLookAndFeel (nullptr);
    setViewedComponent (nullptr, false);
}

void PMScrollableList::setContent (PMList& list)
{
    content = &list;
    setScrollBarsShown (true, false, false, false);
    setScrollBarThickness (barThickness);
    setViewedComponent (&list, false);

    auto& bar = getVerticalScrollBar();
    bar.setLookAndFeel (&scrollerLookAndFeel);
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0x00000000u));
    bar.setColour (juce::ScrollBar::trackColourId, trackColour);
    bar.setColour (juce::ScrollBar::thumbColourId, thumbColour);
}

void PMScrollableList::updateContentSize (bool keepPosition)
{
    if (content == nullptr)
        return;

    // Read first, because setBounds below moves the list back to the top. With 200 units visible,
    // 5 rows give a height of 195 and nothing to scroll; 10 rows give 240. A kept position of 40
    // that no longer fits, as when 9 rows (216) remain, is limited to 16 by setViewPosition.
    const auto y0 = getViewPositionY();
    content->setBounds (0, 0, getWidth() - scrollBarGap,
                        juce::jmax (getMaximumVisibleHeight() - 5, content->getNumItems() * PMList::rowHeight));
    setViewPosition (0, keepPosition ? y0 : 0);
}

void PMScrollableList::resized()
{
    // The base class must first size the visible area that updateContentSize reads.
    juce::Viewport::resized();
    updateContentSize (false);
}
} // namespace harvelin::presets
