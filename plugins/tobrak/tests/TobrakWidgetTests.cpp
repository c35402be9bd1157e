/*
 * Drives Tobrak's controls with synthetic mouse events and paints them into small images, then
 * checks the calls a RecordingCallback logged and the colour of chosen pixels. Each fixture wires
 * one control to its own callback, so a test reads the control's value and the callback's log side
 * by side. Images come from solid colours registered by name, so a pixel's colour tells which
 * image was drawn. The image tables, the request log and the resource lookup are static and
 * outlive a single test, so tests clear or restore what they depend on.
 */
#include "TobrakWidgetTestSupport.h"

#include "ui/HVChangeView.h"
#include "ui/HVImageKnob.h"
#include "ui/HVMultiSwitch.h"
#include "ui/HVRadioButtons.h"
#include "ui/TobrakControl.h"
#include "ui/TobrakImages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tobrak::test
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// The exact log of a switch or radio click that changes the value. For index 4 it is beginGesture
// 4, valueChanged 4, endGesture 4; comparing whole logs also catches extra, missing or reordered
// calls.
std::vector<std::string> gestureCalls (int index)
{
    const auto i = std::to_string (index);
    return { "beginGesture " + i, "valueChanged " + i, "endGesture " + i };
}

// ---------------------------------------------------------------------------------------------
// Image loading and placement

TEST (TobrakLoadImage, GivesNullImagesWithoutAMainDisplay)
{
    TestResources::addImage ("tobrak_probe_png", solidImage (juce::Colours::red, 6, 4));
    TestResources::addImage ("tobrak_probe2x_png", solidImage (juce::Colours::red, 12, 8));

    // Both resources are registered by now, so the invalid image can only come from the empty
    // scale.
    EXPECT_FALSE (loadImage ("tobrak_probe", std::nullopt, &TestResources::lookup).isValid());

    // The two variants differ in width, so 6 or 12 tells which resource the scale picked.
    const auto normal = loadImage ("tobrak_probe", 1.0f, &TestResources::lookup);
    ASSERT_TRUE (normal.isValid());
    EXPECT_EQ (normal.getWidth(), 6);

    const auto dense = loadImage ("tobrak_probe", 2.0f, &TestResources::lookup);
    ASSERT_TRUE (dense.isValid());
    EXPECT_EQ (dense.getWidth(), 12);

    EXPECT_FALSE (loadImage ("tobrak_absent", 1.0f, &TestResources::lookup).isValid());
    EXPECT_FALSE (loadImage (nullptr, 1.0f, &TestResources::lookup).isValid());
}

TEST (TobrakLoadImage, FollowsTheDisplayTheFrameworkMarksMain)
{
    // A machine without a screen has no primary display, so the expected result is taken from the
    // running system instead of being fixed.
    const bool hasMain = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    // The lookup is shared by the whole process. It is put back at the end, and the check in
    // between is an EXPECT, which lets the test run on to that line when it fails.
    const auto previous = harvelin::callback_widgets::getResourceLookup();
    harvelin::callback_widgets::setResourceLookup (&TestResources::lookup);
    TestResources::addImage ("tobrak_main_png", solidImage (juce::Colours::red, 6, 4));
    TestResources::addImage ("tobrak_main2x_png", solidImage (juce::Colours::red, 12, 8));
    EXPECT_EQ (loadImage ("tobrak_main").isValid(), hasMain);
    harvelin::callback_widgets::setResourceLookup (previous);
}

TEST (TobrakDrawImageCentredAt, FitsTheImageToTheWidthWithItsCornerAtThePoint)
{
    // A 20 x 10 image fitted to width 10 at (5, 7): it covers 5..15 by 7..12.
    const auto image = solidImage (juce::Colours::red, 20, 10);
    juce::Image canvas (juce::Image::ARGB, 30, 30, true);
    {
        // The inner scope destroys the Graphics before pixels are read, so all drawing has reached
        // the image by then.
        juce::Graphics g (canvas);
        g.fillAll (juce::Colours::white);
        drawImageCentredAt (g, image, { 5.0f, 7.0f, 10.0f }, 1.0f, 0.0f);
    }
    // Were the image centred on (5, 7), it would span 0..10 across and (10, 9) would stay white.
    // The three white probes lie just past the right, bottom and left edges.
    EXPECT_TRUE (closeTo (canvas.getPixelAt (10, 9), juce::Colours::red));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (6, 8), juce::Colours::red));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (16, 9), juce::Colours::white));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (10, 13), juce::Colours::white));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (4, 9), juce::Colours::white));
}

TEST (TobrakDrawImageCentredAt, DrawsUnscaledAtRoundedPixelsAndRotatesAboutTheImageCentre)
{
    // Unscaled at (2.6, 3.4): corner at pixel (3, 3), whole pixels, no blending at the edges.
    const auto square = solidImage (juce::Colours::blue, 4, 4);
    juce::Image canvas (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (canvas);
        g.fillAll (juce::Colours::white);
        drawImageCentredAt (g, square, { 2.6f, 3.4f, 4.0f }, 1.0f, 0.0f);
    }
    // The square covers pixels 3 to 6 both ways. With a tolerance of 0, a corner left at (2.6,
    // 3.4) would blend the edge pixels and fail.
    EXPECT_TRUE (closeTo (canvas.getPixelAt (3, 3), juce::Colours::blue, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (6, 6), juce::Colours::blue, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (7, 7), juce::Colours::white, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (2, 3), juce::Colours::white, 0));

    // A 16 x 2 bar turned a quarter turn about its centre stands upright at the same centre.
    const auto bar = solidImage (juce::Colours::blue, 16, 2);
    juce::Image turned (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (turned);
        g.fillAll (juce::Colours::white);
        // The unturned bar covers 2..18 by 9..11, so its centre is (10, 10). Turned, it covers
        // 9..11 by 2..18. The white probes (3, 10) and (16, 10) lie on the unturned bar, so they
        // fail if the angle is ignored.
        drawImageCentredAt (g, bar, { 2.0f, 9.0f, 16.0f }, 1.0f, static_cast<float> (pi / 2.0));
    }
    EXPECT_TRUE (closeTo (turned.getPixelAt (10, 3), juce::Colours::blue, 40));
    EXPECT_TRUE (closeTo (turned.getPixelAt (10, 16), juce::Colours::blue, 40));
    EXPECT_TRUE (closeTo (turned.getPixelAt (3, 10), juce::Colours::white, 0));
    EXPECT_TRUE (closeTo (turned.getPixelAt (16, 10), juce::Colours::white, 0));
}

TEST (TobrakDrawImageCentredAt, DrawsNothingForInvalidImagesAndWidths)
{
    const auto image = solidImage (juce::Colours::red, 8, 8);
    juce::Image canvas (juce::Image::ARGB, 16, 16, true);
    juce::Graphics g (canvas);
    g.fillAll (juce::Colours::white);
    // Each call has one bad input: no image, zero width, negative width, a NaN position, a NaN
    // angle. The other arguments would draw visibly on their own.
    drawImageCentredAt (g, juce::Image(), { 0.0f, 0.0f, 8.0f }, 1.0f, 0.0f);
    drawImageCentredAt (g, image, { 0.0f, 0.0f, 0.0f }, 1.0f, 0.0f);
    drawImageCentredAt (g, image, { 0.0f, 0.0f, -4.0f }, 1.0f, 0.0f);
    drawImageCentredAt (g, image, { std::nanf (""), 0.0f, 8.0f }, 1.0f, 0.5f);
    drawImageCentredAt (g, image, { 0.0f, 0.0f, 8.0f }, 1.0f, std::nanf (""));
    // Every pixel is checked because a wrong draw could land anywhere; ASSERT stops at the first
    // bad one instead of reporting up to 256.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_TRUE (closeTo (canvas.getPixelAt (x, y), juce::Colours::white, 0)) << x << ", " << y;
}

// ---------------------------------------------------------------------------------------------
// The timer pull

TEST (TobrakUpdateFromCallback, TellsWhetherThePulledValueMovedTheControl)
{
    RecordingCallback callback;
    HVMultiSwitch control;
    control.setup (4, { "a", "b" }, 2, &callback, &TestImages::load);

    // The pulled value equals the one the control already has, so nothing is reported even though
    // the second argument is true.
    callback.values[4] = 0.0f;
    EXPECT_FALSE (updateFromCallback (control, true));
    EXPECT_TRUE (callback.calls.empty());

    // With false the control moves but stays silent, so a pulled value is not sent back to its
    // source.
    callback.values[4] = 0.5f;
    EXPECT_TRUE (updateFromCallback (control, false));
    EXPECT_FLOAT_EQ (control.getValue(), 0.5f);
    EXPECT_TRUE (callback.calls.empty());

    // With true the move is reported as a lone valueChanged, without the gesture calls a click
    // would put around it.
    callback.values[4] = 1.0f;
    EXPECT_TRUE (updateFromCallback (control, true));
    ASSERT_EQ (callback.calls, std::vector<std::string> { "valueChanged 4" });
    EXPECT_FLOAT_EQ (callback.reportedValues[0], 1.0f);

    control.setCallback (nullptr);
    EXPECT_FALSE (updateFromCallback (control, true));
}

// ---------------------------------------------------------------------------------------------
// Output knob

struct KnobFixture
{
    // Declared before the knob, so it is destroyed after it; the knob holds a pointer to it.
    RecordingCallback callback;
    HVImageKnob knob;

    // The default height of 32 is below the 60 pixel floor of the drag scale. Index 3 is the
    // number that shows up in the logged calls.
    explicit KnobFixture (int height = 32)
    {
        knob.setCallback (&callback);
        knob.setParameterIndex (3);
        knob.setBounds (0, 0, 32, height);
    }
};

TEST (TobrakImageKnob, DragMeasuresTravelAgainstAtLeastSixtyPixels)
{
    struct Case
    {
        int height;
        float dragPixels;   // upwards
        bool withAlt;
        double expectedRise;
    };
    // The rise is pixels * 0.45 / max (60, height), and a tenth of that with alt. Ten pixels up
    // give 0.075 on a 32 pixel knob, 0.0075 with alt and 0.0375 on a 120 pixel one.
    const Case cases[] = {
        { 32, 10.0f, false, 10.0 * 0.45 / 60.0 },    // small knobs move as if 60 high
        { 32, 10.0f, true, 10.0 * 0.45 * 0.1 / 60.0 },
        { 120, 10.0f, false, 10.0 * 0.45 / 120.0 },  // tall ones by their own height
        { 32, -10.0f, false, -10.0 * 0.45 / 60.0 },  // downwards
    };
    for (const auto& c : cases)
    {
        KnobFixture f (c.height);
        f.knob.setValue (0.5f, false);
        pressAt (f.knob, { 10.0f, 20.0f });
        // Component y grows downwards, so an upward drag subtracts: 10 pixels up goes from y 20 to
        // y 10.
        dragTo (f.knob, { 10.0f, 20.0f - c.dragPixels }, c.withAlt ? alt : juce::ModifierKeys());
        EXPECT_NEAR (f.knob.getValue(), 0.5 + c.expectedRise, 1.0e-6) << c.height;
        // ASSERT, because back() on an empty vector in the next check would be undefined.
        ASSERT_FALSE (f.callback.reportedValues.empty());
        EXPECT_FLOAT_EQ (f.callback.reportedValues.back(), f.knob.getValue());
    }

    KnobFixture f;
    f.knob.setValue (0.99f, false);
    pressAt (f.knob, { 10.0f, 200.0f });
    // 200 pixels up would add 200 * 0.45 / 60 = 1.5 to 0.99, so the value has to stop at 1.
    dragTo (f.knob, { 10.0f, 0.0f });
    EXPECT_FLOAT_EQ (f.knob.getValue(), 1.0f);
}

TEST (TobrakImageKnob, PressAndReleaseAreTheKitKnobsWithTheCornerAsCentre)
{
    KnobFixture f (60);
    // The fixture makes the knob 32 wide; it is widened here so that (59, 59) is its last pixel.
    f.knob.setBounds (0, 0, 60, 60);
    juce::Image canvas (juce::Image::ARGB, 60, 60, true);
    juce::Graphics g (canvas);
    f.knob.paint (g);
    pressAt (f.knob, { 30.0f, 30.0f });
    releaseAt (f.knob, { 30.0f, 30.0f });
    // A press and release without movement still opens and closes a gesture, but reports no value.
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "beginGesture 3", "mousePressed 3", "mouseReleased 3", "endGesture 3" }));
    EXPECT_EQ (f.callback.lastPressCentre, juce::Point<float> (0.0f, 0.0f));

    // The whole rectangle is live, corners included.
    EXPECT_TRUE (f.knob.hitTest (0, 0));
    EXPECT_TRUE (f.knob.hitTest (59, 59));
    EXPECT_FALSE (f.knob.isOpaque());
}

TEST (TobrakImageKnob, DoubleClickResetIsOneCompleteGesture)
{
    KnobFixture f;
    f.callback.defaults[3] = 0.25f;
    f.knob.setValue (0.8f, false);
    doubleClickAt (f.knob, { 5.0f, 5.0f });
    // The new value arrives between mousePressed and mouseReleased and inside a single begin and
    // end pair, so the reset does not split into several gestures.
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "beginGesture 3", "mousePressed 3", "valueChanged 3",
                                                             "mouseReleased 3", "endGesture 3" }));
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 0.25f });
    EXPECT_FLOAT_EQ (f.knob.getValue(), 0.25f);
}

TEST (TobrakImageKnob, HoverFollowsEnterAndExit)
{
    KnobFixture f;
    f.knob.mouseEnter (mouseEventAt (f.knob, { 1.0f, 1.0f }));
    EXPECT_TRUE (f.knob.isHovered());
    f.knob.mouseExit (mouseEventAt (f.knob, { 1.0f, 1.0f }));
    EXPECT_FALSE (f.knob.isHovered());
    // Hovering is reported to the callback but opens no gesture.
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "mouseEntered 3", "mouseExited 3" }));
}

TEST (TobrakImageKnob, PaintsTheWholeKnobTurnedAndFittedToItsWidth)
{
    // A 64 x 64 image, white with a red marker at the top centre, fitted to a 32 pixel knob.
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::red);
        g.fillRect (28, 0, 8, 16);
    }
    KnobFixture f;
    f.knob.setImage (image);

    // Sets the value without reporting it, paints the knob and returns the pixel where the marker
    // should be after turning.
    const auto markerAt = [&f] (float value) {
        f.knob.setValue (value, false);
        const auto canvas = paintOnly (f.knob, juce::Colours::black);
        // The marker's centre sits 12 pixels above the knob's centre (16, 16) (24 of 64 pixels).
        const double a = value * pi * 1.5 - 3.0 * pi / 4.0;
        // The angle runs from -135 degrees at 0 to +135 at 1, clockwise from the top. Value 0
        // gives pixel (8, 24), 0.5 gives (16, 4) and 1 gives (24, 24).
        return canvas.getPixelAt (juce::roundToInt (16.0 + 12.0 * std::sin (a)), juce::roundToInt (16.0 - 12.0 * std::cos (a)));
    };
    for (const float value : { 0.0f, 0.5f, 1.0f, 0.25f })
        EXPECT_TRUE (closeTo (markerAt (value), juce::Colours::red, 60)) << value;

    // Pixels beyond the drawn knob stay as they were: nothing is filled.
    f.knob.setBounds (0, 0, 32, 48);
    // The square image fitted to width 32 ends at y 32, so (16, 40) lies below it.
    f.knob.setValue (0.5f, false);
    EXPECT_TRUE (closeTo (paintOnly (f.knob, juce::Colours::black).getPixelAt (16, 40), juce::Colours::black, 0));

    HVImageKnob blank;
    blank.setBounds (0, 0, 20, 20);
    EXPECT_TRUE (closeTo (paintOnly (blank, juce::Colours::black).getPixelAt (10, 10), juce::Colours::black, 0));
}

// ---------------------------------------------------------------------------------------------
// Read-out

TEST (TobrakChangeView, DrawsADarkPanelWithALightFrameAndFades)
{
    HVChangeView view;
    view.setBounds (0, 0, 60, 20);
    // Empty text keeps glyphs away from the pixel probed at the centre.
    view.setValueText (0.5f, "", "");
    EXPECT_FALSE (view.isOpaque());
    // Both start as true, so the false expected below must come from the view.
    bool clicks = true, childClicks = true;
    view.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    // Painted over red, so a panel that let the background through would show a red tint.
    const auto canvas = paintOnly (view, juce::Colours::red);
    const auto panel = juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.17f, 1.0f);
    EXPECT_TRUE (closeTo (canvas.getPixelAt (30, 10), panel, 1));
    // The frame is white at 0.75 over the panel: 0.15 * 0.25 + 0.75 = 0.7875 for red and green.
    // Probing column 0 and the corner (59, 0) shows that it sits on the outermost pixels.
    EXPECT_TRUE (closeTo (canvas.getPixelAt (0, 10), over (panel, juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.75f)), 2));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (59, 0), over (panel, juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.75f)), 2));

    // A step while inactive must not take the alpha below 0; once active, one step adds 0.08.
    view.fadeStep();
    EXPECT_FLOAT_EQ (view.getFadeAlpha(), 0.0f);
    view.isActive = true;
    view.fadeStep();
    EXPECT_NEAR (view.getFadeAlpha(), 0.08, 1.0e-6);
    // Looser than the check above because JUCE keeps a component's alpha in 8 bits.
    EXPECT_NEAR (view.getAlpha(), 0.08, 1.0e-2);
}

TEST (TobrakChangeView, DrawsTheTextInTheLightInk)
{
    HVChangeView view;
    view.setBounds (0, 0, 80, 20);
    view.setValueText (0.5f, "WWWWWW", "");
    const auto canvas = paintOnly (view, juce::Colours::black);
    int light = 0;
    // The margin of 3 pixels leaves out the light frame, which would otherwise be counted as text.
    // The limit of 10 is low because the glyph shapes depend on the font.
    for (int y = 3; y < 17; ++y)
        for (int x = 3; x < 77; ++x)
            light += canvas.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (light, 10);
}

// ---------------------------------------------------------------------------------------------
// Multi-image switch

struct SwitchFixture
{
    RecordingCallback callback;
    HVMultiSwitch control;

    SwitchFixture (int states, int width)
    {
        // Registered before setup, which already asks the loader for the images. The table is
        // static, so a later fixture just overwrites the same entries.
        TestImages::add ("state0", juce::Colours::red);
        TestImages::add ("state1", juce::Colours::green);
        TestImages::add ("state2", juce::Colours::blue);
        control.setup (4, { "state0", "state1", "state2" }, states, &callback, &TestImages::load);
        control.setBounds (0, 0, width, 30);
    }

    // Presses and releases at one point and checks that the pressed flag is set only in between.
    // Reporting is left to the caller to check.
    void clickAt (float x, float y = 10.0f)
    {
        pressAt (control, { x, y });
        EXPECT_TRUE (control.isPressed());
        releaseAt (control, { x, y });
        EXPECT_FALSE (control.isPressed());
    }
};

TEST (TobrakMultiSwitch, TwoStatesToggleBetweenZeroAndHalf)
{
    struct Case
    {
        float before, after;
    };
    // State s reports s / states, so the second of two states is 0.5 and not 1. A value is cut
    // down to its state, not rounded: 0.3 * 2 = 0.6 is still state 0 and toggles to 0.5, while 1.0
    // counts as the last state and toggles to 0.
    const Case cases[] = { { 0.0f, 0.5f }, { 0.5f, 0.0f }, { 1.0f, 0.0f }, { 0.3f, 0.5f } };
    for (const auto& c : cases)
    {
        SwitchFixture f (2, 40);
        f.control.setValue (c.before, false);
        f.clickAt (20.0f);
        EXPECT_EQ (f.callback.calls, gestureCalls (4)) << c.before;
        EXPECT_EQ (f.callback.reportedValues, std::vector<float> { c.after }) << c.before;
        EXPECT_FLOAT_EQ (f.control.getValue(), c.after);
    }
}

TEST (TobrakMultiSwitch, ReleaseOutsideOrWithoutCallbackReportsNothing)
{
    // The bounds are half open: x 40 and y 30 equal the size and are already outside. The -0.5
    // must not be cut to 0, which would put it inside.
    for (const juce::Point<float> outside : { juce::Point<float> (40.0f, 10.0f), { -1.0f, 10.0f }, { 10.0f, 30.0f }, { 10.0f, -0.5f } })
    {
        SwitchFixture f (2, 40);
        pressAt (f.control, { 10.0f, 10.0f });
        releaseAt (f.control, outside);
        // Even beginGesture is absent, so a press alone tells the callback nothing; the whole
        // gesture is sent on release.
        EXPECT_TRUE (f.callback.calls.empty());
        EXPECT_FLOAT_EQ (f.control.getValue(), 0.0f);
        EXPECT_FALSE (f.control.isPressed());
    }
    SwitchFixture f (2, 40);
    f.control.setCallback (nullptr);
    // Without a callback the press and release still run, but the value stays where it was.
    f.clickAt (10.0f);
    EXPECT_FLOAT_EQ (f.control.getValue(), 0.0f);
}

TEST (TobrakMultiSwitch, ThreeStatesPickTheClickedThird)
{
    SwitchFixture f (3, 90);
    // Each state owns 30 of the 90 pixels: 45 / 30 = 1.5 picks state 1, 59 is still in that third,
    // and 89.9 falls in the last.
    f.clickAt (45.0f);
    EXPECT_EQ (f.callback.calls, gestureCalls (4));
    ASSERT_EQ (f.callback.reportedValues.size(), 1u);
    EXPECT_FLOAT_EQ (f.callback.reportedValues[0], 1.0f / 3.0f);
    EXPECT_EQ (f.control.getState(), 1);

    f.callback.clear();
    f.clickAt (59.0f); // the current state again
    EXPECT_TRUE (f.callback.calls.empty());

    f.clickAt (89.9f);
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 2.0f / 3.0f });
    f.callback.clear();
    f.clickAt (0.0f);
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 0.0f });
}

TEST (TobrakMultiSwitch, LoadsOneImagePerStateAndPaintsTheCurrentOne)
{
    // The request log is shared by the tests in this process, so it is emptied before the fixture
    // loads anything.
    TestImages::requests().clear();
    SwitchFixture f (3, 30);
    EXPECT_EQ (TestImages::requests(), (std::vector<std::string> { "state0", "state1", "state2" }));
    ASSERT_EQ (f.control.getStateImages().size(), 3);

    // The state is value * 3 cut to a whole number and held at 2: 0.34 gives 1.02 and so 1, 0.67
    // gives 2.01 and so 2, 1.0 gives 3 and so 2.
    const struct
    {
        float value;
        juce::Colour colour;
    } cases[] = { { 0.0f, juce::Colours::red }, { 0.34f, juce::Colours::green }, { 0.67f, juce::Colours::blue }, { 1.0f, juce::Colours::blue } };
    for (const auto& c : cases)
    {
        f.control.setValue (c.value, false);
        const auto canvas = paintOnly (f.control);
        EXPECT_TRUE (closeTo (canvas.getPixelAt (0, 0), c.colour, 0)) << c.value;
        EXPECT_TRUE (closeTo (canvas.getPixelAt (27, 27), c.colour, 2)) << c.value; // stretched over the bounds
    }

    // A state without an image draws nothing but still responds.
    HVMultiSwitch bare;
    RecordingCallback callback;
    // Only one name for two states, so state 1, chosen by the 0.5 below, has no image.
    bare.setup (4, { "state0" }, 2, &callback, &TestImages::load);
    bare.setBounds (0, 0, 20, 20);
    bare.setValue (0.5f, false);
    EXPECT_TRUE (closeTo (paintOnly (bare).getPixelAt (10, 10), juce::Colours::white, 0));
    pressAt (bare, { 5.0f, 5.0f });
    releaseAt (bare, { 5.0f, 5.0f });
    EXPECT_EQ (callback.reportedValues, std::vector<float> { 0.0f });
}

// ---------------------------------------------------------------------------------------------
// Radio group

struct RadioFixture
{
    RecordingCallback callback;
    HVRadioButtons group;

    RadioFixture()
    {
        for (const char* name : { "soft", "medium", "hard" })
        {
            // Colours stand for a button's condition and not for the button: red is default, green
            // active, blue hover.
            TestImages::add (std::string (name) + "_default", juce::Colours::red);
            TestImages::add (std::string (name) + "_active", juce::Colours::green);
            TestImages::add (std::string (name) + "_hover", juce::Colours::blue);
        }
        group.setCallback (&callback);
        group.setParameterIndex (1);
        // The numbers are the button's width, its image height and the vertical margin; 15 + 22
        // gives the group height of 37.
        group.addButton ("soft_default", "soft_active", "soft_hover", 40.0f, 15.0f, 22.0f, &TestImages::load);
        group.addButton ("medium_default", "medium_active", "medium_hover", 59.0f, 15.0f, 22.0f, &TestImages::load);
        group.addButton ("hard_default", "hard_active", "hard_hover", 42.5f, 15.0f, 22.0f, &TestImages::load);
        group.setBounds (0, 0, 160, 37);
    }

    void click (int slot)
    {
        // The points are in the button's own coordinates, so the same (5, 5) works for each slot.
        auto& b = group.getButton (slot);
        pressAt (b, { 5.0f, 5.0f });
        releaseAt (b, { 5.0f, 5.0f });
    }
};

TEST (TobrakRadioButtons, ClickingAButtonReportsItsShareOfTheGroup)
{
    RadioFixture f;
    f.click (1);
    // The 1 here is the parameter index set by the fixture; it just happens to match the slot
    // clicked.
    EXPECT_EQ (f.callback.calls, gestureCalls (1));
    ASSERT_EQ (f.callback.reportedValues.size(), 1u);
    // A button reports slot / number of buttons, so with three the values are 0, 1/3 and 2/3,
    // never 1.
    EXPECT_FLOAT_EQ (f.callback.reportedValues[0], 1.0f / 3.0f);
    EXPECT_EQ (f.group.getSelectedButton(), 1);

    f.callback.clear();
    f.click (1); // already selected
    EXPECT_TRUE (f.callback.calls.empty());

    f.click (2);
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 2.0f / 3.0f });
    f.callback.clear();
    f.click (0);
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 0.0f });

    // A release outside the button reports nothing.
    f.callback.clear();
    pressAt (f.group.getButton (2), { 5.0f, 5.0f });
    // Button 2 is 42 pixels wide, so x 50 is past its right edge.
    releaseAt (f.group.getButton (2), { 50.0f, 5.0f });
    EXPECT_TRUE (f.callback.calls.empty());
    EXPECT_FALSE (f.group.getButton (2).isPressed());
}

TEST (TobrakRadioButtons, PushedValuesSelectTheNearestButton)
{
    struct Case
    {
        float value;
        int selected;
    };
    // Unlike the switch, the group rounds value * 3 and then limits it to 0..2. So 0.5 gives 1.5
    // and button 2, 1/6 gives 0.5 and button 1, 0.16 gives 0.48 and button 0.
    const Case cases[] = { { 0.0f, 0 }, { 0.5f, 2 }, { 0.3333f, 1 }, { 1.0f / 6.0f, 1 }, { 0.16f, 0 }, { 1.0f, 2 }, { -0.2f, 0 } };
    RadioFixture f;
    for (const auto& c : cases)
    {
        f.group.setValueAndRepaint (c.value);
        EXPECT_EQ (f.group.getSelectedButton(), c.selected) << c.value;
        // The group keeps the pushed value as it is, -0.2 included; only the selection is rounded
        // and limited.
        EXPECT_FLOAT_EQ (f.group.getValue(), c.value);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (f.group.getButton (i).isSelected(), i == c.selected);
    }

    // The timer pull selects as well.
    f.callback.values[1] = 2.0f / 3.0f;
    EXPECT_TRUE (updateFromCallback (f.group, false));
    EXPECT_EQ (f.group.getSelectedButton(), 2);
    EXPECT_TRUE (f.callback.calls.empty());
}

TEST (TobrakRadioButtons, LaysButtonsOutLeftToRightAndMeasuresTheRow)
{
    RadioFixture f;
    EXPECT_EQ (f.group.getNumButtons(), 3);
    EXPECT_FLOAT_EQ (f.group.getTotalWidth(), 40.0f + 59.0f + 42.5f);
    EXPECT_FLOAT_EQ (f.group.getMaxHeight(), 37.0f);
    EXPECT_EQ (f.group.getButton (0).getBounds(), juce::Rectangle<int> (0, 0, 40, 37));
    EXPECT_EQ (f.group.getButton (1).getBounds(), juce::Rectangle<int> (40, 0, 59, 37));
    // The last button starts at 40 + 59 = 99, and its width of 42.5 is cut to 42 whole pixels,
    // while the total width above keeps the half.
    EXPECT_EQ (f.group.getButton (2).getBounds(), juce::Rectangle<int> (99, 0, 42, 37));
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (f.group.getButton (i).isVisible());
        EXPECT_EQ (f.group.getButton (i).getParentComponent(), &f.group);
        EXPECT_EQ (f.group.getButton (i).getIndex(), i);
    }
    // A slot past the end still yields a button, one that has no parent.
    EXPECT_EQ (f.group.getButton (3).getParentComponent(), nullptr);

    HVRadioButtons empty;
    EXPECT_FLOAT_EQ (empty.getMaxHeight(), 0.0f);
    EXPECT_FLOAT_EQ (empty.getTotalWidth(), 0.0f);
    // With no buttons there is nothing to select, so a pushed value leaves the selection at -1.
    empty.setValueAndRepaint (0.5f);
    EXPECT_EQ (empty.getSelectedButton(), -1);

    // Ten buttons at most; an eleventh is ignored.
    HVRadioButtons full;
    for (int i = 0; i < 11; ++i)
        full.addButton ("a", "b", "c", 10.0f, 5.0f, 2.0f, &TestImages::load);
    EXPECT_EQ (full.getNumButtons(), 10);
    EXPECT_FLOAT_EQ (full.getTotalWidth(), 100.0f);
}

TEST (TobrakRadioButtons, ButtonsPaintTheirStateIntoTheImageArea)
{
    RadioFixture f;
    auto& b = f.group.getButton (0);
    const auto paintButton = [&b] { return paintOnly (b, juce::Colours::black); };

    // Default image between the half margins (11 pixels above and below the 15 pixel image).
    auto canvas = paintButton();
    // The image fills rows 11 to 25 of the 37, so y 18 is inside it, 5 above it and 30 below it.
    EXPECT_TRUE (closeTo (canvas.getPixelAt (20, 18), juce::Colours::red, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (20, 5), juce::Colours::black, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (20, 30), juce::Colours::black, 0));

    b.mouseEnter (mouseEventAt (b, { 5.0f, 5.0f }));
    EXPECT_TRUE (closeTo (paintButton().getPixelAt (20, 18), juce::Colours::blue, 0));

    // Pressed while hovered: the hover image at half opacity. No release follows, so the exit
    // below shows that leaving brings back the default image even with the button held.
    b.mouseDown (mouseEventAt (b, { 5.0f, 5.0f }));
    EXPECT_TRUE (closeTo (paintButton().getPixelAt (20, 18), over (juce::Colours::black, juce::Colours::blue.withAlpha (0.5f)), 2));

    b.mouseExit (mouseEventAt (b, { 5.0f, 5.0f }));
    EXPECT_TRUE (closeTo (paintButton().getPixelAt (20, 18), juce::Colours::red, 0));

    // Button 0 painted its default image until now; it becomes the active one only when a value of
    // 0 is pushed.
    f.group.setValueAndRepaint (0.0f);
    EXPECT_TRUE (closeTo (paintButton().getPixelAt (20, 18), juce::Colours::green, 0));

    // A button whose images are missing draws nothing and still reports its click.
    RecordingCallback callback;
    HVRadioButtons bare;
    bare.setCallback (&callback);
    bare.setParameterIndex (1);
    bare.addButton ("none", "none", "none", 20.0f, 10.0f, 4.0f, &TestImages::load);
    // The second button makes the group's size two, so clicking it reports 1 / 2 = 0.5.
    bare.addButton ("none", "none", "none", 20.0f, 10.0f, 4.0f, &TestImages::load);
    EXPECT_TRUE (closeTo (paintOnly (bare.getButton (1), juce::Colours::black).getPixelAt (10, 7), juce::Colours::black, 0));
    pressAt (bare.getButton (1), { 2.0f, 2.0f });
    releaseAt (bare.getButton (1), { 2.0f, 2.0f });
    EXPECT_EQ (callback.reportedValues, std::vector<float> { 0.5f });
}

} // namespace
} // namespace tobrak::test
