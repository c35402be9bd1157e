#pragma once

#include "ui/EnvelopeCallback.h"
#include "dsp/EnvelopeTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace ostrel
{
/** The component in which the user draws one of the five envelope tables with the mouse.

    A press or drag sets the table to the mouse height (top 1, bottom 0): freely along the
    stroke's line, or cell by cell on a grid of equal cells; with the alt key held a vertical drag
    bends the curve smoothly within the bend radius around the mouse. Every write happens between
    EnvelopeCallback::lock and EnvelopeCallback::unlock (the processor's callback lock), so an
    edit never overlaps an audio block.

    It paints the envelope as a filled curve in the page's colour, the incoming signal level over
    the cycle (the processor's display buffer, read without a lock) and the play position. The
    component itself paints no background: the editor draws the other pages' envelopes behind it
    (createOtherEnvelopesImage).

    Mouse positions outside the component (drags leave it freely) are clamped to its edges: the
    first and last table points and cells take the stroke's value where it crosses the edge.
*/
class EnvelopeEditor : public juce::Component
{
public:
    enum Page
    {
        volumePage = 0,
        highCutPage = 1,
        lowCutPage = 2,
        glitchPage = 3,
        delaySendPage = 4,
        numPages = 5
    };

    static constexpr int numGrids = 8;
    static constexpr int defaultBendRadius = 60; // pixels
    static constexpr int defaultWidth = 736, defaultHeight = 274;

    /** The incoming signal level at display point 0..735 (the processor's display buffer). */
    using DisplaySource = std::function<float (int index)>;

    /** `table` and `callback` are not owned and may be null (then nothing is drawn into a table,
        or writes are not bracketed). */
    EnvelopeEditor (int page, EnvelopeTable* table, int gridIndex, int bendRadius,
                    DisplaySource display, EnvelopeCallback* callback);

    /** Page 0..4: volume, high-cut, low-cut, glitch, delay send. Chooses the colour and on which
        side of the curve the area is filled. */
    void setPage (int newPage) noexcept { page = newPage; }
    int getPage() const noexcept { return page; }

    /** Grid 0..7: none, 32, 24, 16, 12, 8, 6, 4 cells (limited to that range). */
    void setGridIndex (int newGridIndex) noexcept;
    int getGridIndex() const noexcept { return gridIndex; }

    void setTable (EnvelopeTable* newTable) noexcept { table = newTable; }
    EnvelopeTable* getTable() const noexcept { return table; }

    /** Play position 0..1 over the cycle. */
    void setPlayPosition (float position) noexcept { playPosition = position; }
    float getPlayPosition() const noexcept { return playPosition; }

    /** Moves the play position and repaints only what that and the display buffer changed: the
        columns where the position line was and is, and those whose input level changed since
        the last call (the columns the playback passed). Returns the areas it repainted. */
    juce::RectangleList<int> updatePlayback (float position);

    /** Cells of a grid index (0 for none). */
    static int cellsOfGrid (int gridIndex) noexcept;
    /** The page's colour (opaque), black for a page outside 0..4. */
    static juce::Colour colourOfPage (int page) noexcept;
    /** The page colour lightened as the filled area shows it (each channel moved 2/7 towards
        white), with alpha 80 (hexadecimal). */
    static juce::Colour fillColourOfPage (int page) noexcept;

    /** The table as the curve shows it at x (0..1): linear interpolation between points, the last
        point from the last point on (no wrap to the first). */
    static float curveValueAt (const EnvelopeTable& table, double x) noexcept;

    /** The backdrop behind the editor: every table other than the current page's as a one-pixel
        curve in its page colour (in the order volume, low-cut, high-cut, delay send, glitch),
        blurred with a Gaussian kernel of size 5. `tables` are by page; null entries are skipped. */
    static juce::Image createOtherEnvelopesImage (int width, int height,
                                                  const std::array<const EnvelopeTable*, numPages>& tables,
                                                  int currentPage);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;

private:
    /** Runs `write` between the callback's lock and unlock. */
    template <typename Write>
    void edit (Write&& write);

    void fillCell (int cell, int cells, float value) noexcept;
    int cellAt (double x, int cells) const noexcept;
    void drawLine (double x, double normalisedY) noexcept;
    void bend (double x, double normalisedY) noexcept;
    /** The pixel column of the play position line. */
    int playColumn (float position) const noexcept;

    int page = volumePage;
    int gridIndex = 0;
    int bendRadius = defaultBendRadius;   // pixels
    double lastX = 0.0, lastY = 0.0;      // last mouse position, pixels
    double lastNormalisedY = 0.0;         // lastY / height
    float playPosition = 0.0f;
    bool bendMode = false;

    EnvelopeTable* table = nullptr;
    EnvelopeCallback* callback = nullptr;
    DisplaySource display;
    std::array<float, EnvelopeTable::size> shownLevels {}; // the display's bar heights last asked for

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeEditor)
};
} // namespace ostrel
