/*
 * Checks the linear slider on two paths: mouse input, which changes the value and reports it, and
 * values pushed in through setValueAndRepaint or setValueFor. The second path is guarded: it is
 * ignored while the mouse is down, and a stepped slider also ignores the value it last reported
 * from the wheel. The stored value moves continuously, while drag and wheel reports of a stepped
 * slider are rounded down to a step. The other tests paint each style and sample pixels on both
 * sides of a computed edge.
 */
#include "LegacyWidgetTestSupport.h"

#include <widgets-legacy/ESlider.h>

#include <gtest/gtest.h>

#include <cmath>

namespace harvelin::legacy_widgets
{
namespace
{

using testing::mouseEvent;

struct ESliderMouse : public ::testing::Test
{
    ESliderMouse()
    {
        slider.setBounds (0, 0, 200, 20);
        slider.setParameterIndex (6);
        slider.setCallback (&callback);
    }

    ESlider slider;
    testing::RecordingCallback callback;
};

TEST_F (ESliderMouse, DragMovesByFourThousandthsPerPixelAlongItsAxis)
{
    // All drags start at (100, 10). The vertical row to (170, 35) goes 70 right and 25 down, and
    // only the 25 counts: 0.5 - 0.1 = 0.4.
    struct Case { int orientation; juce::Point<float> to; double expected; };
    const Case cases[] = {
        { ESlider::horizontal, { 125.0f, 10.0f }, 0.5 + 25 * 0.004 },
        { ESlider::horizontal, { 75.0f, 40.0f }, 0.5 - 25 * 0.004 },   // vertical motion ignored
        { ESlider::vertical, { 100.0f, -15.0f }, 0.5 + 25 * 0.004 },   // upwards raises
        { ESlider::vertical, { 170.0f, 35.0f }, 0.5 - 25 * 0.004 },
        { 7, { 150.0f, 10.0f }, 0.5 + 50 * 0.004 },                    // anything but 1 is horizontal
    };
    for (const auto& c : cases)
    {
        slider.setOrientation (c.orientation);
        slider.setValue (0.5f, false);
        // The bounds stay 200 by 20 for the vertical rows too, so the change per pixel does not
        // depend on the slider's length.
        testing::drag (slider, { 100.0f, 10.0f }, { c.to });
        EXPECT_NEAR (slider.getValue(), c.expected, 1e-6) << "orientation " << c.orientation;
    }
}

TEST_F (ESliderMouse, DragReportsBracketedByGesturesAndClamped)
{
    slider.setValue (0.9f, false);
    // The first 30 pixels add 0.12 to 0.9 and already reach the limit. The second move changes
    // nothing more but is still reported, which makes two value reports.
    testing::drag (slider, { 100.0f, 10.0f }, { { 130.0f, 10.0f }, { 160.0f, 10.0f } });
    ASSERT_EQ (callback.reports.size(), 4u);
    EXPECT_EQ (callback.reports[0].kind, "begin");
    EXPECT_EQ (callback.reports[1].kind, "value");
    EXPECT_EQ (callback.reports[2].kind, "value");
    EXPECT_EQ (callback.reports[3].kind, "end");
    EXPECT_EQ (callback.reports[2].value, 1.0f);
    EXPECT_EQ (slider.getValue(), 1.0f);
    for (const auto& report : callback.reports)
        EXPECT_EQ (report.parameterIndex, 6);
}

TEST_F (ESliderMouse, SteppedSliderReportsItsValueRoundedDown)
{
    slider.setSteps (4);
    slider.setValue (0.3f, false);
    // floor (0.34 x 4) / 4 = 0.25 goes out while 0.34 stays stored. EKnob rounds the other way and
    // would report 0.5.
    testing::drag (slider, { 100.0f, 10.0f }, { { 110.0f, 10.0f } });   // 0.34
    const auto values = callback.of ("value");
    ASSERT_EQ (values.size(), 1u);
    EXPECT_NEAR (slider.getValue(), 0.34, 1e-6);
    EXPECT_EQ (values[0].value, 0.25f);
}

TEST_F (ESliderMouse, IgnoresEditorUpdatesWhileTheMouseIsDown)
{
    slider.setValue (0.5f, false);
    // Press and release are sent separately, so that outside updates can arrive in between. If
    // they were stored, they would pull the slider away from under the mouse.
    slider.mouseDown (mouseEvent (slider, { 100.0f, 10.0f }));
    EXPECT_TRUE (slider.isDragging());
    slider.setValueAndRepaint (0.1f);
    slider.setValueFor (6, 0.9f);
    EXPECT_EQ (slider.getValue(), 0.5f);

    slider.mouseUp (mouseEvent (slider, { 100.0f, 10.0f }));
    // The release lifts the block, and the same call now takes effect.
    slider.setValueAndRepaint (0.1f);
    EXPECT_EQ (slider.getValue(), 0.1f);
}

TEST_F (ESliderMouse, SteppedSliderIgnoresTheEchoOfItsLastWheelReport)
{
    slider.setSteps (4);
    slider.setValue (0.5f, false);
    // The wheel adds 0.1 x 0.2 = 0.02, and floor (0.52 x 4) / 4 reports 0.5, the step it started
    // from.
    slider.mouseWheelMove (mouseEvent (slider, { 100.0f, 10.0f }), testing::wheel (0.1f));
    const float moved = slider.getValue();
    EXPECT_NEAR (moved, 0.52, 1e-6);
    ASSERT_EQ (callback.of ("value").size(), 1u);
    EXPECT_EQ (callback.of ("value")[0].value, 0.5f);

    // Storing this 0.5 would throw the 0.02 away, and small wheel moves could never add up to the
    // next step.
    slider.setValueAndRepaint (0.5f);   // the host's echo
    EXPECT_EQ (slider.getValue(), moved) << "wheel moves below one step accumulate";

    // Only a value equal to the last report counts as an echo; 0.75 differs and is stored.
    slider.setValueAndRepaint (0.75f);
    EXPECT_EQ (slider.getValue(), 0.75f);

    slider.setValue (0.5f, true);   // setValue always stores
    EXPECT_EQ (slider.getValue(), 0.5f);
}

TEST_F (ESliderMouse, WheelMovesByAFifthPerUnitClamped)
{
    slider.setValue (0.5f, false);
    // -0.5 x 0.2 takes 0.1 off. The 10 units after it would add 2, so the value stops at 1.
    slider.mouseWheelMove (mouseEvent (slider, { 100.0f, 10.0f }), testing::wheel (-0.5f));
    EXPECT_NEAR (slider.getValue(), 0.4, 1e-6);
    slider.mouseWheelMove (mouseEvent (slider, { 100.0f, 10.0f }), testing::wheel (10.0f));
    EXPECT_EQ (slider.getValue(), 1.0f);
    EXPECT_EQ (callback.of ("value").back().value, 1.0f);
}

TEST_F (ESliderMouse, DoubleClickResetsToZeroAndReports)
{
    slider.setValue (0.7f, false);
    slider.mouseDoubleClick (mouseEvent (slider, { 100.0f, 10.0f }));
    EXPECT_EQ (slider.getValue(), 0.0f);
    ASSERT_EQ (callback.of ("value").size(), 1u);
    EXPECT_EQ (callback.of ("value")[0].value, 0.0f);
}

TEST (ESlider, DoubleClickWithoutACallbackChangesNothing)
{
    ESlider slider;
    slider.setBounds (0, 0, 200, 20);
    slider.setValue (0.7f, false);
    // ESlider resets only when a callback is set, whereas EKnob goes to 0 without one as well.
    slider.mouseDoubleClick (mouseEvent (slider, { 100.0f, 10.0f }));
    EXPECT_EQ (slider.getValue(), 0.7f);
}

TEST (ESlider, BarStyleFillsTheValueOpaqueWhite)
{
    ESlider slider;
    slider.setBounds (0, 0, 100, 20);
    slider.setValue (0.5f, false);
    auto image = testing::paintToImage (slider);
    EXPECT_EQ (image.getPixelAt (40, 10), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (60, 10).getAlpha(), 0);

    slider.setOrientation (ESlider::vertical);
    // A vertical bar fills from the bottom: 0.25 of 100 pixels covers rows 75 to 99, so row 80 is
    // filled and row 70 is empty.
    slider.setBounds (0, 0, 20, 100);
    slider.setValue (0.25f, false);
    image = testing::paintToImage (slider);
    EXPECT_EQ (image.getPixelAt (10, 80), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (10, 70).getAlpha(), 0);
}

TEST (ESlider, DotStyleDrawsTheDotOnItsTrack)
{
    // 200 x 16 at 0.5: dot centre x = (200 - 16) x 0.5 + 8 = 100, radius 4.
    ESlider slider;
    slider.setBounds (0, 0, 200, 16);
    slider.setStyle (ESlider::dotStyle);
    slider.setValue (0.5f, false);
    const auto image = testing::paintToImage (slider);
    // The centre is at (100, 8). Row 2 is 6 pixels above it and x = 94 is 6 pixels to its left,
    // both outside the radius of 4. The tolerance of 3 allows for rounding in the alpha blend.
    EXPECT_NEAR (image.getPixelAt (100, 8).getAlpha(), 0.6 * 255, 3);
    EXPECT_EQ (image.getPixelAt (100, 2).getAlpha(), 0) << "outside the dot";
    EXPECT_GT (image.getPixelAt (40, 8).getAlpha(), 0) << "track left of the dot";
    EXPECT_GT (image.getPixelAt (160, 8).getAlpha(), 0) << "track right of the dot";
    EXPECT_EQ (image.getPixelAt (94, 8).getAlpha(), 0) << "gap between dot and track";
}

TEST (ESlider, RoundedBarStyleFillsInsideItsOutline)
{
    // 100 x 15 at 0.5: the bar runs from 1.5 to 1.5 + 97 x 0.5 = 50.
    ESlider slider;
    slider.setBounds (0, 0, 100, 15);
    slider.setStyle (ESlider::roundedBarStyle);
    slider.setValue (0.5f, false);
    const auto image = testing::paintToImage (slider);
    // The 97 is the width less 1.5 on each side. x = 30 is inside the bar and 70 is beyond its end
    // at 50, where only the outline in the top rows is drawn.
    EXPECT_NEAR (image.getPixelAt (30, 7).getAlpha(), 0.3 * 255, 3);
    EXPECT_EQ (image.getPixelAt (70, 7).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (70, 1).getAlpha(), 60) << "the outline";
}

TEST (ESlider, UnknownStyleDrawsOnlyTheSteps)
{
    ESlider slider;
    slider.setBounds (0, 0, 100, 20);
    // No style has this number, so even a full value of 1 leaves the middle of the slider empty.
    slider.setStyle (9);
    slider.setValue (1.0f, false);
    auto image = testing::paintToImage (slider);
    EXPECT_EQ (image.getPixelAt (40, 10).getAlpha(), 0);

    slider.setSteps (4);
    image = testing::paintToImage (slider);
    // Four steps over 100 pixels put the ticks 25 apart. A tick 4 pixels high that covers row 10
    // reaches row 7 at most, so row 3 stays clear.
    EXPECT_GT (image.getPixelAt (25, 10).getAlpha(), 0) << "tick at a quarter";
    EXPECT_EQ (image.getPixelAt (25, 3).getAlpha(), 0) << "ticks are 4 pixels high";
}

} // namespace
} // namespace harvelin::legacy_widgets
