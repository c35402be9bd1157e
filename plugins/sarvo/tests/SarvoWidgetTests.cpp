/*
 * Tests Sarvo's widgets without a window: controls are drawn into in-memory images whose single
 * pixels are compared, and synthetic mouse events drive them while a recording callback logs what
 * they report as text. Controls find their pictures by name, so the fixtures first swap in a test
 * lookup, then register plain coloured images, and only then set up the control. Expected
 * positions are worked out here from the geometry, so a change to a control's layout has to be
 * matched by the numbers in its test. The last wave and meter tests take their input from a real
 * processor instead.
 */
#include "WidgetTestSupport.h"

#include "ui/BitCrusherWave.h"
#include "ui/HVChangeView.h"
#include "ui/HVImageKnob.h"
#include "ui/HVSwitchImage.h"
#include "ui/Meters.h"
#include "SarvoTestSupport.h"
#include "ui/ThreeSwitch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace sarvo::test
{
namespace
{
using namespace harvelin::callback_widgets;
using namespace harvelin::callback_widgets::test;

constexpr double pi = 3.14159265358979323846;

/** Registers the kit's test table as the product lookup for one test. */
struct ScopedTestLookup
{
    // The old lookup is saved in the initialiser, before the body replaces it, so that the
    // destructor can put it back. Fixtures declare this object as their first member: it is then
    // built before the control and destroyed after it, and the control lives entirely under the
    // test table.
    ScopedTestLookup() : previous (getResourceLookup()) { setResourceLookup (&TestResources::lookup); }
    ~ScopedTestLookup() { setResourceLookup (previous); }
    ResourceLookup previous;
};

/** Adds an image drawn by `draw` at its natural size (width x height) under both densities, so
    its natural size is the same on any display. */
template <typename Draw>
void addImage (const std::string& baseName, int width, int height, Draw draw)
{
    // A base name such as "test_knob" yields "test_knob_png" at 40 x 40 pixels and
    // "test_knob2x_png" at 80 x 80.
    for (const int density : { 1, 2 })
    {
        juce::Image image (juce::Image::ARGB, width * density, height * density, true);
        {
            juce::Graphics g (image);
            // The scale lets `draw` work in natural-size coordinates for both densities; the
            // enclosing block ends the Graphics before the image is handed to the table.
            g.addTransform (juce::AffineTransform::scale (static_cast<float> (density)));
            draw (g);
        }
        TestResources::addImage (baseName + (density == 1 ? "_png" : "2x_png"), image);
    }
}

// A single flat colour stays the same however the control stretches it, which lets tests compare
// pixels with little or no tolerance.
void addSolid (const std::string& baseName, juce::Colour colour, int width = 8, int height = 8)
{
    addImage (baseName, width, height, [colour] (juce::Graphics& g) { g.fillAll (colour); });
}

// Builds the expected log in the recorder's format, a name, a space and the control's index: calls
// ({ "valueChanged" }, 5) gives "valueChanged 5".
std::vector<std::string> calls (std::initializer_list<const char*> names, int index)
{
    std::vector<std::string> result;
    for (const char* name : names)
        result.push_back (std::string (name) + " " + std::to_string (index));
    return result;
}

// Each call starts from a fresh black canvas, so nothing of an earlier knob position can remain
// and transparent areas read as black.
juce::Image paintKnob (HVImageKnob& knob)
{
    juce::Image image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    knob.paintWithDisplayScale (g, getDisplayScale());
    return image;
}

// ---------------------------------------------------------------------------------------------
// Image knob

struct SarvoKnobFixture
{
    ScopedTestLookup lookup;
    RecordingCallback callback;
    HVImageKnob knob;

    // Passing false gives setup a null background name, the case in which the knob must report
    // that it has no background. The picture itself is registered either way.
    explicit SarvoKnobFixture (bool withBackground = true)
    {
        // A 40 x 40 knob, transparent but for a red marker at the top centre (its middle 13
        // pixels above the image centre), and a 60 x 20 blue background.
        addImage ("test_knob", 40, 40, [] (juce::Graphics& g) {
            g.setColour (juce::Colours::red);
            g.fillRect (17, 0, 6, 14);
        });
        addSolid ("test_knob_bg", juce::Colours::blue, 60, 20);
        knob.setup (5, "test_knob", withBackground ? "test_knob_bg" : nullptr, &callback);
        knob.setBounds (0, 0, 93, 93);
    }
};

// Follows the red marker round the dial for the normal and the small knob, whose centres lie at
// different heights (36.5 and 30.5), then checks the edges of the background, which has a centre
// of its own.
TEST (SarvoImageKnob, TurnsTheKnobAboutItsCentreAboveTheBackground)
{
    SarvoKnobFixture f;
    EXPECT_TRUE (f.knob.hasBackgroundImage());

    struct Case
    {
        bool small;
        float value;
        double centreY;
    };
    const Case cases[] = { { false, 0.5f, 36.5 }, { false, 0.0f, 36.5 }, { false, 1.0f, 36.5 },
                           { true, 0.5f, 30.5 }, { true, 0.25f, 30.5 } };
    for (const auto& c : cases)
    {
        f.knob.setSmallKnob (c.small);
        f.knob.setValue (c.value, false);
        const auto canvas = paintKnob (f.knob);
        // Maps 0..1 to -135..+135 degrees, with 0 pointing straight up. Value 0 gives -135
        // degrees, so the marker's middle lies about 9.2 pixels left of the centre and as far
        // below it.
        const double a = c.value * pi * 1.5 - 3.0 * pi / 4.0;
        // Screen y grows downwards, hence the minus before the cosine. Pixel n covers n..n + 1
        // with its middle at n + 0.5, so half a pixel comes off before rounding: at value 0.5 on
        // the normal knob this reads pixel (46, 23).
        const auto marker = canvas.getPixelAt (juce::roundToInt (46.5 + 13.0 * std::sin (a) - 0.5),
                                               juce::roundToInt (c.centreY - 13.0 * std::cos (a) - 0.5));
        EXPECT_GT (marker.getRed(), 200) << c.small << " " << c.value;
        // The opposite side of the knob is empty.
        const auto opposite = canvas.getPixelAt (juce::roundToInt (46.5 - 13.0 * std::sin (a) - 0.5),
                                                 juce::roundToInt (c.centreY + 13.0 * std::cos (a) - 0.5));
        EXPECT_LT (opposite.getRed(), 30) << c.small << " " << c.value;
    }

    // The background at its natural size, centred on (46.5, 44): x 16.5..76.5, y 34..54.
    const auto canvas = paintKnob (f.knob);
    // Two points just inside opposite corners and two just outside the left and bottom edges pin
    // both size and place. They keep clear of the marker, which the last case left up and to the
    // left of the centre.
    EXPECT_TRUE (closeTo (canvas.getPixelAt (20, 50), juce::Colours::blue, 2));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (74, 36), juce::Colours::blue, 2));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (14, 44), juce::Colours::black, 2));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (46, 56), juce::Colours::black, 2));
}

TEST (SarvoImageKnob, HitTestIsTheKitKnobsCircle)
{
    SarvoKnobFixture f;
    paintKnob (f.knob);
    EXPECT_FLOAT_EQ (f.knob.getHitRadius(), 29.5f);
    EXPECT_EQ (f.knob.getHitCentre(), juce::Point<float> (46.5f, 35.5f));
    // Both points lie almost straight below the hit centre, so the distance is close to the
    // difference in y: 74.0 - 35.5 = 38.5. The accepted circle therefore ends between 38.5 and
    // 39.5, further out than the reported radius of 29.5.
    EXPECT_TRUE (f.knob.hitTest (46, 74));   // 38.5 away
    EXPECT_FALSE (f.knob.hitTest (46, 75));  // 39.5 away
    EXPECT_FALSE (f.knob.hitTest (0, 0));
}

TEST (SarvoImageKnob, LinkedKnobIgnoresPressAndDragButResetsAndDims)
{
    SarvoKnobFixture f;
    f.callback.defaults[5] = 0.2f;
    f.knob.setLinked (true, 0.7f);
    EXPECT_TRUE (f.knob.isLinked());
    EXPECT_FLOAT_EQ (f.knob.getValue(), 0.7f);

    // A full press, drag and release must leave no trace on a linked knob: no gesture is opened,
    // no value is reported and the linked value stays.
    pressAt (f.knob, { 46.0f, 40.0f });
    dragTo (f.knob, { 46.0f, 10.0f });
    releaseAt (f.knob, { 46.0f, 10.0f });
    EXPECT_TRUE (f.callback.calls.empty());
    EXPECT_FLOAT_EQ (f.knob.getValue(), 0.7f);

    // The double click still resets to the callback's default for index 5, here 0.2. It shows up
    // as one value change with no gesture calls around it.
    doubleClickAt (f.knob, { 46.0f, 40.0f });
    EXPECT_EQ (f.callback.calls, calls ({ "valueChanged" }, 5));
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 0.2f });

    // Setting the same flag again changes nothing, not even the value.
    f.knob.setLinked (true, 0.9f);
    EXPECT_FLOAT_EQ (f.knob.getValue(), 0.2f);

    // Dimmed to half opacity: the marker at 0.5 shows half red over black.
    f.knob.setLinked (false, 0.5f);
    f.knob.setLinked (true, 0.5f);
    const auto dimmed = paintKnob (f.knob).getPixelAt (46, 24);
    EXPECT_NEAR (dimmed.getRed(), 128, 8);
}

TEST (SarvoImageKnob, UnlinkedKnobDragsAndClosesItsGesture)
{
    SarvoKnobFixture f (false);
    EXPECT_FALSE (f.knob.hasBackgroundImage());
    f.knob.setValue (0.5f, false);
    // The drag goes up by 10 pixels on a knob 93 high, which raises the value by 10 * 0.45 / 93,
    // about 0.048, to roughly 0.548.
    pressAt (f.knob, { 46.0f, 40.0f });
    dragTo (f.knob, { 46.0f, 30.0f });
    // The kit's travel: 0.45 per pixel over the height.
    EXPECT_NEAR (f.knob.getValue(), 0.5 + 10.0 * 0.45 / 93.0, 1.0e-6);

    // Linked while held: the release still ends the gesture the press began.
    f.knob.setLinked (true, 0.1f);
    releaseAt (f.knob, { 46.0f, 30.0f });
    // There is one valueChanged, from the drag; linking the knob to 0.1 in mid-gesture reports
    // nothing. Without the closing endGesture the gesture begun by the press would stay open.
    EXPECT_EQ (f.callback.calls, calls ({ "beginGesture", "mousePressed", "valueChanged", "mouseReleased", "endGesture" }, 5));
}

// ---------------------------------------------------------------------------------------------
// Two-image switch

struct SwitchFixture
{
    ScopedTestLookup lookup;
    RecordingCallback callback;
    HVSwitchImage control;

    SwitchFixture()
    {
        addSolid ("test_on", juce::Colours::green);
        addSolid ("test_off", juce::Colours::red);
        control.setup ("test_on", "test_off", 3, &callback);
        control.setBounds (0, 0, 44, 44);
    }
};

TEST (SarvoSwitchImage, ClickInsideTogglesAndReportsWithinTheGesture)
{
    struct Case
    {
        float before, after;
    };
    // A value counts as on only above one half: 0.5 still switches to 1, while 0.51 switches to 0.
    // The result is 0 or 1 even when the starting value lay between them.
    for (const auto& c : { Case { 0.0f, 1.0f }, Case { 0.5f, 1.0f }, Case { 0.51f, 0.0f }, Case { 1.0f, 0.0f } })
    {
        SwitchFixture f;
        f.control.setValue (c.before, false);
        pressAt (f.control, { 10.0f, 10.0f });
        // The release is far from the press but still inside the 44 x 44 control. The top edge at
        // y = 0 belongs to it, and x = 43.5 is just short of the right edge.
        releaseAt (f.control, { 43.5f, 0.0f });
        EXPECT_EQ (f.callback.calls, calls ({ "beginGesture", "valueChanged", "endGesture" }, 3)) << c.before;
        EXPECT_EQ (f.callback.reportedValues, std::vector<float> { c.after });
        EXPECT_FLOAT_EQ (f.control.getValue(), c.after);
    }
}

TEST (SarvoSwitchImage, ReleaseOutsideEndsTheGestureWithoutToggling)
{
    // The right and bottom edges do not belong to the control: 44 is already outside, as is -1 on
    // the left. The gesture must close all the same, since the press opened it.
    for (const juce::Point<float> outside : { juce::Point<float> (44.0f, 10.0f), { -1.0f, 10.0f }, { 10.0f, 44.0f } })
    {
        SwitchFixture f;
        pressAt (f.control, { 10.0f, 10.0f });
        releaseAt (f.control, outside);
        EXPECT_EQ (f.callback.calls, calls ({ "beginGesture", "endGesture" }, 3));
        EXPECT_FLOAT_EQ (f.control.getValue(), 0.0f);
    }

    SwitchFixture f;
    // Hovering is reported by index but opens no gesture and leaves the value alone.
    f.control.mouseEnter (mouseEventAt (f.control, { 1.0f, 1.0f }));
    f.control.mouseExit (mouseEventAt (f.control, { 1.0f, 1.0f }));
    EXPECT_EQ (f.callback.calls, (std::vector<std::string> { "mouseEntered 3", "mouseExited 3" }));

    // Disabled: no gesture, no toggle.
    f.callback.clear();
    f.control.setEnabled (false);
    pressAt (f.control, { 10.0f, 10.0f });
    releaseAt (f.control, { 10.0f, 10.0f });
    EXPECT_TRUE (f.callback.calls.empty());
}

TEST (SarvoSwitchImage, PaintsTheOnImageAboveHalf)
{
    SwitchFixture f;
    // Painting has the same threshold as clicking: exactly 0.5 still shows the off image.
    for (const auto& [value, colour] : { std::pair { 0.0f, juce::Colours::red }, std::pair { 0.5f, juce::Colours::red },
                                         std::pair { 0.51f, juce::Colours::green }, std::pair { 1.0f, juce::Colours::green } })
    {
        f.control.setValue (value, false);
        const auto canvas = paintOnly (f.control);
        EXPECT_TRUE (closeTo (canvas.getPixelAt (22, 22), colour, 0)) << value;
        // The pictures are 8 x 8, so a pixel this close to the corner has the colour only if the
        // image is stretched over the whole control. Near the edge the comparison allows a small
        // deviation.
        EXPECT_TRUE (closeTo (canvas.getPixelAt (2, 41), colour, 2)) << value;
    }
}

// ---------------------------------------------------------------------------------------------
// Image three-way switch

struct ThreeSwitchFixture
{
    ScopedTestLookup lookup;
    RecordingCallback callback;
    ThreeSwitch control;

    ThreeSwitchFixture()
    {
        // Only the label's name is passed to setup; the six button pictures must be registered
        // under the names the control looks up by itself.
        for (const char* name : { "filter_btn1_on", "filter_btn2_on", "filter_btn3_on" })
            addSolid (name, juce::Colours::green);
        for (const char* name : { "filter_btn1_off", "filter_btn2_off", "filter_btn3_off" })
            addSolid (name, juce::Colours::red);
        addSolid ("test_filter_label", juce::Colours::blue);
        control.setup ("test_filter_label", 8, &callback);
        control.setBounds (0, 0, 140, 54);
    }

    // The default y of 15 is the middle of the 30 pixel high buttons, so most tests need to give
    // only x.
    void clickAt (float x, float y = 15.0f)
    {
        pressAt (control, { x, y });
        releaseAt (control, { x, y });
    }
};

TEST (SarvoThreeSwitch, PositionFollowsTheValueWithBoundsCompared32And64Bit)
{
    struct Case
    {
        float value;
        int position;
    };
    const Case cases[] = { { 0.0f, 0 }, { 0.3299f, 0 }, { 0.33f, 1 }, { 0.5f, 1 }, { 0.65f, 1 },
                           { 0.66f, 2 }, // the float nearest 0.66 lies above 0.66
                           { 1.0f, 2 } };
    ThreeSwitchFixture f;
    // States what the 0.66 case rests on. Widened to 64 bits, 0.66f is slightly greater than 0.66
    // and passes a strict comparison; compared with 0.66f in 32 bits it would be equal and fail.
    ASSERT_GT (static_cast<double> (0.66f), 0.66);
    for (const auto& c : cases)
    {
        f.control.setValue (c.value, false);
        EXPECT_EQ (f.control.getPosition(), c.position) << c.value;
    }
}

TEST (SarvoThreeSwitch, ClicksReportHalfStepsForTheButtons)
{
    ThreeSwitchFixture f;
    // The middle button is centred in the width of 140: (140 - 30) / 2 = 55. In the clicks below,
    // x = 5 is on the first button, 40 in a gap, 60 on the second and 115 on the third.
    EXPECT_EQ (f.control.getHitRectangle (1), juce::Rectangle<float> (55.0f, 0.0f, 30.0f, 30.0f));

    f.clickAt (115.0f);
    // The buttons stand for 0, 0.5 and 1, so the third reports 1.0 and the second 0.5, each value
    // inside its own gesture.
    EXPECT_EQ (f.callback.calls, calls ({ "beginGesture", "valueChanged", "endGesture" }, 8));
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 1.0f });
    EXPECT_EQ (f.control.getPosition(), 2);

    f.callback.clear();
    f.clickAt (60.0f);
    EXPECT_EQ (f.callback.reportedValues, std::vector<float> { 0.5f });

    // The current button, the gaps between buttons, and a release on another button: nothing.
    f.callback.clear();
    f.clickAt (60.0f);
    f.clickAt (40.0f);
    pressAt (f.control, { 5.0f, 5.0f });
    releaseAt (f.control, { 115.0f, 5.0f });
    EXPECT_TRUE (f.callback.reportedValues.empty());
    // The pressed button must be forgotten even when the release chose nothing, or it would go on
    // being drawn as pressed.
    EXPECT_EQ (f.control.getPressedSegment(), -1);
}

TEST (SarvoThreeSwitch, PaintsButtonsPressedButtonAndLabel)
{
    ThreeSwitchFixture f;
    f.control.setValue (0.5f, false);
    // The button is held down while painting, so one picture shows all three states: the first
    // pressed, the second current, the third off.
    pressAt (f.control, { 5.0f, 5.0f });
    const auto canvas = paintOnly (f.control, juce::Colours::black);
    // The pressed button shows its on image at half opacity straight over the background. Had the
    // red off image been drawn beneath it, the blend would not match.
    EXPECT_TRUE (closeTo (canvas.getPixelAt (15, 15), over (juce::Colours::black, juce::Colours::green.withAlpha (0.5f)), 2));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (70, 15), juce::Colours::green, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (125, 15), juce::Colours::red, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (40, 15), juce::Colours::black, 0));
    // Label: x 24..116, y 38..51.
    EXPECT_TRUE (closeTo (canvas.getPixelAt (70, 44), juce::Colours::blue, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (20, 44), juce::Colours::black, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (70, 53), juce::Colours::black, 0));
}

// ---------------------------------------------------------------------------------------------
// Read-out

TEST (SarvoChangeView, DrawsDarkAndLeavesItsAlphaAloneWhenAFadeStepChangesNothing)
{
    HVChangeView view;
    view.setBounds (0, 0, 60, 20);
    EXPECT_FALSE (view.isOpaque());
    // The red canvas would show through a translucent panel; the middle must have the pure panel
    // colour. The leftmost pixel belongs to a border of white at 75 % over the panel.
    const auto canvas = paintOnly (view, juce::Colours::red);
    const auto panel = juce::Colour::fromFloatRGBA (0.15f, 0.15f, 0.17f, 1.0f);
    EXPECT_TRUE (closeTo (canvas.getPixelAt (30, 10), panel, 1));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (0, 10), over (panel, juce::Colours::white.withAlpha (0.75f)), 2));

    // An alpha set by hand differs from the view's own fade alpha, which reveals whether fadeStep
    // wrote to the component. It may do so only when the step moves the fade alpha. The tolerance
    // of 0.01 is there because a component keeps its alpha in 8 bits.
    view.setAlpha (0.3f);
    view.fadeStep(); // inactive at fade alpha 0: untouched
    EXPECT_NEAR (view.getAlpha(), 0.3f, 1.0e-2);

    view.isActive = true;
    // Thirteen steps take the fade alpha from 0 to exactly 1, where it has to stop rather than
    // overshoot.
    for (int i = 0; i < 13; ++i)
        view.fadeStep();
    EXPECT_FLOAT_EQ (view.getFadeAlpha(), 1.0f);
    EXPECT_NEAR (view.getAlpha(), 1.0f, 1.0e-2);
    view.setAlpha (0.6f);
    view.fadeStep(); // active at 1: untouched
    EXPECT_NEAR (view.getAlpha(), 0.6f, 1.0e-2);

    view.isActive = false;
    // This step does move the fade alpha, by 0.08 from 1 to 0.92, so it also replaces the 0.6 set
    // by hand.
    view.fadeStep();
    EXPECT_NEAR (view.getFadeAlpha(), 0.92f, 1.0e-6);
    EXPECT_NEAR (view.getAlpha(), 0.92f, 1.0e-2);
}

// ---------------------------------------------------------------------------------------------
// Wave view

double expectedSteps (double depth)
{
    const double levels = std::pow (depth * depth * 0.55 + 0.45, 18.0) * std::pow (2.0, 23.0) + 1.5;
    return (levels + 1.696974) / 2.0;
}

TEST (SarvoBitCrusherWave, QuantisesTheShapedSineToAboutHalfTheCrushersLevels)
{
    EXPECT_NEAR (BitCrusherWave::stepsForDepth (0.0), expectedSteps (0.0), 1.0e-9);
    EXPECT_NEAR (BitCrusherWave::stepsForDepth (0.0), 4.0, 0.05);
    EXPECT_NEAR (BitCrusherWave::stepsForDepth (1.0), (std::pow (2.0, 23.0) + 1.5 + 1.696974) / 2.0, 1.0e-6);

    struct Case
    {
        float saturation, depth;
    };
    // The cases are a plain sine in coarse steps, the most flattened shape in coarse steps, and a
    // middle shape at depth 0.8 with about 79,000 steps, far finer than a pixel.
    for (const auto& c : { Case { 0.0f, 0.0f }, Case { 1.0f, 0.0f }, Case { 0.5f, 0.8f } })
    {
        BitCrusherWave view; // no images registered: the wave alone
        view.setBounds (0, 0, 198, 120);
        view.setParameters (c.saturation, c.depth);
        const auto canvas = paintOnly (view, juce::Colours::black);

        // With this size the wave is 158 pixels wide and starts at x = 20. K is 50, so the peaks
        // reach 0.9 * 50 = 45 pixels above and below the middle line at y = 60.
        const double W = 198.0, H = 120.0, span = W - 40.0, K = H / 2.0 - 10.0;
        const double e = 1.0 - c.saturation * 0.6, q = expectedSteps (c.depth);
        std::set<int> levels;
        // Each vertex of the wave lies on its 2 pixel line: some pixel next to it is lit.
        const auto litNear = [&canvas] (int x, int y) {
            int red = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    red = std::max (red, static_cast<int> (canvas.getPixelAt (x + dx, y + dy).getRed()));
            return red;
        };
        for (int i = 3; i < static_cast<int> (span); i += 3)
        {
            const double u = std::sin (i / span * 3.0 * pi + pi);
            const double s = u < 0.0 ? -std::pow (-u, e) : (u > 0.0 ? std::pow (u, e) : 0.0);
            // The order of rounding must match paint: first up to a whole step, then the pixel
            // position cut to an integer. Rounding only at the end would lose the steps.
            const int y = static_cast<int> (std::trunc (std::ceil (s * q) / q * 0.9 * K + H / 2.0));
            levels.insert (y);
            EXPECT_GT (litNear (i + 20, y), 120) << c.depth << " i " << i << " y " << y;
        }
        if (c.depth == 0.0f)
        {
            EXPECT_LE (levels.size(), 9u); // about four steps each way and the centre
        }
        // Nothing is drawn left of the wave.
        EXPECT_TRUE (closeTo (canvas.getPixelAt (5, 30), juce::Colours::black, 0));
    }
}

TEST (SarvoBitCrusherWave, ShowsItsImagesAndBreaksFromTheThirdClick)
{
    ScopedTestLookup lookup;
    addSolid ("monitor", juce::Colours::darkgreen);
    addSolid ("harvel", juce::Colours::white);
    addSolid ("broken_glass", juce::Colours::grey);

    // The view loads its images in its constructor, so it has to be created after the three
    // pictures have been registered.
    BitCrusherWave view;
    view.setBounds (0, 0, 198, 120);
    auto canvas = paintOnly (view, juce::Colours::black);
    EXPECT_TRUE (closeTo (canvas.getPixelAt (5, 5), juce::Colours::darkgreen, 0));
    EXPECT_TRUE (closeTo (canvas.getPixelAt (170, 112), juce::Colours::white, 0)); // logo 150..195 x 106..118

    const auto click = [&view] { view.mouseUp (mouseEventAt (view, { 10.0f, 10.0f })); };
    click();
    EXPECT_EQ (view.getClickCount(), 1);
    EXPECT_TRUE (closeTo (paintOnly (view).getPixelAt (5, 5), juce::Colours::darkgreen, 0));
    // The second click already brings the count to 2, and any paint from then on draws the glass.
    // The test paints by itself, so it sees the glass without the repaint that mouseUp requests
    // from the third click on.
    click();
    EXPECT_EQ (view.getClickCount(), 2);
    EXPECT_TRUE (closeTo (paintOnly (view).getPixelAt (5, 5), juce::Colours::grey, 0));
    click();
    click();
    EXPECT_EQ (view.getClickCount(), 2);
    EXPECT_TRUE (closeTo (paintOnly (view).getPixelAt (5, 5), juce::Colours::grey, 0));
}

TEST (SarvoBitCrusherWave, TakesTheProcessorsLinkedValues)
{
    TemporaryFolder folder;
    ProcessorFixture fixture (folder.folder);
    fixture.prepare (48000.0, 64);
    auto values = transparentValues();
    // The two values differ from each other and from the defaults, so a mix-up of saturation and
    // depth would be noticed.
    values[bitDepthIndex] = 0.3f;
    values[saturationIndex] = 0.6f;
    fixture.load (values);

    BitCrusherWave view;
    view.setParameters (fixture.processor->getLinkedValue (saturationIndex), fixture.processor->getLinkedValue (bitDepthIndex));
    EXPECT_FLOAT_EQ (view.getSaturation(), fixture.processor->getLinkedValue (saturationIndex));
    EXPECT_FLOAT_EQ (view.getDepth(), fixture.processor->getLinkedValue (bitDepthIndex));
}

// ---------------------------------------------------------------------------------------------
// Meters

TEST (SarvoMeters, LightsTheSegmentsTheLevelReachesInTheirColours)
{
    EXPECT_EQ (Meters::litSegments (-4.0f), 6);
    EXPECT_EQ (Meters::litSegments (-100.0f), 0);
    EXPECT_EQ (Meters::litSegments (-70.0f), 1);
    EXPECT_EQ (Meters::litSegments (6.0f), 10);

    Meters meters;
    meters.setBounds (0, 0, 184, 22);
    meters.setLevels (-4.0f, -31.0f);
    const auto canvas = paintOnly (meters, juce::Colours::black);
    // The ten segments share the width left by a margin of 10, which is 17.4 pixels each. Sampling
    // 6 pixels into a segment keeps clear of its edges; y = 5 lies in the left channel's row and y
    // = 16 in the right one's.
    const double f = (184.0 - 10.0) / 10.0;
    const juce::Colour a (212, 170, 64), b (205, 121, 48);
    for (int i = 0; i < 10; ++i)
    {
        const int x = static_cast<int> (10.0 + i * f + 6.0);
        const auto left = canvas.getPixelAt (x, 5);
        const auto right = canvas.getPixelAt (x, 16);
        // At -4 dB six segments are lit, the sixth in the second colour; at -31 dB only the first
        // two are.
        if (i <= 5)
            EXPECT_TRUE (closeTo (left, i <= 4 ? a : b, 0)) << i;
        else
            EXPECT_TRUE (closeTo (left, juce::Colours::black, 0)) << i;
        EXPECT_TRUE (closeTo (right, i <= 1 ? a : juce::Colours::black, 0)) << i;
    }
    EXPECT_EQ (Meters::segmentColour (9), juce::Colour (180, 66, 42));
}

TEST (SarvoMeters, LevelsFallByAtMostThreeDecibelsPerUpdate)
{
    Meters meters;
    EXPECT_FLOAT_EQ (meters.getLeftLevel(), -100.0f);
    // A rise is taken over at once; only the fall is limited. After five updates the left level is
    // -4 - 15 = -19 and the right one -15.
    meters.setLevels (-4.0f, 0.0f);
    for (int tick = 1; tick <= 5; ++tick)
    {
        meters.setLevels (-100.0f, -100.0f);
        EXPECT_FLOAT_EQ (meters.getLeftLevel(), -4.0f - 3.0f * tick);
        EXPECT_FLOAT_EQ (meters.getRightLevel(), -3.0f * tick);
    }
    // A NaN level does not stick: the left meter simply falls by another step, from -19 to -22,
    // while the right one jumps up to 2.
    meters.setLevels (std::nanf (""), 2.0f);
    EXPECT_FLOAT_EQ (meters.getLeftLevel(), -22.0f);
    EXPECT_FLOAT_EQ (meters.getRightLevel(), 2.0f);
}

TEST (SarvoMeters, ShowTheProcessorsOutputPeaks)
{
    TemporaryFolder folder;
    for (const int numChannels : { 2, 1 })
    {
        ProcessorFixture fixture (folder.folder);
        fixture.prepare (48000.0, 256, numChannels);
        fixture.load (transparentValues());

        // A 0.5 peak sine on the left (-6.02 dB), a 0.05 one on the right (-26.02 dB).
        Channels input ((size_t) numChannels, std::vector<float> (4096));
        // At 441 Hz a period is about 109 samples, so each block of 256 holds more than two
        // periods and its peak comes close to the sine's full height.
        for (int n = 0; n < 4096; ++n)
        {
            input[0][(size_t) n] = 0.5f * static_cast<float> (std::sin (2.0 * pi * 441.0 * n / 48000.0));
            if (numChannels == 2)
                input[1][(size_t) n] = 0.1f * input[0][(size_t) n];
        }
        fixture.process (input, 256);

        std::array<float, 2> levels {};
        int channels = 0;
        fixture.processor->readMeters (levels, channels);
        Meters meters;
        // With a single channel the second level carries no signal, so the first one feeds both
        // rows.
        meters.setLevels (levels[0], channels < 2 ? levels[0] : levels[1]);
        EXPECT_NEAR (meters.getLeftLevel(), 20.0 * std::log10 (0.5), 0.3);
        EXPECT_EQ (Meters::litSegments (meters.getLeftLevel()), 5); // up to -8 dB
        if (numChannels == 2)
        {
            EXPECT_NEAR (meters.getRightLevel(), 20.0 * std::log10 (0.05), 0.3);
            EXPECT_EQ (Meters::litSegments (meters.getRightLevel()), 3); // up to -30 dB
        }
        else
            EXPECT_FLOAT_EQ (meters.getRightLevel(), meters.getLeftLevel());
    }
}

} // namespace
} // namespace sarvo::test
