#pragma once

#include <HVBackgroundElement.h>
#include <HVParameterComponent.h>

#include <array>

namespace nimbel
{
/** The graphic envelope editor: one control for three parameters, attack, release and
    threshold, each a handle on an envelope outline.

    The outline rises from the bottom left to the attack handle on the top edge, runs along the
    top to the release handle and falls to the bottom right; attack moves its handle right from
    the left edge over 0.4 of the usable width, release moves its handle left from the right edge
    over the same distance, and the threshold handle moves up the middle. The threshold is drawn
    as the mint line where it crosses the outline, with the part of the envelope below it filled.

    Geometry (w, h the size, handle radius r = 7.5): margin m = 2r, usable width W = w - 4r and
    height H = h - 4r (never below 0). Attack handle (m + 0.4 W a, m), release handle
    (m + W - 0.4 W r, m), threshold handle (m + W / 2, m + (H - 1)(1 - t)). A press picks the
    first handle in that order within 2r + 2 of it. Dragging moves attack by dx / 0.4 W, release
    by -dx / 0.4 W and threshold by -dy / H (a tenth with Alt), held to 0..1, inside a gesture
    that only a press on a handle opens. A double-click on a handle sets its default as a gesture
    of its own. At 30 px or less in a direction there is no room to move: drags there send no
    value. Message thread only. */
class HVAtkRelThres : public harvelin::parameter_widgets::HVParameterComponent,
                      public harvelin::parameter_widgets::HVBackgroundElement
{
public:
    enum Handle
    {
        attackHandle = 0,
        releaseHandle = 1,
        thresholdHandle = 2,
        noHandle = 3
    };

    static constexpr float handleRadius = 7.5f;
    static constexpr juce::uint32 outlineColour = 0xffeaeaeb;
    static constexpr juce::uint32 thresholdColour = 0xff50e3c2;
    static constexpr juce::uint32 fillColour = 0x338ee5d1;

    HVAtkRelThres();

    /** The parameter each handle edits. */
    void setParameterIndices (int attack, int release, int threshold);
    int getHandleParameter (int handle) const noexcept;

    /** The normalised value of a handle. */
    float getHandleValue (int handle) const noexcept;

    /** The handle's centre at the current size and values. */
    juce::Point<float> getHandlePosition (int handle) const noexcept;

    /** The first handle (attack, release, threshold) within 2r + 2 of p; noHandle if none. */
    int handleAt (juce::Point<float> p) const noexcept;

    int getDraggedHandle() const noexcept { return draggedHandle; }
    int getHoveredParameter() const noexcept { return hoveredParameter; }

    float getMargin() const noexcept { return 2.0f * handleRadius; }
    float getUsableWidth() const noexcept;
    float getUsableHeight() const noexcept;

    // HVParameterComponent: values per parameter index.
    float getValueFor (int index) override;
    void setValueFor (int index, float newValue) override;
    bool updateFromDelegate (bool notify) override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;

    /** The envelope outline as paint strokes it. */
    juce::Path getOutline() const;

    /** The ends of the threshold segment, where the threshold line crosses the (flattened)
        outline; empty when it does not. */
    juce::Line<float> getThresholdSegment (bool& found) const;

private:
    int handleIndexForParameter (int index) const noexcept;
    void hoverAt (juce::Point<float> p);

    std::array<int, 3> parameters { -1, -1, -1 };
    int hoveredParameter = -1;
    int draggedHandle = noHandle;
    bool dragging = false;
    juce::Point<float> lastMousePosition;
    std::array<float, 3> values { 0.0125f, 0.125f, 0.5f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HVAtkRelThres)
};
} // namespace nimbel
