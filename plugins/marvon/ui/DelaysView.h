#pragma once

#include "MarvonParameters.h"
#include "dsp/TapDisplayRecord.h"
#include "ui/DelaysViewCallback.h"
#include "ui/EditMode.h"
#include "ui/ScaleView.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace marvon
{
/** The tap map: the fifty taps seen from the listener at O, the centre of the inner circle at
    the bottom middle. A tap is a pair of handles on a ray whose angle is its pan (straight away
    from O at the centre, sideways at the ends): the pre-delay handle at pre-delay seconds beyond
    the inner circle, the delay handle at pre-delay + delay time, on a scale of width / 2 x zoom
    pixels per second. The pre-delay handle's size is the tap's pre-delay gain, the delay
    handle's its feedback, their colour its high-cut gain.

    The view works in its own coordinates with the y axis up: O = (width / 2, 20). Its parent
    places it with setFlippedBounds, which turns it (and its children) upside down, so the view's
    y = 0 is the bottom edge of its bounds on screen.

    A press inside the inner circle pulls out a new tap (the first inactive one), placed where the
    mouse is released. A press on a handle drags it; a press elsewhere draws a band that selects
    every handle inside it, dragged together by the next press on one of them. What a drag edits
    is the edit mode: time (pre-delay, delay time and pan), feedback (feedback and pre-delay gain),
    high-cut gain, or delete (the tap under the release is switched off).

    The map shows the records the editor hands it (setRecords, setRecord); it reports every change
    to its callback and never sets a parameter itself. Message thread only. */
class DelaysView : public juce::Component
{
public:
    static constexpr float innerRadius = 60.0f;
    static constexpr float originY = 20.0f;
    /** The largest pre-delay + delay time a time-mode drag gives a tap, seconds. */
    static constexpr float longestTapSeconds = 0.58f;
    /** The shortest pre-delay or delay time a drag or a new tap gives, seconds. */
    static constexpr float shortestTime = 0.001f;
    static constexpr float largestFeedback = 0.995f;

    enum Interaction
    {
        idle = 0,
        draggingHandles = 1,
        addingTap = 2,
        drawingBand = 3,
        selectionExists = 4
    };

    /** A selected tap, with the handles of it that are selected. */
    struct SelectionEntry
    {
        int tap;
        bool delayHandle;
        bool predelayHandle;
    };

    /** A handle under a point: tap -1 for none. */
    struct Handle
    {
        int tap = -1;
        bool delay = false;
    };

    explicit DelaysView (const juce::Image& newTapImage);

    void setCallback (DelaysViewCallback* newCallback) noexcept { callback = newCallback; }

    /** Places the view at bounds (in the parent's coordinates) and flips it vertically there. */
    void setFlippedBounds (juce::Rectangle<int> bounds);

    //==============================================================================
    /** The records of all taps; repaints and updates the new-tap marker only when one changed. */
    void setRecords (const std::array<TapDisplayRecord, numTaps>& newRecords);
    /** One tap's record, the same way. */
    void setRecord (int tap, const TapDisplayRecord& record);
    const TapDisplayRecord& getRecord (int tap) const noexcept { return records[(size_t) tap]; }

    /** The zoom (the scale of pixels per second and of the rings); the rings are drawn again and
        the view repainted only when it changed. */
    void setZoom (float newZoom);
    float getZoom() const noexcept { return zoom; }

    /** Entering the delete mode forgets the selection and ends any interaction. Repaints. */
    void setEditMode (int mode);
    int getEditMode() const noexcept { return editMode; }

    int getInteraction() const noexcept { return interaction; }
    const std::vector<SelectionEntry>& getSelection() const noexcept { return selection; }
    /** The tap a press in the inner circle is adding (valid while adding). */
    int getNewTap() const noexcept { return newTap; }

    /** The new-tap marker: shown while some tap is inactive, opaque while one is being added. */
    juce::ImageComponent& getNewTapMarker() noexcept { return marker; }

    //==============================================================================
    // The geometry, in the view's coordinates.
    juce::Point<float> getOrigin() const noexcept;
    float getPixelsPerSecond() const noexcept;
    juce::Point<float> predelayHandlePosition (const TapDisplayRecord& record) const noexcept;
    juce::Point<float> delayHandlePosition (const TapDisplayRecord& record) const noexcept;
    /** The handle whose hit circle holds p, the nearest if several do. */
    Handle handleAt (juce::Point<float> p) const noexcept;
    /** How far from O a drawn handle may lie: the height above O. */
    float mapRadius() const noexcept { return static_cast<float> (getHeight()) - originY; }

    static float predelayHandleRadius (const TapDisplayRecord& r) noexcept { return r.predelayGain * 15.0f + 2.0f; }
    static float delayHandleRadius (const TapDisplayRecord& r) noexcept { return r.feedback * 15.0f + 2.0f; }
    static bool isActive (const TapDisplayRecord& r) noexcept { return r.active >= 0.5f; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void press (juce::Point<float> p);
    /** A press in the delete mode's drag: the handle under p alone is selected. */
    void selectOnly (juce::Point<float> p);
    void dragHandles (juce::Point<float> from, juce::Point<float> to);
    void addNewTap (juce::Point<float> releasePoint);
    void selectBand();
    bool isSelected (int tap) const noexcept;
    void startHandleDrag();
    void endHandleDrag();
    void updateMarker();
    void drawRings();
    float distanceFromOrigin (juce::Point<float> p) const noexcept { return p.getDistanceFrom (getOrigin()); }
    /** The angle of p around O, 0 straight away from it, positive to the right. */
    float angleOf (juce::Point<float> p) const noexcept;
    juce::Point<float> pointAt (float pan, float radius) const noexcept;

    juce::ImageComponent marker;
    ScaleView scaleView;
    bool ringsNeedDrawing = true;
    juce::Image rings;
    DelaysViewCallback* callback = nullptr;
    std::array<TapDisplayRecord, numTaps> records {};
    float zoom = 1.4f;
    int interaction = idle;
    bool handleDragOpen = false;
    int editMode = timeMode;
    int newTap = -1;
    std::vector<SelectionEntry> selection;
    juce::Point<float> mouse, previousMouse, bandStart, bandEnd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelaysView)
};
} // namespace marvon
