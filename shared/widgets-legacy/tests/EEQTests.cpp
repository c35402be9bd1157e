/*
 * Drives the EQ widget with simulated mouse input and checks its two split positions and three
 * band gains, which are addressed by indices 1 to 5. The fixture attaches a recording callback, so
 * a drag can be checked both by the stored values and by its begin, value and end reports. The x
 * of a press picks the drag mode; the move then shifts splits by 0.002 per horizontal pixel and
 * normalised gains by 0.0035 per vertical pixel. The last tests check the mapping from gain to
 * height and the painted bands.
 */
#include "LegacyWidgetTestSupport.h"

#include <widgets-legacy/EEQ.h>

#include <gtest/gtest.h>

#include <vector>

namespace harvelin::legacy_widgets
{
namespace
{

using testing::mouseEvent;

struct EEQMouse : public ::testing::Test
{
    // Splits at 0.3 and 0.6 of 325 pixels: lines at 97.5 and 195, grab margin 16.25.
    EEQMouse() { eq.setup (464, 0.3f, 0.6f, 0.5f, 0.5f, 0.5f, &callback); }

    // Lists the parameter indices of one kind of report in order of arrival. The order counts,
    // because a mid band drag reports three parameters for one event.
    std::vector<int> indicesOf (const std::string& kind) const
    {
        std::vector<int> result;
        for (const auto& report : callback.of (kind))
            result.push_back (report.parameterIndex);
        return result;
    }

    EEQ eq;
    testing::RecordingCallback callback;
};

TEST_F (EEQMouse, SetupPlacesItAndStoresTheFiveValues)
{
    // setup takes only the y position. The x of 21 and the size of 325 by 111 come from the
    // widget, and the pixel figures in these tests rest on them.
    EXPECT_EQ (eq.getBounds(), juce::Rectangle<int> (21, 464, 325, 111));
    EEQ other;
    other.setup (10, 0.2f, 0.7f, 0.1f, 0.4f, 0.9f, nullptr);
    EXPECT_EQ (other.getValueFor (1), 0.2f);
    EXPECT_EQ (other.getValueFor (2), 0.7f);
    EXPECT_EQ (other.getValueFor (3), 0.1f);
    EXPECT_EQ (other.getValueFor (4), 0.4f);
    EXPECT_EQ (other.getValueFor (5), 0.9f);
    // 0 and 6 lie just outside the valid indices and read as 0.
    EXPECT_EQ (other.getValueFor (0), 0.0f);
    EXPECT_EQ (other.getValueFor (6), 0.0f);
}

TEST_F (EEQMouse, SingleValueOperationsDoNothing)
{
    // With five parameters there is no single value to set, so these calls must leave all five as
    // setup stored them.
    eq.setValue (0.9f, true);
    eq.setValueAndRepaint (0.9f);
    eq.setParameterIndex (3);
    EXPECT_EQ (eq.getValue(), 0.0f);
    EXPECT_EQ (eq.getParameterIndex(), 0);
    for (int index = 1; index <= 5; ++index)
        EXPECT_EQ (eq.getValueFor (index), index <= 2 ? (index == 1 ? 0.3f : 0.6f) : 0.5f);
}

TEST_F (EEQMouse, SetValueForAnswersPerIndex)
{
    eq.setValueFor (3, 0.8f);
    EXPECT_EQ (eq.getValueFor (3), 0.8f);
    eq.setValueFor (1, 0.25f);
    eq.setValueFor (2, 0.75f);
    eq.setValueFor (5, 1.0f);
    EXPECT_EQ (eq.getValueFor (1), 0.25f);
    EXPECT_EQ (eq.getValueFor (2), 0.75f);
    EXPECT_EQ (eq.getValueFor (5), 1.0f);

    eq.setValueFor (9, 0.1f);   // no such parameter: nothing changes
    EXPECT_EQ (eq.getValueFor (1), 0.25f);
    EXPECT_EQ (eq.getValueFor (4), 0.5f);
}

TEST_F (EEQMouse, SendValueChangedPassesThePairOn)
{
    eq.sendValueChanged (4, 0.7f);
    ASSERT_EQ (callback.reports.size(), 1u);
    EXPECT_EQ (callback.reports[0].parameterIndex, 4);
    EXPECT_EQ (callback.reports[0].value, 0.7f);
    EXPECT_EQ (callback.reports[0].source, &eq);
}

TEST_F (EEQMouse, PressPicksWhatToDragByTheFirstMatchingRule)
{
    // x = 100 is 2.5 pixels from the low line and 190 is 5 from the mid line, so both grab a line.
    // 40, 300 and 150 are outside both margins and pick the band they fall in. The mid band moves
    // both splits along with its gain, which is why it opens three gestures.
    struct Case { float x; int mode; std::vector<int> gestures; };
    const std::vector<Case> cases = {
        { 100.0f, EEQ::dragLowSplit, { 1 } },
        { 190.0f, EEQ::dragMidSplit, { 2 } },
        { 40.0f, EEQ::dragLowBand, { 3 } },
        { 300.0f, EEQ::dragHighBand, { 5 } },
        { 150.0f, EEQ::dragMidBand, { 2, 1, 4 } },
    };
    for (const auto& c : cases)
    {
        callback.reports.clear();
        eq.mouseDown (mouseEvent (eq, { c.x, 50.0f }));
        EXPECT_EQ (eq.getDragMode(), c.mode) << "x " << c.x;
        EXPECT_EQ (indicesOf ("begin"), c.gestures) << "x " << c.x;
        // The release must close the gestures in the order they were opened and clear the mode, so
        // the next case starts with no drag active.
        eq.mouseUp (mouseEvent (eq, { c.x, 50.0f }));
        EXPECT_EQ (eq.getDragMode(), EEQ::dragNone);
        EXPECT_EQ (indicesOf ("end"), c.gestures) << "x " << c.x;
    }
}

TEST_F (EEQMouse, PressNearBothSplitLinesPicksTheLowSplit)
{
    eq.setValueFor (2, 0.33f);   // lines at 97.5 and 107.25, both within 16.25 of x = 102
    eq.mouseDown (mouseEvent (eq, { 102.0f, 50.0f }));
    EXPECT_EQ (eq.getDragMode(), EEQ::dragLowSplit);
}

TEST_F (EEQMouse, LowSplitStopsATenthShortOfTheMidSplitAndAboveATenth)
{
    testing::drag (eq, { 97.0f, 50.0f }, { { 140.0f, 50.0f } });   // +0.086: free
    EXPECT_NEAR (eq.getValueFor (1), 0.3 + 43 * 0.002, 1e-6);
    // Each press has to hit the line where the previous drag left it. 0.386 x 325 = 125.45, hence
    // 125 here; after the stop at 0.5 the line is at 162.5, hence 162 below. A press outside the
    // margin would drag a band instead.
    testing::drag (eq, { 125.0f, 50.0f }, { { 325.0f, 50.0f } });
    EXPECT_NEAR (eq.getValueFor (1), 0.6 - 0.1, 1e-6);
    EXPECT_NEAR (callback.of ("value").back().value, 0.5, 1e-6);
    testing::drag (eq, { 162.0f, 50.0f }, { { -300.0f, 50.0f } });
    EXPECT_NEAR (eq.getValueFor (1), 0.1, 1e-6);
    EXPECT_EQ (eq.getValueFor (2), 0.6f) << "the mid split stays";
}

TEST_F (EEQMouse, MidSplitKeepsATenthAboveTheLowSplitAndNeverPassesNineTenths)
{
    // 405 pixels would add 0.81 to 0.6, so the split stops at 0.9. Its line is then at 292.5,
    // which is where the next press grabs it.
    testing::drag (eq, { 195.0f, 50.0f }, { { 600.0f, 50.0f } });
    EXPECT_NEAR (eq.getValueFor (2), 0.9, 1e-6);
    testing::drag (eq, { 292.0f, 50.0f }, { { -300.0f, 50.0f } });
    EXPECT_NEAR (eq.getValueFor (2), 0.3 + 0.1, 1e-6);
    EXPECT_EQ (eq.getValueFor (1), 0.3f);
}

TEST_F (EEQMouse, BandGainsStayWithinTheirRangeAndReportHalved)
{
    // The 0.007 per pixel counts on the drawn gain scale of 0 to 2, and the 0.5 brings it to the
    // stored 0 to 1. Up 20 pixels gives 0.5 + 0.07 = 0.57, down 30 gives 0.5 - 0.105 = 0.395.
    struct Case { float x; int index; float dy; double expected; };
    const Case cases[] = {
        { 40.0f, 3, -20.0f, 0.5 + 20 * 0.007 * 0.5 },   // upwards raises
        { 300.0f, 5, 30.0f, 0.5 - 30 * 0.007 * 0.5 },
        { 40.0f, 3, -1000.0f, 1.0 },
        { 300.0f, 5, 1000.0f, 0.0 },
    };
    for (const auto& c : cases)
    {
        // The rows share one widget and two of them use each band, so the gain and the reports are
        // reset before each drag.
        eq.setValueFor (c.index, 0.5f);
        callback.reports.clear();
        testing::drag (eq, { c.x, 50.0f }, { { c.x, 50.0f + c.dy } });
        EXPECT_NEAR (eq.getValueFor (c.index), c.expected, 1e-6);
        const auto values = callback.of ("value");
        ASSERT_EQ (values.size(), 1u);
        EXPECT_EQ (values[0].parameterIndex, c.index);
        EXPECT_NEAR (values[0].value, c.expected, 1e-6);
        EXPECT_GE (values[0].value, 0.0f);
        EXPECT_LE (values[0].value, 1.0f);
    }
}

TEST_F (EEQMouse, MidBandDragSlidesBothSplitsAndSetsTheMidGain)
{
    // 25 pixels right moves the splits to 0.35 and 0.65, and 10 pixels up raises the gain to
    // 0.535. The mid split is reported before the low one.
    testing::drag (eq, { 150.0f, 50.0f }, { { 175.0f, 40.0f } });
    const double dx = 25 * 0.002;
    EXPECT_NEAR (eq.getValueFor (1), 0.3 + dx, 1e-6);
    EXPECT_NEAR (eq.getValueFor (2), 0.6 + dx, 1e-6);
    EXPECT_NEAR (eq.getValueFor (4), 0.5 + 10 * 0.007 * 0.5, 1e-6);
    EXPECT_EQ (indicesOf ("value"), (std::vector<int> { 2, 1, 4 }));
    EXPECT_EQ (indicesOf ("end"), (std::vector<int> { 2, 1, 4 }));
}

TEST_F (EEQMouse, MidBandDragKeepsTheSplitDistanceAtTheLimits)
{
    // The move asks for +1.3, but the mid split stops at 0.9 and the low split stops with it at
    // 0.6, still 0.3 below, instead of running on to its own limit.
    testing::drag (eq, { 150.0f, 50.0f }, { { 800.0f, 50.0f } });
    EXPECT_NEAR (eq.getValueFor (2), 0.9, 1e-6);
    EXPECT_NEAR (eq.getValueFor (1), 0.6, 1e-6);

    // The lines are now at 195 and 292.5, so 240 is clear of both margins and starts a mid band
    // drag again.
    testing::drag (eq, { 240.0f, 50.0f }, { { -800.0f, 50.0f } });
    EXPECT_NEAR (eq.getValueFor (1), 0.1, 1e-6);
    EXPECT_NEAR (eq.getValueFor (2), 0.4, 1e-6);
}

TEST (EEQ, DragsWithoutACallbackStillEdit)
{
    EEQ eq;
    eq.setup (0, 0.3f, 0.6f, 0.5f, 0.5f, 0.5f, nullptr);
    // There is nobody to report to, yet the 20 pixels upwards must still be stored.
    testing::drag (eq, { 40.0f, 50.0f }, { { 40.0f, 30.0f } });
    EXPECT_GT (eq.getValueFor (3), 0.5f);
}

TEST (EEQ, GainLevelsSpanTheHeight)
{
    const double h = 111.0;
    // The gain is squeezed to 0.88 x gain + 0.12 before it is mapped, which keeps a margin at both
    // ends. At height 100, gain 0 gives (2 - 0.12) x 50 = 94 and gain 2 gives (2 - 1.88) x 50 = 6.
    for (double gain : { 0.0, 0.5, 1.0, 1.5, 2.0 })
        EXPECT_NEAR (EEQ::gainToY (static_cast<float> (gain), static_cast<float> (h)),
                     (2.0 - (gain * 0.88 + 0.12)) * h / 2.0, 1e-4);
    EXPECT_NEAR (EEQ::gainToY (0.0f, 100.0f), 94.0, 1e-4);
    EXPECT_NEAR (EEQ::gainToY (1.0f, 100.0f), 50.0, 1e-4);
    EXPECT_NEAR (EEQ::gainToY (2.0f, 100.0f), 6.0, 1e-4);
}

TEST (EEQ, PaintFillsEachBandUpToItsGain)
{
    // Low gain 0 (normalised) sits at 0.94 h, mid gain 1 at mid-height, high gain 2 at 0.06 h.
    EEQ eq;
    eq.setup (0, 0.3f, 0.6f, 0.0f, 0.5f, 1.0f, nullptr);
    const auto image = testing::paintToImage (eq);
    const double h = 111.0;
    // The probes sit 2 or 3 pixels off each level to stay clear of its soft edge: 0.94 x 111 =
    // 104.34 is probed in rows 106 and 101. The x positions 40, 150 and 280 keep away from the
    // split lines at 97.5 and 195.
    const auto filled = [&] (int x, double y) { return image.getPixelAt (x, static_cast<int> (y)).getAlpha() > 90; };

    EXPECT_TRUE (filled (40, 0.94 * h + 2));
    EXPECT_FALSE (filled (40, 0.94 * h - 3));
    EXPECT_TRUE (filled (150, 0.5 * h + 3));
    EXPECT_FALSE (filled (150, 0.5 * h - 3));
    EXPECT_TRUE (filled (280, 0.06 * h + 2));
    EXPECT_FALSE (filled (280, 0.06 * h - 3));
}

} // namespace
} // namespace harvelin::legacy_widgets
