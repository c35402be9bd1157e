/*
 * Sends synthetic mouse events to the slider base, the three-position switch and the fading
 * read-out, then compares callback order, stored values and painted pixels with exact
 * expectations. RecordingCallback keeps its calls as strings of event name and parameter index, so
 * one list comparison checks both order and index. The switch learns its hit rectangles from a
 * paint, so its click cases must paint first. The read-out is advanced by direct fadeStep calls,
 * so its timing does not depend on a running timer.
 */
#include "WidgetTestSupport.h"

#include <widgets-callback/HVChangeView.h>
#include <widgets-callback/HVSliderBase.h>
#include <widgets-callback/KitColours.h>
#include <widgets-callback/ThreeSwitch.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace harvelin::callback_widgets::test
{
namespace
{
// Slider base ------------------------------------------------------------------------------

class PlainSlider : public HVSliderBase
{
};

TEST (CallbackSliderBase, PressAndReleaseBracketAGestureWithTheOriginAsCentre)
{
    RecordingCallback callback;
    PlainSlider slider;
    slider.setup (9, &callback);
    slider.setBounds (0, 0, 13, 79);
    EXPECT_FALSE (slider.isOpaque());

    // Hover events lie outside the gesture: enter comes before beginGesture and exit after
    // endGesture.
    slider.mouseEnter (mouseEventAt (slider, { 6.0f, 40.0f }));
    pressAt (slider, { 6.0f, 40.0f });
    releaseAt (slider, { 6.0f, 40.0f });
    slider.mouseExit (mouseEventAt (slider, { 6.0f, 40.0f }));
    EXPECT_EQ (callback.calls, (std::vector<std::string> { "mouseEntered 9", "beginGesture 9", "mousePressed 9",
                                                           "mouseReleased 9", "endGesture 9", "mouseExited 9" }));
    // The press was at (6, 40), so the origin shows that the base does not pass on the mouse
    // position as the centre.
    EXPECT_EQ (callback.lastPressCentre, juce::Point<float> (0.0f, 0.0f));
}

TEST (CallbackSliderBase, DoubleClickResetIsAGestureOfItsOwn)
{
    RecordingCallback callback;
    callback.defaults[10] = 0.5f;
    PlainSlider slider;
    slider.setup (10, &callback);
    // Stored quietly and away from the default 0.5, so the reset has a visible effect.
    slider.setValue (0.9f, false);
    doubleClickAt (slider, { 1.0f, 1.0f });
    EXPECT_EQ (slider.getValue(), 0.5f);
    // The exact list has no press or release, so the reset must open and close the gesture itself.
    EXPECT_EQ (callback.calls, (std::vector<std::string> { "beginGesture 10", "valueChanged 10", "endGesture 10" }));
    EXPECT_EQ (callback.reportedValues, std::vector<float> { 0.5f });
}

TEST (CallbackSliderBase, WheelStepsAndClamps)
{
    RecordingCallback callback;
    PlainSlider slider;
    slider.setup (11, &callback);
    slider.setValue (0.5f, false);
    wheel (slider, 0.1f);
    // A wheel unit is worth 0.2, so 0.1 adds 0.02; with alt it is worth 0.02, so the next step
    // adds 0.002.
    EXPECT_NEAR (slider.getValue(), 0.52, 1.0e-6);
    wheel (slider, 0.1f, alt);
    EXPECT_NEAR (slider.getValue(), 0.522, 1.0e-6);
    // -10 units ask for a change of -2, which the lower limit turns into 0; the clamped step is
    // still reported as the third value.
    wheel (slider, -10.0f);
    EXPECT_EQ (slider.getValue(), 0.0f);
    EXPECT_EQ (callback.reportedValues.size(), 3u);
}

TEST (CallbackSliderBase, SkipsEveryCallWhileTheCallbackIsNullAndIgnoresTheMouseWhileDisabled)
{
    PlainSlider slider;
    slider.setBounds (0, 0, 13, 79);
    slider.mouseEnter (mouseEventAt (slider, { 1.0f, 1.0f }));
    pressAt (slider, { 1.0f, 1.0f });
    doubleClickAt (slider, { 1.0f, 1.0f });
    wheel (slider, 0.1f);
    releaseAt (slider, { 1.0f, 1.0f });
    // Exactly one wheel step above the initial 0, so press, double click and release added
    // nothing.
    EXPECT_NEAR (slider.getValue(), 0.02, 1.0e-6);

    RecordingCallback callback;
    slider.setCallback (&callback);
    // With a callback attached, an empty list can come only from the disabled state.
    slider.setEnabled (false);
    pressAt (slider, { 1.0f, 1.0f });
    wheel (slider, 0.1f);
    doubleClickAt (slider, { 1.0f, 1.0f });
    releaseAt (slider, { 1.0f, 1.0f });
    EXPECT_TRUE (callback.calls.empty());
}

// Three-position switch ---------------------------------------------------------------------

/** Quillon's tape switch: 126 x 57, painted once so its segments are known. */
struct SwitchFixture
{
    // Declared before the switch, which keeps a pointer to it, so it is destroyed after the
    // switch.
    RecordingCallback callback;
    ThreeSwitch threeSwitch;

    SwitchFixture()
    {
        threeSwitch.setup ("TAPE", "NORMAL", "CHROME", "METAL", 7, &callback);
        threeSwitch.setBounds (0, 0, 126, 57);
        paintOnly (threeSwitch);
    }

    // Segment i of the design: x = x0 + 2 + i (L + 1), y 13, width L - 2, height H - 40.
    static juce::Point<float> segmentCentre (int i)
    {
        // For 126 pixels bw is about 74, x0 about 26 and L about 23.33, which puts the centres at
        // x 38.67, 63 and 87.33, with y 21.5.
        const double bw = 126.0 * 0.5873016;
        const double x0 = 63.0 - bw / 2.0;
        const double L = (bw - 4.0) / 3.0;
        return { static_cast<float> (x0 + 2.0 + i * (L + 1.0) + (L - 2.0) / 2.0), 13.0f + 17.0f / 2.0f };
    }

    // Press and release points are separate so that a case can drag off the pressed segment before
    // letting go.
    void click (int pressSegment, juce::Point<float> releasePoint)
    {
        pressAt (threeSwitch, segmentCentre (pressSegment));
        releaseAt (threeSwitch, releasePoint);
    }
};

TEST (CallbackThreeSwitch, ValueSelectsTheNearestTenthWithinTheThreePositions)
{
    struct Case
    {
        float value;
        int position;
    };
    // Halves go up: 0.05 gives 0.5 and selects 1, and 0.15 gives 1.5 and selects 2. 0.25 gives 2.5
    // and ends at 2 whichever way it rounds, because of the upper limit. NaN must be caught before
    // a conversion to int, which C++ leaves undefined for it.
    const Case cases[] = { { 0.0f, 0 }, { 0.04f, 0 }, { 0.05f, 1 }, { 0.1f, 1 }, { 0.15f, 2 }, { 0.2f, 2 },
                           { 0.25f, 2 }, { 1.0f, 2 }, { -0.3f, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 } };
    for (const auto& c : cases)
    {
        ThreeSwitch s;
        s.setValue (c.value, false);
        EXPECT_EQ (s.getPosition(), c.position) << c.value;
    }
}

TEST (CallbackThreeSwitch, SetupMeasuresLabelsAndResizeSetsTheBodyWidth)
{
    ThreeSwitch s;
    EXPECT_TRUE (s.isOpaque());
    s.setup ("NOISE", "  HIGH  ", "LOW", "OFF", 6, nullptr);
    // Without bounds the width is 5, not the field's initial 0; the later setBounds replaces it
    // with about 74.
    EXPECT_EQ (s.getBodyWidth(), 5.0f);
    EXPECT_GT (s.getLabelWidth (0), s.getLabelWidth (1)); // the padded label is the widest
    EXPECT_GT (s.getLabelWidth (2), 0);
    s.setBounds (0, 0, 126, 57);
    EXPECT_NEAR (s.getBodyWidth(), 126.0 * 0.5873016, 1.0e-4);
}

TEST (CallbackThreeSwitch, SegmentsAreFoundOnlyAfterThePaintThatPlacesThem)
{
    ThreeSwitch unpainted;
    unpainted.setBounds (0, 0, 126, 57);
    // After a paint at this size the point lies in the middle segment (x 52.3 to 73.7, y 13 to
    // 30), so -1 here is due to the missing paint.
    EXPECT_EQ (unpainted.positionAt (63.0f, 20.0f), -1);

    SwitchFixture f;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (f.threeSwitch.positionAt (f.segmentCentre (i).x, f.segmentCentre (i).y), i);
    EXPECT_EQ (f.threeSwitch.positionAt (63.0f, 12.9f), -1); // above the segments
    EXPECT_EQ (f.threeSwitch.positionAt (63.0f, 30.0f), -1); // bottom edge excluded (13 + 17)
    EXPECT_EQ (f.threeSwitch.positionAt (5.0f, 20.0f), -1);
}

TEST (CallbackThreeSwitch, ClickOnAnotherSegmentReportsItsTenthButLeavesTheValueToTheEditor)
{
    SwitchFixture f;
    f.click (2, f.segmentCentre (2));
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "beginGesture 7", "valueChanged 7", "endGesture 7" }));
    EXPECT_FLOAT_EQ (f.callback.reportedValues.at (0), 0.2f);
    // The switch moves its own position at once, while getValue stays at 0 until someone calls
    // setValue. The next click is therefore compared with position 2, not with the stored value.
    EXPECT_EQ (f.threeSwitch.getPosition(), 2);
    EXPECT_EQ (f.threeSwitch.getValue(), 0.0f);

    f.callback.clear();
    f.click (1, f.segmentCentre (1));
    EXPECT_FLOAT_EQ (f.callback.reportedValues.at (0), 0.1f);
}

TEST (CallbackThreeSwitch, ClicksThatDoNotEndOnAnotherPressedSegmentChangeNothing)
{
    SwitchFixture f; // position 0
    const struct
    {
        int pressSegment;
        juce::Point<float> release;
    } cases[] = {
        { 1, SwitchFixture::segmentCentre (2) }, // moved to another segment
        { 0, SwitchFixture::segmentCentre (0) }, // the current segment
        { 1, { 2.0f, 2.0f } },                   // released outside every segment
    };
    // One fixture serves all three cases, which works because each must leave position 0 and no
    // pressed segment behind.
    for (const auto& c : cases)
    {
        f.callback.clear();
        f.click (c.pressSegment, c.release);
        // The gesture is opened and closed even when the click selects nothing, so a listener sees
        // balanced pairs.
        EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "beginGesture 7", "endGesture 7" }));
        EXPECT_EQ (f.threeSwitch.getPosition(), 0);
        EXPECT_EQ (f.threeSwitch.getPressedSegment(), -1);
    }
}

TEST (CallbackThreeSwitch, PaintsTheCurrentSegmentInInkAndThePressedOneFaint)
{
    SwitchFixture f;
    f.threeSwitch.setValue (0.1f, false);
    // No release follows, so the pressed state is still set when the image is painted.
    pressAt (f.threeSwitch, f.segmentCentre (2));
    const auto image = paintOnly (f.threeSwitch);

    // Truncation picks the pixel that contains the point, for example x 38.67 becomes column 38.
    const auto at = [&image] (juce::Point<float> p) { return image.getPixelAt (static_cast<int> (p.x), static_cast<int> (p.y)); };
    EXPECT_TRUE (closeTo (at (f.segmentCentre (0)), colours::face()));
    EXPECT_TRUE (closeTo (at (f.segmentCentre (1)), colours::ink()));
    EXPECT_TRUE (closeTo (at (f.segmentCentre (2)), over (colours::face(), colours::faintInk())));
    EXPECT_TRUE (closeTo (image.getPixelAt (2, 20), colours::panel()));
}

TEST (CallbackThreeSwitch, WorksWithoutCallback)
{
    ThreeSwitch s;
    s.setBounds (0, 0, 126, 57);
    // Needed before the click, as in the fixture; the bounds are also the same, so segmentCentre
    // holds here.
    paintOnly (s);
    pressAt (s, SwitchFixture::segmentCentre (1));
    releaseAt (s, SwitchFixture::segmentCentre (1));
    EXPECT_EQ (s.getPosition(), 1);
}

// Value read-out -----------------------------------------------------------------------------

TEST (CallbackChangeView, StartsInvisibleAndLetsClicksThrough)
{
    HVChangeView view;
    EXPECT_FALSE (view.isActive);
    EXPECT_EQ (view.getAlpha(), 0.0f);
    EXPECT_TRUE (view.isOpaque());
    // Preset to true so that the expected false values must have been written by the view.
    bool self = true, children = true;
    view.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

TEST (CallbackChangeView, FadesInOverThirteenTicksAndOutOverThirteen)
{
    HVChangeView view;
    view.isActive = true;
    for (int tick = 1; tick <= 13; ++tick)
    {
        view.fadeStep();
        // Twelve ticks reach 0.96; the thirteenth would give 1.04 and is cut to 1.
        EXPECT_NEAR (view.getFadeAlpha(), std::min (1.0, 0.08 * tick), 1.0e-5) << tick;
        EXPECT_NEAR (view.getAlpha(), view.getFadeAlpha(), 0.5 / 255.0); // kept in 8 bits
    }
    // Compared exactly: the limit must be hit without a rounding remainder, and a further tick
    // must not move it.
    EXPECT_EQ (view.getFadeAlpha(), 1.0f);
    view.fadeStep();
    EXPECT_EQ (view.getFadeAlpha(), 1.0f);

    view.isActive = false;
    for (int tick = 1; tick <= 13; ++tick)
    {
        view.fadeStep();
        EXPECT_NEAR (view.getFadeAlpha(), std::max (0.0, 1.0 - 0.08 * tick), 1.0e-5) << tick;
    }
    EXPECT_EQ (view.getFadeAlpha(), 0.0f);
    EXPECT_EQ (view.getAlpha(), 0.0f);
}

TEST (CallbackChangeView, DrawsTheTextInAFramedPanelButNotTheSuffix)
{
    HVChangeView view;
    view.setBounds (0, 0, 42, 14);
    view.setValueText (0.5f, "0.00", "dB");
    EXPECT_EQ (view.getText(), "0.00");
    EXPECT_EQ (view.getSuffix(), "dB");
    EXPECT_EQ (view.getShownValue(), 0.5f);

    // Magenta occurs nowhere in the expected colours, so a pixel the view failed to cover would
    // stand out.
    const auto image = paintOnly (view, juce::Colours::magenta);
    EXPECT_TRUE (closeTo (image.getPixelAt (0, 7), over (colours::panel(), colours::caption()))); // frame
    EXPECT_TRUE (closeTo (image.getPixelAt (2, 7), colours::panel()));
    // Counts text pixels in the middle of the panel; the low threshold keeps the check independent
    // of exact glyph shapes.
    int dark = 0;
    for (int y = 2; y < 12; ++y)
        for (int x = 10; x < 32; ++x)
            dark += image.getPixelAt (x, y).getBrightness() < 0.6f ? 1 : 0;
    EXPECT_GT (dark, 5);

    // The same text with another suffix paints the same pixels.
    view.setValueText (0.5f, "0.00", "Hz");
    // ASSERT ends the test at the first differing pixel instead of logging up to 588 failures.
    const auto other = paintOnly (view, juce::Colours::magenta);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 42; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), other.getPixelAt (x, y));
}
} // namespace
} // namespace harvelin::callback_widgets::test
