// The envelope drawing component, driven with synthetic mouse events and painted into images.
// Every table is the processor's own, written through a callback that holds the processor's
// callback lock as the Ostrel editor does.
#include "ui/EnvelopeEditor.h"
#include "OstrelAudioProcessor.h"

#include <ComponentTestEvents.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <future>
#include <vector>

namespace ostrel
{
namespace
{
    constexpr int numPoints = 736;
    constexpr double pi = 3.14159265358979323846;
    using Points = std::array<float, numPoints>;

    Points pointsOf (const EnvelopeTable& table)
    {
        Points points {};
        for (int i = 0; i < numPoints; ++i)
            points[(size_t) i] = table.getPoint (i);
        return points;
    }

    /** The Ostrel editor's way of bracketing edits: the processor's callback lock. It also
        records what the table held when the lock was taken and just before it was left, and
        whether another thread (as the audio thread would) could enter the lock meanwhile. */
    class ProcessorLockCallback : public EnvelopeCallback
    {
    public:
        explicit ProcessorLockCallback (OstrelAudioProcessor& p) : processor (p) {}

        void reset()
        {
            locks = unlocks = 0;
            lockedTable = nullptr;
            atLock = atUnlock = {};
            unlockedOtherTable = otherThreadEntered = false;
        }

        void lock (EnvelopeTable& table, EnvelopeEditor&) override
        {
            processor.getCallbackLock().enter();
            ++locks;
            lockedTable = &table;
            atLock = pointsOf (table);
        }

        void unlock (EnvelopeTable& table, EnvelopeEditor&) override
        {
            atUnlock = pointsOf (table);
            unlockedOtherTable |= &table != lockedTable;
            otherThreadEntered |= std::async (std::launch::async, [this]
            {
                if (! processor.getCallbackLock().tryEnter())
                    return false;
                processor.getCallbackLock().exit();
                return true;
            }).get();
            ++unlocks;
            processor.getCallbackLock().exit();
        }

        OstrelAudioProcessor& processor;
        int locks = 0, unlocks = 0;
        const EnvelopeTable* lockedTable = nullptr;
        Points atLock {}, atUnlock {};
        bool unlockedOtherTable = false, otherThreadEntered = false;
    };

    juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                 juce::Point<float> downPosition, juce::ModifierKeys mods)
    {
        return harvelin::testsupport::mouseEvent (component, position, mods, downPosition);
    }

    juce::Image paintToImage (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        component.paint (g);
        return image;
    }

    /** Channel-wise closeness of two colours, alpha included. */
    ::testing::AssertionResult coloursClose (juce::Colour actual, juce::Colour expected, int tolerance = 3)
    {
        const auto near = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };
        if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
            && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "colour " << actual.toString() << ", expected " << expected.toString();
    }

    class EnvelopeEditorTest : public ::testing::Test
    {
    protected:
        static constexpr int lowCut = EnvelopeEditor::lowCutPage;
        static constexpr float width = 736.0f, height = 274.0f;

        EnvelopeTable& table (int page = lowCut) { return processor.getTable (page); }

        void fillTable (int page, float value)
        {
            const juce::ScopedLock held (processor.getCallbackLock());
            table (page).fill (value);
        }

        void press (float x, float y, bool alt = false)
        {
            downPosition = { x, y };
            mods = alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
            editor.mouseDown (mouseEvent (editor, downPosition, downPosition, mods));
        }

        void dragTo (float x, float y)
        {
            editor.mouseDrag (mouseEvent (editor, { x, y }, downPosition, mods));
        }

        /** Checks that an event's writes all happened inside one hold of the callback lock. */
        void expectWrittenUnderLock (const Points& before, const Points& after, int expectedLocks)
        {
            EXPECT_EQ (lock.locks, expectedLocks);
            EXPECT_EQ (lock.unlocks, expectedLocks);
            EXPECT_EQ (lock.lockedTable, &table (editor.getPage()));
            EXPECT_FALSE (lock.unlockedOtherTable);
            EXPECT_FALSE (lock.otherThreadEntered);
            EXPECT_EQ (lock.atLock, before);
            EXPECT_EQ (lock.atUnlock, after);
        }

        OstrelAudioProcessor processor;
        ProcessorLockCallback lock { processor };
        EnvelopeEditor editor { lowCut, &processor.getTable (lowCut), 0, EnvelopeEditor::defaultBendRadius,
                                [this] (int i) { return processor.getDisplayValue (i); }, &lock };
        juce::Point<float> downPosition;
        juce::ModifierKeys mods;
    };

    //==========================================================================
    TEST_F (EnvelopeEditorTest, StartsAtTheEditorsSizeWithTheGivenPageAndGrid)
    {
        EXPECT_EQ (editor.getWidth(), 736);
        EXPECT_EQ (editor.getHeight(), 274);
        EXPECT_EQ (editor.getPage(), lowCut);
        EXPECT_EQ (editor.getTable(), &table());

        const int expectedCells[] = { 0, 32, 24, 16, 12, 8, 6, 4 };
        for (int grid = 0; grid < 8; ++grid)
            EXPECT_EQ (EnvelopeEditor::cellsOfGrid (grid), expectedCells[grid]);
        editor.setGridIndex (12);
        EXPECT_EQ (editor.getGridIndex(), 7);
    }

    TEST_F (EnvelopeEditorTest, ClickSetsTheNearestPointToTheMouseHeightUnderTheCallbackLock)
    {
        struct Case { float x, y; int index; float value; };
        const Case cases[] = {
            { 368.0f, 137.0f, 368, 0.5f },
            { 0.0f, 0.0f, 0, 1.0f },
            { 100.4f, 0.75f * height, 100, 0.25f },
            { width, 68.5f, 735, 0.75f },        // the very right edge: the last point
            { 300.0f, -50.0f, 300, 1.0f },       // above the top edge
            { 301.0f, height + 80.0f, 301, 0.0f }, // below the bottom edge
            { -40.0f, 0.0f, 0, 1.0f },           // left of the component
            { width + 500.0f, 0.0f, 735, 1.0f }, // right of it
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "x " << c.x << ", y " << c.y);
            fillTable (lowCut, 0.125f);
            (void) table().takeDirty();
            lock.reset();

            const auto before = pointsOf (table());
            press (c.x, c.y);
            auto expected = before;
            expected[(size_t) c.index] = c.value;
            EXPECT_EQ (pointsOf (table()), expected);
            EXPECT_TRUE (table().isDirty());
            expectWrittenUnderLock (before, expected, 1);
        }
    }

    TEST_F (EnvelopeEditorTest, GridClickFillsTheWholeCellUnderTheMouse)
    {
        struct Case { int grid; float x; int firstPoint, lastPoint; };
        const Case cases[] = {
            { 7, 200.0f, 184, 367 },      // 4 cells: the second quarter
            { 1, width, 713, 735 },       // 32 cells: a click at the right edge fills the last cell
            { 2, 5.5f * width / 24, 153, 183 },
            { 4, -30.0f, 0, 60 },         // left of the component: the first cell
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "grid " << c.grid << ", x " << c.x);
            // Independently: the cell's points are floor(cell * 736 / cells) up to the next one.
            const int cells = EnvelopeEditor::cellsOfGrid (c.grid);
            const int cell = std::min (cells - 1, std::max (0, (int) std::floor (c.x / width * cells)));
            ASSERT_EQ ((int) std::floor (cell * 736.0 / cells), c.firstPoint);
            ASSERT_EQ ((int) std::floor ((cell + 1) * 736.0 / cells) - 1, c.lastPoint);

            fillTable (lowCut, 0.0f);
            lock.reset();
            editor.setGridIndex (c.grid);
            const auto before = pointsOf (table());
            press (c.x, 0.25f * height);

            auto expected = before;
            for (int i = c.firstPoint; i <= c.lastPoint; ++i)
                expected[(size_t) i] = 0.75f;
            EXPECT_EQ (pointsOf (table()), expected);
            expectWrittenUnderLock (before, expected, 1);
        }
    }

    TEST_F (EnvelopeEditorTest, GridDragFillsTheCellUnderTheMouseAndTheCellsItSkipped)
    {
        editor.setGridIndex (7); // 4 cells of 184 points
        press (50.0f, 0.0f);     // cell 0 at 1
        const auto before = pointsOf (table());
        lock.reset();
        dragTo (700.0f, height); // cell 3 at 0, skipping cells 1 and 2

        // The skipped cells take the stroke's height at their centres (276 and 460 pixels).
        const auto lineValue = [] (double px) { return 1.0 - (px - 50.0) / 650.0; };
        for (int i = 0; i < 184; ++i)
            EXPECT_FLOAT_EQ (table().getPoint (i), 1.0f) << i;
        for (int i = 184; i < 368; ++i)
            EXPECT_NEAR (table().getPoint (i), lineValue (276.0), 1.0e-6) << i;
        for (int i = 368; i < 552; ++i)
            EXPECT_NEAR (table().getPoint (i), lineValue (460.0), 1.0e-6) << i;
        for (int i = 552; i < 736; ++i)
            EXPECT_FLOAT_EQ (table().getPoint (i), 0.0f) << i;
        expectWrittenUnderLock (before, pointsOf (table()), 1);
    }

    TEST_F (EnvelopeEditorTest, FastDragSetsEveryPointAlongTheLine)
    {
        struct Case { float fromX, toX; };
        const Case cases[] = { { 100.0f, 400.0f }, { 400.0f, 100.0f } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.fromX << " to " << c.toX);
            fillTable (lowCut, 0.0f);
            const double fromY = 0.2 * height, toY = 0.8 * height;
            press (c.fromX, (float) fromY);
            const auto before = pointsOf (table());
            lock.reset();
            dragTo (c.toX, (float) toY);

            // Point i lies at pixel i; the line's table value there is 1 - y/height. The points
            // are set from positions at most half a point away, hence the tolerance.
            const double slope = std::abs ((toY - fromY) / height / (c.toX - c.fromX));
            for (int i = 0; i < numPoints; ++i)
            {
                const double t = (i - c.fromX) / (c.toX - c.fromX);
                if (t < 0.0 || t > 1.0)
                    EXPECT_EQ (table().getPoint (i), 0.0f) << i;
                else
                    EXPECT_NEAR (table().getPoint (i), 1.0 - (fromY + (toY - fromY) * t) / height, 0.5 * slope + 1.0e-6) << i;
            }
            EXPECT_NEAR (table().getPoint ((int) c.toX), 0.2, 1.0e-6); // the stroke reaches the mouse
            expectWrittenUnderLock (before, pointsOf (table()), 1);
        }
    }

    TEST_F (EnvelopeEditorTest, SlowDragSetsThePointUnderTheMouse)
    {
        press (200.0f, 0.5f * height);
        dragTo (200.6f, 0.1f * height);
        EXPECT_NEAR (table().getPoint (201), 0.9, 1.0e-6);
        EXPECT_EQ (table().getPoint (200), 0.5f);
    }

    TEST_F (EnvelopeEditorTest, DragLeavingTheComponentClampsAtTheEdges)
    {
        // Out through the right edge, 200 pixels beyond it, and below the bottom edge.
        press (700.0f, 0.5f * height);
        dragTo (936.0f, height + 0.5f * height);
        // The line's value where it crosses x = 736: 1 - (0.5 + 1.0 * 36/236), the edge point.
        EXPECT_NEAR (table().getPoint (735), 1.0 - (0.5 + 36.0 / 236.0), 1.0e-5);
        EXPECT_NEAR (table().getPoint (718), 1.0 - (0.5 + 18.0 / 236.0), 0.5 / 236.0 + 1.0e-6);

        // Further out and down: the edge point follows the mouse height, limited to 0.
        dragTo (1000.0f, 2.0f * height);
        EXPECT_EQ (table().getPoint (735), 0.0f);

        // From inside far out to the left and up: the first point takes the line's value at
        // x = 0, within a bounded number of steps.
        press (100.0f, 0.5f * height);
        dragTo (-1.0e7f, 0.0f);
        const double distance = 100.0 + 1.0e7;
        EXPECT_NEAR (table().getPoint (0), 1.0 - 0.5 * (1.0 - 100.0 / distance), 1.0e-6);
        for (int i = 1; i <= 100; ++i)
            EXPECT_NEAR (table().getPoint (i), 0.5, 1.0e-5) << i;
        EXPECT_EQ (lock.locks, 5); // one hold per press and per drag
        EXPECT_EQ (lock.unlocks, 5);
    }

    TEST_F (EnvelopeEditorTest, BendDragRaisesTheCurveSmoothlyAroundTheMouse)
    {
        struct Case { float x; int firstPoint; double startPhase; };
        // Inside: the 120-pixel window 308..427; near the left edge only points 0..79 from the
        // window's phase at pixel 0.
        const Case cases[] = { { 368.0f, 308, 0.0 }, { 20.0f, 0, 40.0 / 120.0 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "x " << c.x);
            fillTable (lowCut, 0.5f);
            lock.reset();
            press (c.x, 0.5f * height, true);
            const auto before = pointsOf (table());
            EXPECT_EQ (lock.locks, 0); // an alt press only starts the bend
            EXPECT_EQ (before, pointsOf (table (lowCut)));

            dragTo (c.x, 0.4f * height); // upwards by a tenth of the height

            const int lastPoint = (int) c.x + 59;
            for (int i = 0; i < numPoints; ++i)
            {
                if (i < c.firstPoint || i > lastPoint)
                {
                    EXPECT_EQ (table().getPoint (i), 0.5f) << i;
                    continue;
                }
                const double s = c.startPhase + (i - c.firstPoint) / 120.0;
                const double raise = std::pow (0.5 * std::sin (pi * s), 3.0) * 0.1;
                EXPECT_NEAR (table().getPoint (i), 0.5 + raise, 1.0e-6) << i;
            }
            expectWrittenUnderLock (before, pointsOf (table()), 1);
        }
    }

    TEST_F (EnvelopeEditorTest, BendBesideTheComponentChangesNothing)
    {
        fillTable (lowCut, 0.5f);
        const auto before = pointsOf (table());
        press (-100.0f, 0.5f * height, true);
        dragTo (-90.0f, 0.0f);
        press (width + 61.0f, 0.5f * height, true);
        dragTo (width + 61.0f, 0.0f);
        EXPECT_EQ (pointsOf (table()), before);
    }

    TEST_F (EnvelopeEditorTest, ResizedEditorMapsTheMouseToTheSameShareOfTheTable)
    {
        editor.setSize (368, 137);

        press (184.0f, 0.0f); // half way across: point 368
        EXPECT_EQ (table().getPoint (368), 1.0f);
        press (368.0f, 137.0f); // the right edge
        EXPECT_EQ (table().getPoint (735), 0.0f);

        fillTable (lowCut, 0.0f);
        press (92.0f, 0.5f * 137.0f);
        dragTo (276.0f, 0.5f * 137.0f); // points 184 to 552, two points per pixel
        for (int i = 184; i <= 552; ++i)
            EXPECT_FLOAT_EQ (table().getPoint (i), 0.5f) << i;
        EXPECT_EQ (table().getPoint (183), 0.0f);
        EXPECT_EQ (table().getPoint (553), 0.0f);

        // A bend keeps its 60-pixel radius: 240 points around the mouse, phase 0..1 across.
        fillTable (lowCut, 0.5f);
        press (184.0f, 68.5f, true);
        dragTo (184.0f, 68.5f - 13.7f);
        for (int i = 0; i < numPoints; ++i)
        {
            const double s = (i - 248) / 240.0;
            const double raise = (i < 248 || i > 487) ? 0.0 : std::pow (0.5 * std::sin (pi * s), 3.0) * 0.1;
            EXPECT_NEAR (table().getPoint (i), 0.5 + raise, 1.0e-6) << i;
        }

        const auto image = paintToImage (editor);
        EXPECT_EQ (image.getWidth(), 368);
        EXPECT_EQ (image.getHeight(), 137);
        EXPECT_GT (image.getPixelAt (10, 130).getAlpha(), 0); // the low-cut fill reaches the new bottom
    }

    TEST_F (EnvelopeEditorTest, EmptyComponentIgnoresMouseAndPaint)
    {
        editor.setSize (0, 0);
        const auto before = pointsOf (table());
        press (10.0f, 10.0f);
        dragTo (500.0f, 0.0f);
        press (10.0f, 10.0f, true);
        dragTo (10.0f, 0.0f);
        EXPECT_EQ (pointsOf (table()), before);
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (image);
        editor.paint (g);
    }

    TEST_F (EnvelopeEditorTest, PageSwitchDrawsIntoTheNewTableInItsColour)
    {
        editor.setPage (EnvelopeEditor::delaySendPage);
        editor.setTable (&table (EnvelopeEditor::delaySendPage));
        const auto lowCutBefore = pointsOf (table (lowCut));
        fillTable (EnvelopeEditor::delaySendPage, 0.0f);

        press (10.0f, 0.0f);
        EXPECT_EQ (table (EnvelopeEditor::delaySendPage).getPoint (10), 1.0f);
        EXPECT_EQ (pointsOf (table (lowCut)), lowCutBefore);
        EXPECT_EQ (lock.lockedTable, &table (EnvelopeEditor::delaySendPage));

        fillTable (EnvelopeEditor::delaySendPage, 0.5f);
        const auto image = paintToImage (editor);
        EXPECT_TRUE (coloursClose (image.getPixelAt (5, 137), juce::Colour (0xff31abe8)));
    }

    //==========================================================================
    TEST_F (EnvelopeEditorTest, PaintFillsBelowOrAboveTheCurveInThePageColour)
    {
        struct Case { int page; juce::uint32 colour; bool fillsBelow; };
        const Case cases[] = {
            { 0, 0xffdf4c5f, true }, { 1, 0xff59c788, false }, { 2, 0xff8864ad, true },
            { 3, 0xfff2a840, false }, { 4, 0xff31abe8, true },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "page " << c.page);
            fillTable (c.page, 0.5f);
            editor.setPage (c.page);
            editor.setTable (&table (c.page));
            const auto image = paintToImage (editor);

            // Lightened: each channel 255 - (255 - c) * 5/7, alpha 0x80.
            const juce::Colour page (c.colour);
            const auto lighten = [] (int v) { return (juce::uint8) std::floor (255.0 - (255.0 - v) * 5.0 / 7.0); };
            const juce::Colour fill (lighten (page.getRed()), lighten (page.getGreen()), lighten (page.getBlue()), (juce::uint8) 0x80);

            // Column 5 carries no grid or play line; the curve lies at (1 - 0.5) * 272 + 1 = 137.
            const auto below = image.getPixelAt (5, 200), above = image.getPixelAt (5, 60);
            EXPECT_TRUE (coloursClose (c.fillsBelow ? below : above, fill));
            EXPECT_EQ ((c.fillsBelow ? above : below).getAlpha(), 0);
            EXPECT_TRUE (coloursClose (image.getPixelAt (5, 136), page));
            EXPECT_TRUE (coloursClose (image.getPixelAt (5, 137), page));
        }
        EXPECT_EQ (EnvelopeEditor::colourOfPage (7), juce::Colours::black);
    }

    TEST_F (EnvelopeEditorTest, PaintDrawsCellLinesFineLinesAndThePlayPosition)
    {
        editor.setTable (nullptr); // no curve: only the lines on a transparent image
        editor.setGridIndex (5);   // 8 cells
        editor.setPlayPosition (0.3f);
        const auto image = paintToImage (editor);

        // Alpha of white lines at 10 % (cells) and 5 % (64 fine lines), composed where they meet.
        const double cellAlpha = 0.1, fineAlpha = 0.05;
        std::vector<int> cellColumns, fineColumns;
        for (int j = 1; j < 8; ++j)
            cellColumns.push_back ((int) std::floor (j * 736.0 / 8));
        for (int j = 1; j < 64; ++j)
            fineColumns.push_back ((int) std::floor (j * 736.0 / 64));
        const int playColumn = (int) std::floor (736.0 * 0.3);

        int cellLines = 0, fineLines = 0;
        for (int x = 0; x < 736; ++x)
        {
            const bool isCell = std::find (cellColumns.begin(), cellColumns.end(), x) != cellColumns.end();
            const bool isFine = std::find (fineColumns.begin(), fineColumns.end(), x) != fineColumns.end();
            double expected = 0.0;
            if (isCell) expected = 1.0 - (1.0 - expected) * (1.0 - cellAlpha);
            if (isFine) expected = 1.0 - (1.0 - expected) * (1.0 - fineAlpha);
            if (x == playColumn) expected = 1.0 - (1.0 - expected) * (1.0 - 0x60 / 255.0);

            const auto pixel = image.getPixelAt (x, 100);
            EXPECT_NEAR (pixel.getAlpha(), expected * 255.0, 1.5) << x;
            if (pixel.getAlpha() > 0)
            {
                EXPECT_EQ (pixel.getRed(), 255) << x;
            }
            cellLines += isCell;
            fineLines += isFine;
        }
        EXPECT_EQ (cellLines, 7);
        EXPECT_EQ (fineLines, 63);
    }

    TEST_F (EnvelopeEditorTest, FineLinesFollowTheGridsOfTwelveBeats)
    {
        struct Case { int grid; int fineLines; };
        const Case cases[] = { { 0, 64 }, { 2, 48 }, { 3, 64 }, { 4, 48 }, { 6, 48 }, { 7, 64 } };
        editor.setTable (nullptr);
        editor.setPlayPosition (1.0f); // column int(736 * 1) = 736 lies beyond the image
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "grid " << c.grid);
            editor.setGridIndex (c.grid);
            const auto image = paintToImage (editor);
            // A fine line at j * 736 / n for j = 1 .. n - 1 that no cell line shares.
            const int column = (int) std::floor (1 * 736.0 / c.fineLines);
            EXPECT_NEAR (image.getPixelAt (column, 50).getAlpha(), 0.05 * 255.0, 1.5);
            EXPECT_EQ (image.getPixelAt (column + 1, 50).getAlpha(), 0);
        }
    }

    TEST_F (EnvelopeEditorTest, PaintShowsTheInputLevelAroundTheMiddle)
    {
        float level = 0.5f;
        EnvelopeEditor shown (lowCut, &table(), 0, 60, [&level] (int) { return level; }, &lock);
        fillTable (lowCut, 0.0f); // the curve at the bottom, h - 1
        const auto image = paintToImage (shown);

        // From h/2 - h/4 to h/2 + h/4: rows 69 to 205 in white with alpha 0x64.
        EXPECT_TRUE (coloursClose (image.getPixelAt (5, 137), juce::Colour (0x64ffffff)));
        EXPECT_TRUE (coloursClose (image.getPixelAt (5, 70), juce::Colour (0x64ffffff)));
        EXPECT_TRUE (coloursClose (image.getPixelAt (5, 204), juce::Colour (0x64ffffff)));
        EXPECT_EQ (image.getPixelAt (5, 66).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (5, 208).getAlpha(), 0);

        // A level that is not a number draws nothing; one above full scale stays inside.
        level = std::numeric_limits<float>::quiet_NaN();
        EXPECT_EQ (paintToImage (shown).getPixelAt (5, 137).getAlpha(), 0);
        level = 40.0f;
        const auto loud = paintToImage (shown);
        EXPECT_TRUE (coloursClose (loud.getPixelAt (5, 1), juce::Colour (0x64ffffff)));
    }

    TEST_F (EnvelopeEditorTest, OtherEnvelopesImageLeavesOutTheCurrentPage)
    {
        fillTable (EnvelopeEditor::volumePage, 1.0f);    // y = 0, kept at 3
        fillTable (EnvelopeEditor::highCutPage, 0.5f);   // y = 136.5
        fillTable (EnvelopeEditor::lowCutPage, 0.0f);    // y = 273, moved to 271
        fillTable (EnvelopeEditor::glitchPage, 0.5f);
        fillTable (EnvelopeEditor::delaySendPage, 0.0f);
        std::array<const EnvelopeTable*, 5> tables {};
        for (int page = 0; page < 5; ++page)
            tables[(size_t) page] = &table (page);

        const auto withoutVolume = EnvelopeEditor::createOtherEnvelopesImage (736, 274, tables, 0);
        EXPECT_EQ (withoutVolume.getWidth(), 736);
        EXPECT_EQ (withoutVolume.getHeight(), 274);
        EXPECT_EQ (withoutVolume.getPixelAt (300, 3).getAlpha(), 0);
        EXPECT_GT (withoutVolume.getPixelAt (300, 136).getAlpha(), 0);
        EXPECT_GT (withoutVolume.getPixelAt (300, 271).getAlpha(), 0);
        // Blurred: the curves spread over neighbouring rows.
        EXPECT_GT (withoutVolume.getPixelAt (300, 134).getAlpha(), 0);

        const auto withVolume = EnvelopeEditor::createOtherEnvelopesImage (736, 274, tables, 1);
        const auto volume = withVolume.getPixelAt (300, 3);
        EXPECT_GT (volume.getAlpha(), 0);
        EXPECT_GT (volume.getRed(), volume.getGreen()); // the volume page's red
        EXPECT_EQ (withVolume.getPixelAt (300, 60).getAlpha(), 0);
    }
} // namespace
} // namespace ostrel
