#pragma once

#include "PMList.h"

namespace harvelin::presets
{
/** The look of the browser's thin vertical scroll bars: a grey track and a light thumb, both
    with 2-unit corners. Only the scroll-bar drawing differs from the framework's look. */
class ScrollerLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
};

/** The scrolling frame of a PMList: a vertical bar of 4 units shown when the rows do not fit,
    no horizontal bar. The list is viewed, not owned. */
class PMScrollableList : public juce::Viewport
{
public:
    PMScrollableList() = default;
    ~PMScrollableList() override;

    void setContent (PMList& list);
    /** Sizes the list to its rows (at least the visible height less 5 units); keeps the vertical
        scroll position when keepPosition, else scrolls to the top. */
    void updateContentSize (bool keepPosition);

    void resized() override;

private:
    ScrollerLookAndFeel scrollerLookAndFeel;
    PMList* content = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMScrollableList)
};
} // namespace harvelin::presets
