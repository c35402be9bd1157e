/*
 * Tests the knob layout, the vector knob and the image knob by feeding mouse events and reading
 * back values, callback calls and pixels. Both fixtures connect a RecordingCallback and set the
 * bounds; the vector knob is also painted, because hit testing and the reported press centre use
 * the geometry of the last paint. Pixel positions are derived from the value's angle, which runs
 * from -135 degrees at 0 through twelve o'clock at 0.5 to +135 degrees at 1. The image knob
 * additionally depends on the process-wide resource lookup, which its fixture replaces and
 * restores.
 */
#include "WidgetTestSupport.h"

#include <widgets-callback/HVImageKnob.h>
#include <widgets-callback/HVKnob.h>
#include <widgets-callback/KitColours.h>

#include <gtest/gtest.h>

#include <cmath>

namespace harvelin::callback_widgets::test
{
namespace
{
constexpr double pi = 3.14159265358979323846;

TEST (CallbackKnobGeometry, LaysOutKnobAndCaptionFromTheSize)
{
    struct Case
    {
        int width, height;
        float radius, offset;
        juce::Rectangle<int> caption;
        float centreX, centreY;
        bool tooSmall;
    };
    // In these cases the centre lies at y = r + 6 + v, the caption starts at trunc(12 + v), and
    // its height is the full height minus twice that start. For 100 x 120 that is 33 + 6 + 7.5 =
    // 46.5, then 19, then 82. For 30 x 30 the rule W / 2 - 17 would give -2, hence the lower limit
    // of 8.
    const Case cases[] = {
        // r = min(45, 33); t = 17; total 105; v = 7.5; caption y trunc(19.5), height 120 - 38.
        { 100, 120, 33.0f, 7.5f, { 0, 19, 100, 82 }, 50.0f, 46.5f, false },
        // r = 38; t limited up to 10; total 108 > 106 so v = 0: drawn and stored centres agree.
        { 110, 106, 38.0f, 0.0f, { 0, 12, 110, 82 }, 55.0f, 44.0f, false },
        // The editors' 84 and 112 pixel knobs: r = W / 2 - 17.
        { 84, 84, 25.0f, 0.0f, { 0, 12, 84, 60 }, 42.0f, 31.0f, false },
        { 112, 112, 39.0f, 0.0f, { 0, 12, 112, 88 }, 56.0f, 45.0f, false },
        // Too small for a caption: r is raised to 8.
        { 30, 30, 8.0f, 0.0f, { 0, 12, 30, 6 }, 15.0f, 14.0f, true },
    };
    for (const auto& c : cases)
    {
        const auto k = KnobGeometry::forSize (c.width, c.height);
        // The size goes into the trace below because several rows share expected values and would
        // otherwise be hard to tell apart.
        SCOPED_TRACE (std::to_string (c.width) + " x " + std::to_string (c.height));
        EXPECT_FLOAT_EQ (k.radius, c.radius);
        EXPECT_FLOAT_EQ (k.verticalOffset, c.offset);
        EXPECT_EQ (k.captionArea, c.caption);
        EXPECT_FLOAT_EQ (k.centre.x, c.centreX);
        EXPECT_FLOAT_EQ (k.centre.y, c.centreY);
        EXPECT_EQ (k.tooSmallForCaption, c.tooSmall);
    }
}

/** A vector knob set up on a recording callback, painted once so its centre is known. */
struct KnobFixture
{
    // Must outlive the knob, which holds a pointer to it; members are destroyed in reverse order.
    RecordingCallback callback;
    HVKnob knob;

    KnobFixture (int width, int height, float value)
    {
        knob.setup (3, &callback);
        knob.setBounds (0, 0, width, height);
        knob.setValue (value, true);
        paintOnly (knob);
        // Drops calls recorded during preparation, so a test's list starts with its own first
        // event.
        callback.clear();
    }
};

TEST (CallbackKnob, IsOpaqueAndHitsWithinTheRadiusPlusTenOfTheCentre)
{
    HVKnob fresh;
    EXPECT_TRUE (fresh.isOpaque());
    // Before the first paint the centre is the origin and the radius 0.
    EXPECT_TRUE (fresh.hitTest (5, 5));
    // With radius 0 the reach is 10: (5, 5) is about 7.1 away and (8, 8) about 11.3.
    EXPECT_FALSE (fresh.hitTest (8, 8));

    KnobFixture f (100, 120, 0.0f); // centre (50, 46.5), radius 33
    // The reach is 43. Straight down, y 89 is 42.5 away and y 90 is 43.5.
    EXPECT_TRUE (f.knob.hitTest (50, 46 + 43));
    EXPECT_FALSE (f.knob.hitTest (50, 47 + 43));
    EXPECT_TRUE (f.knob.hitTest (50 - 42, 46));
    // The half pixel in centre y matters here: (7, 46) is 43.003 away and just misses.
    EXPECT_FALSE (f.knob.hitTest (50 - 43, 46));
}

TEST (CallbackKnob, PressOpensAGestureAndReportsTheCentre)
{
    KnobFixture f (100, 120, 0.5f);
    pressAt (f.knob, { 50.4f, 60.6f });
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "beginGesture 3", "mousePressed 3" }));
    // The centre comes from the painted geometry; the press itself was 14 pixels lower.
    EXPECT_FLOAT_EQ (f.callback.lastPressCentre.x, 50.0f);
    EXPECT_FLOAT_EQ (f.callback.lastPressCentre.y, 46.5f);

    releaseAt (f.knob, { 50.0f, 60.0f });
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "beginGesture 3", "mousePressed 3", "mouseReleased 3", "endGesture 3" }));
}

TEST (CallbackKnob, DraggingUpRaisesTheValueByPointFourFiveOfTheHeightPerPixel)
{
    struct Case
    {
        float start;
        int pixelsUp;
        bool withAlt;
    };
    const Case cases[] = { { 0.5f, 10, false }, { 0.5f, 10, true }, { 0.5f, -20, false }, { 0.99f, 10, false }, { 0.01f, -10, false } };
    for (const auto& c : cases)
    {
        // A new knob per case, so neither the value nor the reports carry over.
        KnobFixture f (100, 100, c.start);
        pressAt (f.knob, { 50.0f, 50.0f });
        // Screen y grows downwards, so moving up means subtracting.
        dragTo (f.knob, { 50.0f, 50.0f - static_cast<float> (c.pixelsUp) }, c.withAlt ? alt : juce::ModifierKeys());

        // Ten pixels on a height of 100 add 0.045, or 0.0045 with alt; 20 pixels down take 0.09
        // away. The last two cases overshoot and end at 1 and 0.
        const double step = c.pixelsUp * 0.45 * (c.withAlt ? 0.1 : 1.0) / 100.0;
        const double expected = std::clamp (static_cast<double> (c.start) + step, 0.0, 1.0);
        EXPECT_NEAR (f.knob.getValue(), expected, 1.0e-6) << c.start << " " << c.pixelsUp << " " << c.withAlt;
        // Reported on every drag, also when clamped at the limits.
        ASSERT_EQ (f.callback.reportedValues.size(), 1u);
        EXPECT_EQ (f.callback.reportedValues[0], f.knob.getValue());
    }
}

TEST (CallbackKnob, DragsFollowTheLastPositionAndStayInRange)
{
    KnobFixture f (100, 100, 0.5f);
    pressAt (f.knob, { 50.0f, 50.0f });
    dragTo (f.knob, { 50.0f, 40.0f });
    dragTo (f.knob, { 50.0f, 40.0f }); // no movement: value kept, still reported
    // 540 pixels above the previous position would add 2.43, so the limit must hold. Were movement
    // measured from the press instead of the last event, the unmoved second drag would have added
    // 0.045 again.
    dragTo (f.knob, { 50.0f, -500.0f });
    ASSERT_EQ (f.callback.reportedValues.size(), 3u);
    EXPECT_NEAR (f.callback.reportedValues[0], 0.545, 1.0e-6);
    EXPECT_EQ (f.callback.reportedValues[1], f.callback.reportedValues[0]);
    EXPECT_EQ (f.callback.reportedValues[2], 1.0f);
}

TEST (CallbackKnob, WheelStepsByPointTwoPerUnit)
{
    for (const bool withAlt : { false, true })
    {
        KnobFixture f (100, 100, 0.5f);
        wheel (f.knob, 0.1f, withAlt ? alt : juce::ModifierKeys());
        // From 0.5 a turn of 0.1 leads to 0.52, or to 0.502 with alt.
        const double expected = 0.5 + 0.1f * (withAlt ? 0.02 : 0.2);
        EXPECT_NEAR (f.knob.getValue(), expected, 1.0e-6);
        EXPECT_EQ (f.callback.calls, std::vector<std::string> { "valueChanged 3" }); // no gesture
    }
    KnobFixture f (100, 100, 0.95f);
    // One whole unit asks for 1.15 and is limited to 1.
    wheel (f.knob, 1.0f);
    EXPECT_EQ (f.knob.getValue(), 1.0f);
}

TEST (CallbackKnob, DoubleClickResetsToTheDefaultAndReportsItOnce)
{
    KnobFixture f (100, 100, 0.9f);
    f.callback.defaults[3] = 0.25f;
    doubleClickAt (f.knob, { 50.0f, 50.0f });
    EXPECT_EQ (f.knob.getValue(), 0.25f);
    // Unlike the slider base, which brackets its reset in a gesture, the knob reports the new
    // value alone.
    EXPECT_EQ (f.callback.calls, std::vector<std::string> { "valueChanged 3" });
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 0.25f });
}

TEST (CallbackKnob, EnterAndExitReportEvenWhenDisabledAndNothingElseDoes)
{
    KnobFixture f (100, 100, 0.5f);
    f.knob.setEnabled (false);
    f.knob.mouseEnter (mouseEventAt (f.knob, { 50.0f, 50.0f }));
    pressAt (f.knob, { 50.0f, 50.0f });
    dragTo (f.knob, { 50.0f, 10.0f });
    wheel (f.knob, 1.0f);
    doubleClickAt (f.knob, { 50.0f, 50.0f });
    // No press was accepted while disabled, so this release has no gesture to close and must stay
    // silent.
    releaseAt (f.knob, { 50.0f, 10.0f });
    f.knob.mouseExit (mouseEventAt (f.knob, { 50.0f, 50.0f }));
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "mouseEntered 3", "mouseExited 3" }));
    EXPECT_EQ (f.knob.getValue(), 0.5f);
}

TEST (CallbackKnob, AGestureOpenedByMouseDownIsClosedEvenIfTheKnobIsDisabledMeanwhile)
{
    KnobFixture f (100, 100, 0.5f);
    pressAt (f.knob, { 50.0f, 50.0f });
    // Disabling between press and release must not swallow the end: the release has to follow the
    // gesture that was opened, not the current enabled state, or the listener would wait for an
    // end that never comes.
    f.knob.setEnabled (false);
    releaseAt (f.knob, { 50.0f, 50.0f });
    EXPECT_EQ (f.callback.calls.back(), "endGesture 3");
}

TEST (CallbackKnob, WithoutCallbackTheMouseChangesTheValueSafely)
{
    HVKnob knob;
    knob.setBounds (0, 0, 100, 100);
    paintOnly (knob);
    pressAt (knob, { 50.0f, 50.0f });
    dragTo (knob, { 50.0f, 40.0f });
    releaseAt (knob, { 50.0f, 40.0f });
    doubleClickAt (knob, { 50.0f, 40.0f });
    wheel (knob, 0.1f);
    // The drag gives 10 * 0.45 / 100 = 0.045 and the wheel 0.02. Both remain in the sum, so a
    // double click with no callback to ask for a default keeps the value instead of resetting it.
    EXPECT_NEAR (knob.getValue(), 0.045 + 0.02, 1.0e-6);
}

TEST (CallbackKnob, PaintsFaceArcAndPointerDotAtTheValuesAngle)
{
    for (const float value : { 0.0f, 0.5f, 1.0f })
    {
        KnobFixture f (100, 120, value);
        const auto image = paintOnly (f.knob, juce::Colours::magenta);
        // Value 0.5 gives angle 0, which puts the dot at (50, 18.5), directly above the centre.
        const double a = value * pi * 1.5 - 3.0 * pi / 4.0;
        const double cx = 50.0, cy = 46.5, r = 33.0;

        // The dot sits on the circle of radius r - 5 at angle a, clockwise from twelve o'clock.
        const int dotX = static_cast<int> (std::floor (cx + (r - 5.0) * std::sin (a)));
        const int dotY = static_cast<int> (std::floor (cy - (r - 5.0) * std::cos (a)));
        EXPECT_TRUE (closeTo (image.getPixelAt (dotX, dotY), colours::ink(), 12)) << value;

        // The opposite side of the face is plain face colour; the corners are panel.
        const int farX = static_cast<int> (std::floor (cx - (r - 15.0) * std::sin (a)));
        const int farY = static_cast<int> (std::floor (cy + (r - 15.0) * std::cos (a)));
        EXPECT_TRUE (closeTo (image.getPixelAt (farX, farY), colours::face())) << value;
        EXPECT_TRUE (closeTo (image.getPixelAt (2, 2), colours::panel()));
    }
}

TEST (CallbackKnob, DrawsTheCaptionUnlessTooSmall)
{
    KnobFixture big (100, 120, 0.5f);
    big.callback.label = "GAIN";
    const auto image = paintOnly (big.knob);
    // One request from the fixture's paint and one from this paint; the fixture's clear() leaves
    // this counter alone.
    EXPECT_EQ (big.callback.labelRequests, 2);
    // Caption glyphs darken the bottom of the caption area (y 19..101), below the face.
    int dark = 0;
    // The face ends at y 79.5, so dark pixels in rows 90 to 100 can only belong to the caption.
    for (int y = 90; y < 101; ++y)
        for (int x = 30; x < 70; ++x)
            dark += image.getPixelAt (x, y).getBrightness() < 0.7f ? 1 : 0;
    EXPECT_GT (dark, 5);

    KnobFixture small (30, 30, 0.5f);
    paintOnly (small.knob);
    // Too small for a caption means that the text is not even asked for, which saves the call into
    // the callback.
    EXPECT_EQ (small.callback.labelRequests, 0);
}

// Image knob -------------------------------------------------------------------------------

/** "knob": solid red; "knobhandle": transparent with a blue marker at the top centre. Both
    densities, so setup finds them whatever the machine's display scale. */
void addKnobImages()
{
    for (const int density : { 1, 2 })
    {
        const std::string suffix = density == 1 ? "_png" : "2x_png";
        TestResources::addImage ("knob" + suffix, solidImage (juce::Colours::red, 81 * density, 80 * density));
        juce::Image handle (juce::Image::ARGB, 40 * density, 40 * density, true);
        // At single density the marker spans x 17 to 22 and y 0 to 5, so its centre is 17 pixels
        // above the handle's centre at (20, 20).
        handle.clear ({ 17 * density, 0, 6 * density, 6 * density }, juce::Colours::blue);
        TestResources::addImage ("knobhandle" + suffix, handle);
    }
}

struct ImageKnobFixture
{
    // Read before the constructor body registers another lookup, so the destructor restores the
    // true earlier one.
    ResourceLookup previous = getResourceLookup();
    RecordingCallback callback;
    HVImageKnob knob;

    explicit ImageKnobFixture (bool withImages)
    {
        if (withImages)
            addKnobImages();
        // Must come before setup, which loads the images; a lookup registered later would leave
        // the knob without them. Null stands for a product with no resources.
        setResourceLookup (withImages ? &TestResources::lookup : nullptr);
        knob.setup (5, &callback);
        knob.setBounds (0, 0, 110, 106); // r = 38, v = 0: drawn knob centred on (55, 44)
    }
    ~ImageKnobFixture() { setResourceLookup (previous); }

    juce::Image paintAt (float value)
    {
        knob.setValue (value, false);
        juce::Image image (juce::Image::ARGB, 110, 106, true);
        juce::Graphics g (image);
        // Drawn at the same scale that chose the images in setup, so a double-density image comes
        // out at its normal size.
        knob.paintWithDisplayScale (g, getDisplayScale());
        return image;
    }
};

TEST (CallbackImageKnob, SetupLoadsKnobAndHandleImages)
{
    // Setup runs inside the fixture's constructor, so the log has to be cleared before the fixture
    // exists.
    TestResources::requests().clear();
    ImageKnobFixture f (true);
    const auto& names = TestResources::requests();
    ASSERT_EQ (names.size(), 2u);
    EXPECT_EQ (names[0], imageResourceName ("knob", getDisplayScale()).toStdString());
    EXPECT_EQ (names[1], imageResourceName ("knobhandle", getDisplayScale()).toStdString());
}

TEST (CallbackImageKnob, TurnsTheHandleAboutTheDrawnCentre)
{
    ImageKnobFixture f (true);
    for (const float value : { 0.0f, 0.5f, 1.0f })
    {
        const auto image = f.paintAt (value);
        // The marker's centre lies 17 pixels above the handle's centre, turned by the angle
        // about the drawn knob centre (55, 44).
        const double a = value * pi * 1.5 - 3.0 * pi / 4.0;
        // Value 0.5 puts the marker at (55, 27); values 0 and 1 put it at about (43, 56) and (67,
        // 56).
        const double mx = 55.0 + 17.0 * std::sin (a);
        const double my = 44.0 - 17.0 * std::cos (a);
        const auto marker = image.getPixelAt (static_cast<int> (std::floor (mx)), static_cast<int> (std::floor (my)));
        EXPECT_TRUE (closeTo (marker, juce::Colours::blue, 8)) << value << " " << marker.toString();
        // Elsewhere on the still background: red.
        EXPECT_TRUE (closeTo (image.getPixelAt (20, 10), juce::Colours::red)) << value;
    }
}

TEST (CallbackImageKnob, DrawsTicksAtBothEndsOfTheTravel)
{
    ImageKnobFixture f (false); // no images: only panel, caption and ticks
    const auto image = f.paintAt (0.5f);
    // Tick midpoints at distance r + 7 = 45 from (55, 44), lower right and lower left.
    const double d = 45.0 / std::sqrt (2.0);
    for (const double sign : { 1.0, -1.0 })
    {
        // d is about 31.8, so the sampled pixels are (86, 75) and (23, 75).
        const auto tick = image.getPixelAt (static_cast<int> (std::floor (55.0 + sign * d)), static_cast<int> (std::floor (44.0 + d)));
        // A brightness difference is tested instead of a colour, because a thin slanted line is
        // blended with the panel.
        EXPECT_LT (tick.getBrightness(), colours::panel().getBrightness() - 0.2f) << sign << " " << tick.toString();
    }
    // Nothing of the missing images: the knob area is panel.
    EXPECT_TRUE (closeTo (image.getPixelAt (20, 10), colours::panel()));
}

TEST (CallbackImageKnob, WorksWithoutItsImages)
{
    ImageKnobFixture f (false);
    f.paintAt (0.5f);
    pressAt (f.knob, { 55.0f, 44.0f });
    dragTo (f.knob, { 55.0f, 34.0f });
    releaseAt (f.knob, { 55.0f, 34.0f });
    // Ten pixels up on a height of 106 add about 0.0425, the same drag rule as the vector knob.
    EXPECT_NEAR (f.knob.getValue(), 0.5 + 10 * 0.45 / 106.0, 1.0e-6);
    EXPECT_EQ (f.callback.calls.front(), "beginGesture 5");
    EXPECT_EQ (f.callback.calls.back(), "endGesture 5");
}

TEST (CallbackImageKnob, HiddenCaptionIsNeitherAskedForNorDrawn)
{
    ImageKnobFixture f (false);
    f.paintAt (0.5f);
    EXPECT_EQ (f.callback.labelRequests, 1);
    EXPECT_FALSE (f.knob.isCaptionHidden());
    f.knob.setCaptionHidden (true);
    f.paintAt (0.5f);
    // Still 1 after a second paint, so hiding the caption skips the request itself and not just
    // the drawing.
    EXPECT_EQ (f.callback.labelRequests, 1);
}
} // namespace
} // namespace harvelin::callback_widgets::test
