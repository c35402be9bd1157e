/*
 * Checks the rotary knob through simulated mouse events and painted pixels. The input tests set a
 * start value, send a drag, wheel move or double click, and compare the stored value and the
 * recorded reports with independently computed results. Two values are kept apart: the stored one
 * moves freely between 0 and 1, while a stepped knob rounds it up to a step for drag reports and
 * for the arc. The paint tests read single pixels along the arc and tell value from track by
 * colour.
 */
#include "LegacyWidgetTestSupport.h"

#include <widgets-legacy/EKnob.h>

#include <gtest/gtest.h>

#include <cmath>

namespace harvelin::legacy_widgets
{
namespace
{

using testing::mouseEvent;

constexpr double pi = 3.14159265358979323846;

struct EKnobMouse : public ::testing::Test
{
    EKnobMouse()
    {
        knob.setBounds (0, 0, 90, 90);
        knob.setParameterIndex (0);
        knob.setCallback (&callback);
    }

    // Sets the start value first, so the result does not depend on earlier drags, then drags from
    // the centre in one move. y grows downwards, so a negative dy is an upward drag.
    void dragBy (float startValue, float dy)
    {
        knob.setValue (startValue, false);
        testing::drag (knob, { 45.0f, 45.0f }, { { 45.0f, 45.0f + dy } });
    }

    EKnob knob;
    testing::RecordingCallback callback;
};

// The change of a drag by dy pixels: (0.021 dy)^2 continuous, 0.0105 |dy| stepped; downwards
// lowers the value unless the knob is reversed.
double expectedStep (double dy, bool stepped)
{
    // Squaring drops the sign in both branches, so callers supply the direction. The root brings
    // the stepped case back to |0.021 dy|, which makes it linear: 10 pixels give 0.21 x 0.5.
    const double square = (dy * 0.021) * (dy * 0.021);
    return stepped ? std::sqrt (square) * 0.5 : square;
}

TEST_F (EKnobMouse, DragChangesTheValueBySquareLawOrLinearlyWhenStepped)
{
    struct Case { int steps; bool reversed; float dy; double sign; };
    const Case cases[] = {
        { 0, false, -10.0f, +1.0 },   // up 10 pixels: +0.0441
        { 0, false, +10.0f, -1.0 },
        { 8, false, -10.0f, +1.0 },   // stepped: +0.105
        { 8, false, +6.0f, -1.0 },
        { 0, true, -10.0f, -1.0 },    // reversed: up lowers
        { 0, true, +10.0f, +1.0 },
        { 8, true, +4.0f, +1.0 },
    };
    for (const auto& c : cases)
    {
        // All rows run on the same knob, so both settings are written each time, even when they
        // are 0 or false.
        knob.setSteps (c.steps);
        knob.setReversed (c.reversed);
        dragBy (0.5f, c.dy);
        const double expected = 0.5 + c.sign * expectedStep (c.dy, c.steps > 0);
        EXPECT_NEAR (knob.getValue(), expected, 1e-6) << "steps " << c.steps << " reversed " << c.reversed << " dy " << c.dy;
    }
    // The loop only compares the knob with the helper; these two lines pin the helper itself to
    // fixed numbers.
    EXPECT_NEAR (expectedStep (-10.0, false), 0.0441, 1e-12);
    EXPECT_NEAR (expectedStep (-10.0, true), 0.105, 1e-12);
}

TEST_F (EKnobMouse, DragIsMeasuredFromTheLastDragPosition)
{
    knob.setValue (0.5f, false);
    // The square law makes the reference point matter. Two moves of 5 pixels add 2 x 0.011025 =
    // 0.02205, while measuring both from the press would add 0.011025 + 0.0441 = 0.055125.
    testing::drag (knob, { 45.0f, 45.0f }, { { 45.0f, 40.0f }, { 45.0f, 35.0f } });
    // Two moves of 5 pixels, not one of 5 and one of 10.
    EXPECT_NEAR (knob.getValue(), 0.5 + 2.0 * expectedStep (5.0, false), 1e-6);
}

TEST_F (EKnobMouse, DragClampsTheValueToTheUnitRange)
{
    // 40 pixels change the value by 0.84 squared, about 0.71, which is well past either end.
    dragBy (0.95f, -40.0f);
    EXPECT_EQ (knob.getValue(), 1.0f);
    dragBy (0.05f, 40.0f);
    EXPECT_EQ (knob.getValue(), 0.0f);
}

TEST_F (EKnobMouse, GesturesBracketTheDragReports)
{
    knob.setParameterIndex (3);
    dragBy (0.5f, -10.0f);
    // The press opens the gesture, the one move gives one value, and the release closes it. A host
    // relies on this bracket to group the changes of one drag.
    ASSERT_EQ (callback.reports.size(), 3u);
    EXPECT_EQ (callback.reports[0].kind, "begin");
    EXPECT_EQ (callback.reports[1].kind, "value");
    EXPECT_EQ (callback.reports[2].kind, "end");
    for (const auto& report : callback.reports)
    {
        EXPECT_EQ (report.parameterIndex, 3);
        EXPECT_EQ (report.source, &knob);
    }
    EXPECT_EQ (callback.reports[1].value, knob.getValue());
}

TEST_F (EKnobMouse, SteppedKnobReportsItsValueRoundedUpToAStep)
{
    knob.setSteps (4);
    // Even a move of zero pixels sends a report. Rounding works on the complement: floor (0.7 x 4)
    // = 2, and (4 - 2) / 4 = 0.5, although 0.25 is nearer to 0.30. The stored value is not
    // replaced by the rounded one.
    dragBy (0.30f, 0.0f);   // a drag that leaves the value where it is
    EXPECT_FLOAT_EQ (knob.getValue(), 0.30f);
    const auto values = callback.of ("value");
    ASSERT_EQ (values.size(), 1u);
    EXPECT_EQ (values[0].value, (4.0f - std::floor (0.7f * 4.0f)) / 4.0f);
    EXPECT_EQ (values[0].value, 0.5f);
}

TEST_F (EKnobMouse, DoubleClickResetsToZeroAndReports)
{
    knob.setValue (0.8f, false);
    // The handler is called directly, without the presses of a real double click, so the one value
    // report comes from the reset alone.
    knob.mouseDoubleClick (mouseEvent (knob, { 45.0f, 45.0f }));
    EXPECT_EQ (knob.getValue(), 0.0f);
    const auto values = callback.of ("value");
    ASSERT_EQ (values.size(), 1u);
    EXPECT_EQ (values[0].value, 0.0f);
}

TEST_F (EKnobMouse, WheelMovesByAFifthPerUnitUnsteppedAndClamped)
{
    struct Case { bool reversed; float start; float deltaY; float expected; };
    const Case cases[] = {
        { false, 0.5f, 0.25f, 0.55f },
        { false, 0.5f, -0.25f, 0.45f },
        { true, 0.5f, 0.25f, 0.45f },
        { false, 0.9f, 1.0f, 1.0f },
        { true, 0.1f, 1.0f, 0.0f },
    };
    // Steps are switched on to show that the wheel passes them by: 0.5 + 0.25 x 0.2 = 0.55 is
    // reported as it is, where a drag would report 0.75.
    knob.setSteps (4);
    for (const auto& c : cases)
    {
        callback.reports.clear();
        knob.setReversed (c.reversed);
        knob.setValue (c.start, false);
        knob.mouseWheelMove (mouseEvent (knob, { 45.0f, 45.0f }), testing::wheel (c.deltaY));
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-6);
        // A single report of any kind also means that the wheel sends no begin or end.
        ASSERT_EQ (callback.reports.size(), 1u);
        EXPECT_EQ (callback.reports[0].value, knob.getValue()) << "the wheel reports the unstepped value";
    }
}

TEST (EKnob, MouseInputWithoutACallbackStillMovesTheKnob)
{
    EKnob knob;
    knob.setBounds (0, 0, 90, 90);
    knob.setValue (0.5f, false);
    // No callback was set, so each handler has to skip its report and still change the value.
    testing::drag (knob, { 45.0f, 45.0f }, { { 45.0f, 35.0f } });
    EXPECT_GT (knob.getValue(), 0.5f);
    knob.mouseWheelMove (mouseEvent (knob, { 45.0f, 45.0f }), testing::wheel (1.0f));
    knob.mouseDoubleClick (mouseEvent (knob, { 45.0f, 45.0f }));
    EXPECT_EQ (knob.getValue(), 0.0f);
}

// Painting: the point of the arc's centre line at angle theta (radians clockwise from twelve
// o'clock) on a 90 x 90 knob with the default thickness 3.
juce::Colour arcPixel (const juce::Image& image, double theta)
{
    // The arc's stroke lies inside the bounds, so its centre line runs half the thickness, 1.5, in
    // from the edge. At angle 0 this gives the point (45, 1.5), which is pixel (45, 1).
    const double centre = 45.0, radius = 45.0 - 1.5;
    const auto x = static_cast<int> (std::floor (centre + radius * std::sin (theta)));
    const auto y = static_cast<int> (std::floor (centre - radius * std::cos (theta)));
    return image.getPixelAt (x, y);
}

// Thresholds instead of exact colours leave room for soft edges and for the value arc being
// blended over the track.
bool isValueArc (juce::Colour c) { return c.getAlpha() > 200 && c.getGreen() > 150 && c.getRed() < 130; }
bool isTrackOnly (juce::Colour c) { return c.getAlpha() > 30 && c.getGreen() < 30; }

TEST (EKnob, ArcRunsFromTheLowerLeftOverTheTopToTheLowerRight)
{
    EKnob knob;
    knob.setBounds (0, 0, 90, 90);
    // The arc sweeps 1.38 pi, which leaves a gap of 0.62 pi centred on six o'clock. The probes
    // stay 0.1 radians inside the ends to keep off the edges.
    const double start = -0.69 * pi, end = 0.69 * pi;

    knob.setValue (1.0f, false);
    auto image = testing::paintToImage (knob);
    for (double theta : { start + 0.1, -1.0, 0.0, 1.0, end - 0.1 })
        EXPECT_TRUE (isValueArc (arcPixel (image, theta))) << "full knob at angle " << theta;
    EXPECT_EQ (arcPixel (image, pi).getAlpha(), 0) << "the gap at six o'clock stays empty";

    knob.setValue (0.0f, false);
    image = testing::paintToImage (knob);
    for (double theta : { start + 0.1, 0.0, end - 0.1 })
        EXPECT_TRUE (isTrackOnly (arcPixel (image, theta))) << "empty knob at angle " << theta;
}

TEST (EKnob, SteppedKnobDrawsTheArcOfTheRoundedUpValue)
{
    // 4 steps at 0.30 show 0.5: the value arc ends at twelve o'clock.
    EKnob knob;
    knob.setBounds (0, 0, 90, 90);
    knob.setSteps (4);
    knob.setValue (0.30f, false);
    const auto image = testing::paintToImage (knob);
    // 0.5 ends the value arc at angle 0, between the two probes. An unrounded 0.30 would end it at
    // -0.276 pi, about -0.87, and the first probe would find only track.
    EXPECT_TRUE (isValueArc (arcPixel (image, -0.3)));
    EXPECT_TRUE (isTrackOnly (arcPixel (image, 0.3)));
}

TEST (EKnob, ReversedKnobGrowsTheArcTheOtherWay)
{
    EKnob knob;
    knob.setBounds (0, 0, 90, 90);
    knob.setReversed (true);
    // Reversal swaps the ends: value 0 shows a value arc and value 1 leaves the bare track, the
    // opposite of a plain knob.
    knob.setValue (0.0f, false);
    auto image = testing::paintToImage (knob);
    EXPECT_TRUE (isValueArc (arcPixel (image, 1.0)));

    knob.setValue (1.0f, false);
    image = testing::paintToImage (knob);
    EXPECT_TRUE (isTrackOnly (arcPixel (image, -1.0)));
}

TEST (EKnob, PointerShowsTheValueAngle)
{
    // At value 0.5 the pointer points straight up: white at alpha 0.3 between dot and arc.
    EKnob knob;
    knob.setBounds (0, 0, 90, 90);
    knob.setValue (0.5f, false);
    const auto image = testing::paintToImage (knob);
    // Alpha 0.3 is about 76 of 255 where the pointer covers a pixel fully. The limit of 20 still
    // accepts a pixel that it covers only in part.
    const auto up = image.getPixelAt (45, 20);
    EXPECT_GT (up.getAlpha(), 20);
    EXPECT_EQ (image.getPixelAt (45, 70).getAlpha(), 0) << "nothing below the centre dot";
}

TEST (EKnob, TinyKnobPaintsWithoutArcs)
{
    EKnob knob;
    // The radius is 1 here and half the arc thickness is 1.5, so the arc's centre line would have
    // a negative radius of -0.5.
    knob.setBounds (0, 0, 2, 2);
    knob.setValue (0.5f, false);
    const auto image = testing::paintToImage (knob);
    EXPECT_GT (image.getPixelAt (1, 1).getAlpha(), 0) << "the centre dot";
}

} // namespace
} // namespace harvelin::legacy_widgets
