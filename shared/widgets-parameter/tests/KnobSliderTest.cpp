// The knob and the slider: drags, wheel, double-click to default, disabled controls, gestures
// as the delegate sees them, and what they paint with and without their images.
#include "WidgetTestSupport.h"

#include <HVBackground.h>
#include <HVImageKnob.h>
#include <HVSlider.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace harvelin::parameter_widgets;
using namespace harvelin::parameter_widgets::test;

namespace
{
constexpr double pi = 3.14159265358979323846;
// The full call log of one gesture that changes the value once. Tests compare it for equality, so
// an extra, missing or reordered delegate call fails them. The 7 is the index that boundControl
// assigns.
const std::vector<std::string> gesture { "beginGesture 7", "valueChanged 7", "endGesture 7" };

// Builds a control that is ready for mouse events: index, delegate and bounds are set, and the
// value is left at the control's own default. The control is given the delegate's address, so
// callers declare the delegate first and it is destroyed after the control.
template <typename Control>
std::unique_ptr<Control> boundControl (RecordingDelegate& delegate, int width = 100, int height = 100)
{
    auto control = std::make_unique<Control>();
    control->setParameterIndex (7);
    control->setDelegate (&delegate);
    control->setBounds (0, 0, width, height);
    return control;
}

/** A transparent square image with an opaque red block at its top centre. */
juce::Image markerImage (int size)
{
    // The last argument clears the image to transparent, so whatever lies beneath shows everywhere
    // except at the marker.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    // For size 40 the block covers x 17 to 23 and y 0 to 8. Its centre is therefore (20, 4), the
    // point that the rotation test follows.
    g.fillRect (size / 2 - 3, 0, 6, 8);
    return image;
}

/** Where a point of a square knob image lands after drawRotatedImage over a size x size area:
    rotated by angle about the image centre, scaled by area / image size. */
juce::Point<double> rotatedPoint (double px, double py, double imageSize, double areaSize, double angle)
{
    // With y growing downwards, a positive angle turns clockwise. Example: (20, 4) in a 40-pixel
    // image, turned by 3 pi / 4 and drawn over 80 pixels, starts 16 above the centre, moves to
    // about (31.3, 31.3) and scales to about (62.6, 62.6).
    const auto c = imageSize / 2.0;
    const auto x = c + (px - c) * std::cos (angle) - (py - c) * std::sin (angle);
    const auto y = c + (px - c) * std::sin (angle) + (py - c) * std::cos (angle);
    const auto scale = areaSize / imageSize;
    return { x * scale, y * scale };
}
} // namespace

TEST (HVImageKnob, DragMovesByPixelsTimesSensitivityOverHeightOfAtLeastSixty)
{
    struct Case
    {
        int height, pixelsDown;
        bool withAlt;
    };

    // Starting from 0.5, these should end at 0.455, 0.4955, 0.425, 0.545 and 0.49775. The third
    // has a height of 40 but is divided by 60: 0.5 - 10 * 0.45 / 60. The negative distance is an
    // upward drag and raises the value.
    const Case cases[] = { { 100, 10, false }, { 100, 10, true }, { 40, 10, false }, { 200, -20, false }, { 60, 3, true } };

    for (const auto& c : cases)
    {
        RecordingDelegate delegate;
        auto knob = boundControl<HVImageKnob> (delegate, 50, c.height);
        // Passing false keeps this starting value out of the delegate's log; a report here would
        // break the exact comparison with gesture below.
        knob->setValue (0.5f, false);

        pressAt (*knob, { 25.0f, 20.0f });
        dragTo (*knob, { 25.0f, 20.0f + static_cast<float> (c.pixelsDown) }, c.withAlt ? alt : juce::ModifierKeys());
        releaseAt (*knob, { 25.0f, 20.0f + static_cast<float> (c.pixelsDown) });

        // std::max yields an int, but the product before it is already a double, so the division
        // does not truncate.
        const double expected = 0.5 - c.pixelsDown * 0.45 * (c.withAlt ? 0.1 : 1.0) / std::max (60, c.height);
        EXPECT_NEAR (knob->getValue(), expected, 1e-6) << c.height << " " << c.pixelsDown;
        EXPECT_EQ (delegate.calls, gesture);
        ASSERT_EQ (delegate.reportedValues.size(), 1u);
        // Compared exactly, without a tolerance: the delegate must receive the very float that the
        // control stores.
        EXPECT_EQ (delegate.reportedValues[0], knob->getValue());
        EXPECT_EQ (delegate.sources[1], knob.get());
    }
}

TEST (HVImageKnob, DragStepsFromTheLastPositionAndHoldsTheEnds)
{
    RecordingDelegate delegate;
    auto knob = boundControl<HVImageKnob> (delegate);
    knob->setValue (0.5f, false);

    pressAt (*knob, { 50.0f, 50.0f });
    dragTo (*knob, { 50.0f, 40.0f });
    // Each drag adds only the 10 pixels since the previous one, giving 0.5 + 0.045 + 0.045 = 0.59.
    // Measuring every drag from the press point would count the first 10 pixels twice and give
    // 0.635.
    dragTo (*knob, { 50.0f, 30.0f });
    EXPECT_NEAR (knob->getValue(), 0.5 + 2 * 10 * 0.45 / 100, 1e-6);

    // 530 pixels up would add 2.385 and the following 2500 down would take off 11.25. The value
    // has to stop exactly at 1 and at 0, and the delegate must be given the limited value as well.
    dragTo (*knob, { 50.0f, -500.0f });
    EXPECT_EQ (knob->getValue(), 1.0f);
    dragTo (*knob, { 50.0f, 2000.0f });
    EXPECT_EQ (knob->getValue(), 0.0f);
    EXPECT_EQ (delegate.reportedValues.back(), 0.0f);
}

TEST (HVSlider, DragMovesByPixelsOverLengthOfAtLeastSixty)
{
    struct Case
    {
        bool horizontal;
        int width, height, dx, dy;
        bool withAlt;
        double expectedDelta;
    };

    // Unlike the knob, the slider has no sensitivity factor: 10 pixels over a length of 100 move
    // it by 0.1, not 0.045. The length is the height when vertical and the width when horizontal,
    // and counts as 60 when shorter, so 12 pixels on a 40-pixel width give 0.2.
    const Case cases[] = {
        { false, 30, 100, 0, -10, false, 10.0 / 100 },       // up raises a vertical slider
        { false, 30, 100, 40, 10, false, -10.0 / 100 },      // sideways moves are ignored
        { false, 30, 100, 0, -10, true, 0.1 * 10.0 / 100 },
        { false, 30, 30, 0, -6, false, 6.0 / 60 },
        { true, 200, 20, 20, 0, false, 20.0 / 200 },         // right raises a horizontal slider
        { true, 200, 20, -20, 30, true, -0.1 * 20.0 / 200 },
        { true, 40, 20, 12, 0, false, 12.0 / 60 },
    };

    for (const auto& c : cases)
    {
        RecordingDelegate delegate;
        auto slider = boundControl<HVSlider> (delegate, c.width, c.height);
        slider->setHorizontal (c.horizontal);
        EXPECT_EQ (slider->getValue(), 0.5f); // a new slider sits in the middle

        pressAt (*slider, { 10.0f, 10.0f });
        dragTo (*slider, { 10.0f + static_cast<float> (c.dx), 10.0f + static_cast<float> (c.dy) },
                c.withAlt ? alt : juce::ModifierKeys());
        // The release is back at the press point on purpose. If the mouse-up also moved the value,
        // the slider would return to 0.5 and the next check would fail.
        releaseAt (*slider, { 10.0f, 10.0f });

        EXPECT_NEAR (slider->getValue(), 0.5 + c.expectedDelta, 1e-6) << c.horizontal << " " << c.dx << " " << c.dy;
        EXPECT_EQ (delegate.calls, gesture);
    }
}

TEST (HVSlider, SetupTakesCapSizeWholeTrackThicknessAndOnlyAValidTrack)
{
    RecordingDelegate delegate;
    HVSlider slider;
    // Set before setup so that the isHorizontal check below shows setup putting the slider back to
    // vertical.
    slider.setHorizontal (true);
    // The cap image is 60 by 40 but the size passed is 30 by 20, so the getters show that the size
    // comes from the arguments. A thickness of 6.7 must be cut to 6; rounding would give 7.
    slider.setup (3, &delegate, solidImage (juce::Colours::red, 60, 40), 30, 20, 99,
                  solidImage (juce::Colours::blue, 8, 100), 6.7f);

    EXPECT_EQ (slider.getParameterIndex(), 3);
    EXPECT_EQ (slider.getDelegate(), &delegate);
    EXPECT_FALSE (slider.isHorizontal());
    EXPECT_EQ (slider.getCapWidth(), 30.0f);
    EXPECT_EQ (slider.getCapHeight(), 20.0f);
    EXPECT_TRUE (slider.hasTrack());
    EXPECT_EQ (slider.getTrackThickness(), 6.0f);

    HVSlider withoutTrack;
    // An empty track image means no track, and the thickness passed with it is dropped: 5 goes in
    // and 0 comes out.
    withoutTrack.setup (4, &delegate, {}, 10, 10, 0, {}, 5.0f);
    EXPECT_FALSE (withoutTrack.hasTrack());
    EXPECT_EQ (withoutTrack.getTrackThickness(), 0.0f);
}

TEST (HVSlider, EnterAndExitWithoutDelegateDoNothing)
{
    HVSlider slider;
    slider.setBounds (0, 0, 20, 100);
    enter (slider);
    leave (slider);
    // The wheel needs no delegate to move the value: one unit adds 0.2 to the initial 0.5.
    wheel (slider, 1.0f);
    EXPECT_NEAR (slider.getValue(), 0.5 + 0.2, 1e-6);

    RecordingDelegate delegate;
    slider.setParameterIndex (7);
    slider.setDelegate (&delegate);
    // The delegate is attached only now, so its log holds just this hover pair and nothing from
    // the calls made above without one.
    enter (slider);
    leave (slider);
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "mouseEntered 7", "mouseExited 7" }));
}

// Behaviour the knob and the slider share.
template <typename Control>
class KnobAndSlider : public ::testing::Test
{
};

using Controls = ::testing::Types<HVImageKnob, HVSlider>;
// Each TYPED_TEST below runs once per listed type, with TypeParam naming the control. A type added
// to the list needs a default constructor, because the tests and boundControl create it without
// arguments.
TYPED_TEST_SUITE (KnobAndSlider, Controls);

TYPED_TEST (KnobAndSlider, WheelMovesByAFifthPerUnitAFiftiethWithAltWithoutGesture)
{
    struct Case
    {
        float start, deltaY;
        bool withAlt;
        double expected;
    };

    // The last two cases overshoot and must stop at the ends: 0.9 + 0.2 gives 1.0 and 0.1 - 0.2
    // gives 0.0. With alt, a tenth of a unit moves the value by only 0.002.
    const Case cases[] = {
        { 0.5f, 0.1f, false, 0.5 + 0.1 * 0.2 },
        { 0.5f, -0.25f, false, 0.5 - 0.25 * 0.2 },
        { 0.5f, 0.1f, true, 0.5 + 0.1 * 0.02 },
        { 0.9f, 1.0f, false, 1.0 },
        { 0.1f, -1.0f, false, 0.0 },
    };

    for (const auto& c : cases)
    {
        RecordingDelegate delegate;
        auto control = boundControl<TypeParam> (delegate);
        control->setValue (c.start, false);
        wheel (*control, c.deltaY, c.withAlt ? alt : juce::ModifierKeys());

        EXPECT_NEAR (control->getValue(), c.expected, 1e-6) << c.start << " " << c.deltaY;
        // One wheel step is a single report with no begin or end around it, unlike a drag or a
        // double-click.
        EXPECT_EQ (delegate.calls, (std::vector<std::string> { "valueChanged 7" }));
        EXPECT_EQ (delegate.reportedValues[0], control->getValue());
    }
}

TYPED_TEST (KnobAndSlider, DoubleClickSetsTheDefaultInsideOneGesture)
{
    RecordingDelegate delegate;
    delegate.defaults[7] = 0.25f;
    auto control = boundControl<TypeParam> (delegate);
    control->setValue (0.9f, false);

    doubleClickAt (*control, { 10.0f, 10.0f });
    EXPECT_EQ (control->getValue(), 0.25f);
    EXPECT_EQ (delegate.calls, gesture);
    EXPECT_EQ (delegate.reportedValues, (std::vector<float> { 0.25f }));

    // A default the delegate cannot give (not a number, out of range) is never shown.
    delegate.defaults[7] = std::numeric_limits<float>::quiet_NaN();
    // The value is still 0.25 from the first double-click, so this shows that a NaN default leaves
    // the control where it was.
    doubleClickAt (*control, { 10.0f, 10.0f });
    EXPECT_EQ (control->getValue(), 0.25f);
    // An infinite or NaN default and one that is merely too large differ: 3.0 is limited to the
    // top of the range, so the control does move, to 1.0.
    delegate.defaults[7] = 3.0f;
    doubleClickAt (*control, { 10.0f, 10.0f });
    EXPECT_EQ (control->getValue(), 1.0f);
}

TYPED_TEST (KnobAndSlider, DoubleClickWithoutDelegateChangesNothing)
{
    TypeParam control;
    control.setBounds (0, 0, 50, 50);
    control.setValue (0.8f, false);
    doubleClickAt (control, { 10.0f, 10.0f });
    EXPECT_EQ (control.getValue(), 0.8f);
}

TYPED_TEST (KnobAndSlider, DisabledControlIgnoresMouseAndWheelButStillReportsHover)
{
    RecordingDelegate delegate;
    // The default is far from the 0.6 set below, so a double-click that got through would show in
    // the value.
    delegate.defaults[7] = 0.0f;
    juce::Component parent;
    parent.setBounds (0, 0, 200, 200);
    auto control = boundControl<TypeParam> (delegate);
    parent.addAndMakeVisible (*control);
    control->setValue (0.6f, false);
    // JUCE treats a component as disabled when any of its parents is, so the control's own flag
    // stays on here.
    parent.setEnabled (false); // the parent's state counts

    pressAt (*control, { 50.0f, 50.0f });
    dragTo (*control, { 50.0f, 0.0f });
    releaseAt (*control, { 50.0f, 0.0f });
    doubleClickAt (*control, { 50.0f, 0.0f });
    wheel (*control, 1.0f);
    EXPECT_EQ (control->getValue(), 0.6f);

    enter (*control);
    leave (*control);
    // The exact log also proves that none of the ignored events opened a gesture or reported a
    // value.
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "mouseEntered 7", "mouseExited 7" }));
}

TYPED_TEST (KnobAndSlider, GestureOpenedBeforeDisablingIsClosedByTheMouseUp)
{
    RecordingDelegate delegate;
    auto control = boundControl<TypeParam> (delegate);
    control->setValue (0.5f, false);

    pressAt (*control, { 50.0f, 50.0f });
    // Disabling in the middle of a gesture blocks the drag, yet the mouse-up must still send
    // endGesture. Otherwise the delegate would hold a begin that has no matching end.
    control->setEnabled (false);
    dragTo (*control, { 50.0f, 0.0f });
    releaseAt (*control, { 50.0f, 0.0f });
    EXPECT_EQ (control->getValue(), 0.5f);
    EXPECT_EQ (delegate.calls, (std::vector<std::string> { "beginGesture 7", "endGesture 7" }));

    // A mouse-up without its mouse-down closes nothing.
    delegate.clear();
    // Enabled again first, so that the silence after the next release is due to the absent
    // mouse-down and not to the disabled state.
    control->setEnabled (true);
    releaseAt (*control, { 50.0f, 0.0f });
    EXPECT_TRUE (delegate.calls.empty());
}

TYPED_TEST (KnobAndSlider, TheOwnerEndsAGestureThatIsStillOpenOnceAndTheReleaseThenEndsNothing)
{
    RecordingDelegate delegate;
    auto control = boundControl<TypeParam> (delegate);
    control->setValue (0.5f, false);

    // No gesture open: nothing to end.
    control->endOpenGesture();
    EXPECT_FALSE (control->isGestureOpen());
    EXPECT_TRUE (delegate.calls.empty());

    pressAt (*control, { 50.0f, 50.0f });
    dragTo (*control, { 50.0f, 40.0f });
    EXPECT_TRUE (control->isGestureOpen());
    // Called twice in a row: only the first call may report the end. The release that follows must
    // add nothing either, which leaves exactly the three calls of gesture.
    control->endOpenGesture();
    control->endOpenGesture();
    EXPECT_FALSE (control->isGestureOpen());
    releaseAt (*control, { 50.0f, 40.0f });
    EXPECT_EQ (delegate.calls, gesture);
}

TYPED_TEST (KnobAndSlider, FollowsItsParameterThroughTheUpdateWalk)
{
    RecordingDelegate delegate;
    juce::Component editor;
    auto control = boundControl<TypeParam> (delegate);
    editor.addAndMakeVisible (*control);

    delegate.values[7] = 0.3f;
    // Called on the parent: the walk reaches the child control, which takes 0.3 from the delegate
    // under its own index.
    updateParameterComponents (editor);
    EXPECT_EQ (control->getValue(), 0.3f);
    // The control has one value, so the index passed to these two calls makes no difference: what
    // is set for 2 is read back for 5.
    control->setValueFor (2, 0.8f);
    EXPECT_EQ (control->getValueFor (5), 0.8f);
    // Following the parameter must not report back, or every update from the owner would return to
    // it as a user edit.
    EXPECT_TRUE (delegate.calls.empty());
}

TEST (HVImageKnob, ImageIsUnrotatedAtMiddleAndTurnedByMaxAngleAtTheEnds)
{
    HVImageKnob knob;
    knob.setBounds (0, 0, 80, 80);
    knob.setKnobImage (markerImage (40)); // drawn at twice its size
    EXPECT_FLOAT_EQ (knob.valueToAngle (1.0f), 2.3561945f);

    struct Case
    {
        float value;
        double angle;
    };

    // The angle is (2 * value - 1) times the maximum, here 3 pi / 4. For 0.75 that is half the
    // maximum, 3 pi / 8, and 0.5 leaves the image upright.
    for (const auto& c : { Case { 0.5f, 0.0 }, Case { 1.0f, 3.0 * pi / 4.0 }, Case { 0.0f, -3.0 * pi / 4.0 }, Case { 0.75f, 3.0 * pi / 8.0 } })
    {
        knob.setValue (c.value, false);
        const auto image = paintOnly (knob);
        const auto marker = rotatedPoint (20.0, 4.0, 40.0, 80.0, c.angle);
        EXPECT_TRUE (closeTo (pixel (image, marker.x, marker.y), juce::Colours::red)) << c.value;

        // (40, 8) is where the marker sits unrotated, so it is red at 0.5. At the other values it
        // must be white, which shows that the marker moved and was not just drawn a second time.
        if (c.value != 0.5f)
        {
            EXPECT_TRUE (closeTo (pixel (image, 40.0, 8.0), juce::Colours::white)) << c.value;
        }
    }

    // A wider maximum angle turns the image further.
    knob.setMaxAngle (static_cast<float> (pi));
    // At an angle of pi the marker centre goes from 16 above the image centre to 16 below it: (20,
    // 36) in the image, (40, 72) on screen.
    knob.setValue (1.0f, false);
    const auto image = paintOnly (knob);
    EXPECT_TRUE (closeTo (pixel (image, 40.0, 72.0), juce::Colours::red));
}

TEST (HVImageKnob, PlaceholderDotMarksTheValueOnTheRim)
{
    HVImageKnob knob;
    knob.setBounds (0, 0, 60, 60);
    const double rx = 60.0 / 2 - 5, ry = 60.0 / 2 - 5;

    for (const auto value : { 0.0f, 0.5f, 1.0f })
    {
        knob.setValue (value, false);
        const auto image = paintOnly (knob);
        // The angle is measured from straight down. Value 0.5 gives pi and a dot at (30, 5), top
        // centre; 0 gives about (12.3, 47.7), lower left; 1 gives about (47.7, 47.7), lower right.
        const double angle = pi - (2.0 * value - 1.0) * 3.0 * pi / 4.0;
        const double dotCentreX = std::sin (angle) * rx + rx + 2.5 + 2.5;
        const double dotCentreY = std::cos (angle) * ry + ry + 2.5 + 2.5;
        EXPECT_TRUE (closeTo (pixel (image, dotCentreX, dotCentreY), juce::Colour (0xfff0f0f0), 12)) << value;
        // The disc is translucent, so the expected colour is its blend with the white behind it,
        // not the disc colour itself.
        EXPECT_TRUE (closeTo (pixel (image, 30.0, 30.0), juce::Colours::white.overlaidWith (juce::Colour (0xa0222222))));
        EXPECT_TRUE (closeTo (pixel (image, 1.0, 1.0), juce::Colours::white)); // outside the ellipse
    }
}

TEST (HVSlider, CapAndTrackImagesFollowTheValue)
{
    HVSlider slider;
    slider.setBounds (0, 0, 40, 200);
    slider.setup (0, nullptr, solidImage (juce::Colours::red, 60, 40), 30, 20, 0,
                  solidImage (juce::Colours::blue, 4, 4), 6.0f);
    slider.setValue (0.75f, false);

    auto image = paintOnly (slider);
    // This is 45, so the cap covers y 45 to 65 and, centred in the 40-pixel width, x 5 to 35. The
    // probe at (6, 46) is close to a corner and shows that the image was scaled to the whole cap
    // size.
    const double capY = (1.0 - 0.75) * (200 - 20);
    EXPECT_TRUE (closeTo (pixel (image, 20.0, capY + 10.0), juce::Colours::red));
    EXPECT_TRUE (closeTo (pixel (image, 6.0, capY + 1.0), juce::Colours::red));
    EXPECT_TRUE (closeTo (pixel (image, 20.0, capY - 2.0), juce::Colours::blue)); // track above the cap
    EXPECT_TRUE (closeTo (pixel (image, 20.0, 150.0), juce::Colours::blue));
    EXPECT_TRUE (closeTo (pixel (image, 20.0, 5.0), juce::Colours::white));       // track starts at capHeight / 2
    // A 6-pixel track centred on x 20 covers 17 to 23, so x 16 is just outside it.
    EXPECT_TRUE (closeTo (pixel (image, 20.0 - 3.0 - 1.0, 150.0), juce::Colours::white));

    // Turning the slider does not swap the cap's sides: it stays 30 wide and 20 high, and now
    // travels over 200 - 30 pixels. At 0.25 it covers x 42.5 to 72.5.
    slider.setHorizontal (true);
    slider.setBounds (0, 0, 200, 40);
    slider.setValue (0.25f, false);
    image = paintOnly (slider);
    const double capX = 0.25 * (200 - 30);
    EXPECT_TRUE (closeTo (pixel (image, capX + 15.0, 20.0), juce::Colours::red));
    EXPECT_TRUE (closeTo (pixel (image, capX + 32.0, 20.0), juce::Colours::blue));
    EXPECT_TRUE (closeTo (pixel (image, capX + 15.0, 8.0), juce::Colours::white)); // cap is 20 high, centred
}

TEST (HVSlider, PlaceholderDrawsTrackAndCapAtTheValue)
{
    HVSlider slider;
    slider.setBounds (0, 0, 40, 100);
    slider.setup (0, nullptr, {}, 20, 10, 0, {}, 0.0f);
    // At 0 the cap's top is at 100 - 10 = 90, so it fills y 90 to 100 and x 10 to 30.
    slider.setValue (0.0f, false);

    const auto image = paintOnly (slider);
    const juce::Colour dark (0xff333333);
    EXPECT_TRUE (closeTo (pixel (image, 20.0, 95.0), dark));      // cap at the bottom
    EXPECT_TRUE (closeTo (pixel (image, 12.0, 95.0), dark));
    EXPECT_TRUE (closeTo (pixel (image, 19.5, 40.0), dark));      // 2-pixel track at x = w/2 - 1
    EXPECT_TRUE (closeTo (pixel (image, 17.0, 40.0), juce::Colours::white));
    EXPECT_TRUE (closeTo (pixel (image, 19.5, 2.0), juce::Colours::white)); // track starts at capHeight / 2
}

TEST (HVImageKnob, StaticImageGoesIntoTheBackgroundAndTheRotatingImageDoesNot)
{
    juce::Component editor;
    editor.setBounds (0, 0, 60, 60);
    HVImageKnob knob;
    knob.setBounds (10, 10, 20, 20);
    editor.addAndMakeVisible (knob);
    knob.setKnobImage (solidImage (juce::Colours::red, 40, 40));
    // Both images are opaque and cover the whole knob, so the rotating one would show red at the
    // centre if it were rendered too.
    knob.setElementImage (solidImage (juce::Colours::green, 40, 40)); // twice the knob's size

    HVBackground background;
    background.fillColour = juce::Colours::black;
    background.render (editor, 60.0f, 60.0f);

    // In the double-size canvas the knob covers (20, 20) to (60, 60).
    const auto& canvas = background.renderedImage;
    EXPECT_TRUE (closeTo (pixel (canvas, 40.0, 40.0), juce::Colours::green));
    // One pixel inside the corner: the 40-pixel image must fill the doubled area completely, while
    // x 18 just outside still has the fill colour.
    EXPECT_TRUE (closeTo (pixel (canvas, 21.0, 21.0), juce::Colours::green));
    EXPECT_TRUE (closeTo (pixel (canvas, 18.0, 40.0), juce::Colours::black));
}
