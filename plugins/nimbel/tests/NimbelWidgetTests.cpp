// Nimbel's controls and views on their own, as a user's mouse and a host's values meet them: the
// knob and its back plates, the envelope editor, the frame strips, the learn button, the
// Lookahead switch, the status line and the image views.

#include "NimbelEditorTestSupport.h"
#include "ui/FilmstripComponent.h"
#include "ui/HVAtkRelThres.h"
#include "ui/HVLearnButton.h"
#include "ui/InfoView.h"
#include "ui/NBLImageView.h"
#include "ui/NimbelKnob.h"
#include "ui/NimbelPlate.h"
#include "ui/ParamSwitchButton.h"

#include <cmath>

namespace nimbel
{
namespace
{
using namespace test;
using juce::Point;

/** The smallest rectangle holding every pixel of the image that is not fully transparent. */
juce::Rectangle<int> drawnArea (const juce::Image& image)
{
    // The bounds start inside out, left and top at the image's size and right and bottom at -1, so
    // the first drawn pixel sets all four. If no pixel is drawn, right stays at -1, and the return
    // below takes that as the sign for an empty rectangle.
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
            {
                left = std::min (left, x);
                top = std::min (top, y);
                right = std::max (right, x);
                bottom = std::max (bottom, y);
            }
    // The loop keeps the last drawn column and row, while a juce::Rectangle's right and bottom
    // edges lie just past its contents, hence the + 1. A single pixel at (3, 4) gives 3, 4, 1, 1;
    // without the + 1 its area would be empty.
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

/** colour (premultiplied ARGB as given) over an opaque background, as the renderer blends it. */
juce::Colour over (juce::uint32 argb, juce::Colour background)
{
    // Worked example: white at alpha 0x0d, which is 13 of 255, over black comes out at about 13 in
    // each colour channel. The background has to be opaque for the result to be comparable with a
    // painted pixel.
    return background.overlaidWith (juce::Colour (argb));
}

//==============================================================================
TEST (NimbelKnob, PicksItsBackPlateByWidthAndCentresItOnTheKnob)
{
    struct Case
    {
        int width;
        NimbelKnob::BackSize size;
    };
    // The widths sit on both sides of the two limits: 47 and 48 part extraSmall from small, 63 and
    // 64 part small from large.
    const Case cases[] = { { 47, NimbelKnob::extraSmall }, { 48, NimbelKnob::small }, { 63, NimbelKnob::small }, { 64, NimbelKnob::large } };

    // Colour, size and offset differ from plate to plate, so a wrong choice shows in the drawn
    // area as well as in the colour at its centre.
    const juce::Colour colours[] = { juce::Colours::red, juce::Colours::green, juce::Colours::blue };
    const int sizes[] = { 40, 30, 20 };
    const Point<float> offsets[] = { { 0.0f, -6.0f }, { 0.0f, -4.0f }, { 0.0f, -2.0f } };

    for (const auto& c : cases)
    {
        NimbelKnob knob;
        // The BackSize value doubles as an index into the three arrays, here and in sizes[c.size]
        // below, so the enumerators have to stay 0, 1 and 2 for the expectations to match the
        // plates set here.
        for (int i = 0; i < 3; ++i)
            knob.setBackImage ((NimbelKnob::BackSize) i, ts::solidImage (colours[i], sizes[i], sizes[i]), offsets[i]);
        knob.setBounds (0, 0, c.width, c.width);
        EXPECT_EQ (NimbelKnob::backSizeFor (c.width), c.size) << c.width;

        // Canvas position (50, 50); the knob covers 2 x width canvas pixels from there.
        juce::Image canvas (juce::Image::ARGB, 300, 300, true);
        {
            juce::Graphics g (canvas);
            // The knob sits at (0, 0), so doubling its bounds gives an element rectangle of 2 x
            // width a side at the origin; the last argument then moves it to its place on the
            // canvas.
            knob.drawElementImage (g, knob.getBounds().toFloat() * 2.0f, { 50.0f, 50.0f });
        }
        const int side = sizes[c.size];
        // Half of the doubled width is the width itself: a 64 px knob is centred at 50 + 64 = 114
        // both ways, before the plate's offset is added. The offset is in canvas pixels and is not
        // doubled.
        const auto centre = Point<float> (50.0f + (float) c.width, 50.0f + (float) c.width) + offsets[c.size];
        // The sides are even and the offsets whole, so the edges fall on whole pixels. That lets
        // the integer area from drawnArea be compared exactly, with no tolerance for blended
        // edges.
        const auto expected = juce::Rectangle<float> ((float) side, (float) side).withCentre (centre);
        const auto area = drawnArea (canvas);
        EXPECT_EQ (area.toFloat(), expected) << c.width;
        EXPECT_EQ (canvas.getPixelAt (area.getCentreX(), area.getCentreY()), colours[c.size]) << c.width;
    }
}

// A knob wired to a recording delegate under parameter index 3. The delegate writes down what the
// knob reports as a string such as "b3 v3 e3": gesture opened, value sent, gesture closed, each
// with the parameter index.
struct NimbelKnobFixture : ::testing::Test
{
    NimbelKnobFixture()
    {
        knob.setDelegate (&delegate);
        knob.setParameterIndex (3);
        // The angle is in radians and counts from twelve o'clock to either end, about 137.7
        // degrees each way. The face test below uses the same number to work out where the mark
        // lands, so the two must change together.
        knob.setMaxAngle (2.4033184f);
    }
    NimbelKnob knob;
    RecordingDelegate delegate;
};

TEST_F (NimbelKnobFixture, ATenPixelDragMovesByTheHeightOrSixtyPixels)
{
    struct Case
    {
        int size;
        float expected; // 10 px x 0.45 / max (60, size)
    };
    // At 64 px the knob's own size is the divisor, 4.5 / 64 = 0.0703; at 48 px the floor of 60
    // takes over, 4.5 / 60 = 0.075, so small knobs do not become too quick.
    for (const auto& c : { Case { 64, 10.0f * 0.45f / 64.0f }, Case { 48, 10.0f * 0.45f / 60.0f } })
    {
        knob.setBounds (0, 0, c.size, c.size);
        knob.setValue (0.5f, false);
        ts::pressAt (knob, { 20.0f, 20.0f });
        // The drag goes down the screen, which lowers the value. That is why the expectation
        // subtracts the new value from the starting 0.5.
        ts::dragTo (knob, { 20.0f, 30.0f });
        ts::releaseAt (knob, { 20.0f, 30.0f });
        EXPECT_NEAR (0.5f - knob.getValue(), c.expected, 1e-6f) << c.size;
    }
    EXPECT_NEAR (10.0f * 0.45f / 64.0f, 0.0703f, 1e-4f);
}

TEST_F (NimbelKnobFixture, TheFaceTurnsByTheMaximumAngleEitherSide)
{
    // A face with a white mark at twelve o'clock, 28 px from the centre of a 64 px knob.
    juce::Image face (juce::Image::ARGB, 64, 64, true);
    {
        juce::Graphics g (face);
        g.setColour (juce::Colours::white);
        // The mark covers x 30 to 33 and y 2 to 5, so its centre is (32, 4), straight above the
        // face's centre at (32, 32).
        g.fillRect (30, 2, 4, 4);
    }
    knob.setKnobImage (face);
    knob.setBounds (0, 0, 64, 64);

    for (const float v : { 0.0f, 0.5f, 1.0f })
    {
        knob.setValue (v, false);
        const auto image = ts::paintOnly (knob, juce::Colours::black);
        // Maps 0..1 to minus or plus the maximum angle, clockwise from the top. Screen y grows
        // downwards, so the cosine is subtracted. For v = 1 the sine is about 0.673 and the cosine
        // about -0.740, which samples pixel (50, 52); v = 0 samples its mirror image at (13, 52).
        const double angle = (2.0 * v - 1.0) * 2.4033184;
        const int x = (int) std::floor (32.0 + 28.0 * std::sin (angle)), y = (int) std::floor (32.0 - 28.0 * std::cos (angle));
        EXPECT_GT (image.getPixelAt (x, y).getBrightness(), 0.8f) << v;
        // At 0.5 the angle is zero and the mark does belong at the top, so the check that the top
        // is dark applies to the turned positions alone.
        if (v != 0.5f)
        {
            EXPECT_LT (image.getPixelAt (31, 3).getBrightness(), 0.1f) << v; // not at twelve o'clock
        }
    }
}

TEST_F (NimbelKnobFixture, AWheelStepIsAGestureOfItsOwn)
{
    knob.setBounds (0, 0, 64, 64);
    // With false as its second argument setValue changes the knob without telling the delegate;
    // the event string below, which starts with the wheel's own gesture, depends on it.
    knob.setValue (0.5f, false);
    ts::wheel (knob, 0.25f);
    EXPECT_EQ (delegate.events, "b3 v3 e3");
    EXPECT_NEAR (knob.getValue(), 0.55f, 1e-6f);

    delegate.clear();
    ts::pressAt (knob, { 20, 20 });
    ts::dragTo (knob, { 20, 10 });
    ts::releaseAt (knob, { 20, 10 });
    // The double click comes after a finished drag and must add exactly one more complete gesture.
    // A drag left open, or a reset sent outside a gesture, would change the order of the letters.
    ts::doubleClickAt (knob, { 20, 20 });
    EXPECT_EQ (delegate.events, "b3 v3 e3 b3 v3 e3");
}

TEST (NimbelKnobSCHPF, DrawsItsCaptionLikeAnyKnobWithoutAnIcon)
{
    NimbelKnobSCHPF plain;
    NimbelKnob reference;
    // Both knobs are set up through the base type with the same calls, so a difference in what
    // they draw can come from the derived class alone.
    for (NimbelKnob* knob : { static_cast<NimbelKnob*> (&plain), &reference })
    {
        knob->setBounds (0, 0, 64, 64);
        knob->setBackgroundContent ({}, "SC HPF", harvelin::parameter_widgets::HVLabelStyle (juce::Colours::white, 22.0f, {}));
    }
    juce::Image a (juce::Image::ARGB, 200, 200, true), b (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics ga (a), gb (b);
        plain.drawLabelText (ga, { 0, 0, 128, 128 }, { 20, 20 });
        reference.drawLabelText (gb, { 0, 0, 128, 128 }, { 20, 20 });
    }
    EXPECT_EQ (drawnArea (a), drawnArea (b));
    // Two blank images would also have equal areas, so the comparison above proves something only
    // when text was really drawn.
    EXPECT_FALSE (drawnArea (a).isEmpty());

    // With an icon: 6 px right of the caption box, raised to its middle less 4 px.
    plain.setCaptionIcon (ts::solidImage (juce::Colours::red, 10, 8));
    juce::Image c (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (c);
        plain.drawLabelText (g, { 0, 0, 128, 128 }, { 20, 20 });
    }
    const auto caption = plain.getLabelBounds ({ 0, 0, 128, 128 }, { 20, 20 });
    // One 4 is half the icon's height of 8, which centres it on the caption's middle, and the
    // other is the raise. The cast drops any fraction, so the check samples one pixel further in,
    // clear of a blended edge.
    const int x = (int) (caption.getRight() + 6.0f), y = (int) (caption.getCentreY() - 4.0f - 4.0f);
    EXPECT_EQ (c.getPixelAt (x + 1, y + 1), juce::Colours::red);
}

//==============================================================================
struct NimbelEnvelopeFixture : ::testing::Test
{
    // Parameter indices and handle numbers differ here on purpose: attack is handle 0 but
    // parameter 1, release is handle 1 but parameter 2, threshold is handle 2 but parameter 0.
    // Code that mixes up the two numberings fails in the tests below. The defaults are keyed by
    // parameter index.
    NimbelEnvelopeFixture()
    {
        envelope.setBounds (0, 0, 326, 167);
        envelope.setParameterIndices (1, 2, 0);
        envelope.setDelegate (&delegate);
        delegate.defaults = { { 1, 0.2f }, { 2, 0.3f }, { 0, 0.5f } };
    }
    void set (float attack, float release, float threshold)
    {
        envelope.setValueFor (1, attack);
        envelope.setValueFor (2, release);
        envelope.setValueFor (0, threshold);
    }
    // Drags a handle by an offset in one press, move and release. The handle's position follows
    // its value, so it is read once, before the press. The modifiers go with the move alone; press
    // and release carry none.
    void drag (int handle, Point<float> by, juce::ModifierKeys mods = {})
    {
        const auto from = envelope.getHandlePosition (handle);
        ts::pressAt (envelope, from);
        ts::dragTo (envelope, from + by, mods);
        ts::releaseAt (envelope, from + by);
    }
    HVAtkRelThres envelope;
    RecordingDelegate delegate;
};

TEST_F (NimbelEnvelopeFixture, HandlesSitWhereTheirValuesPutThem)
{
    // Margin 15, W 296, H 137.
    EXPECT_FLOAT_EQ (envelope.getUsableWidth(), 296.0f);
    // The size follows from the bounds less a margin on both sides: 326 - 30 = 296 and 167 - 30 =
    // 137.
    EXPECT_FLOAT_EQ (envelope.getUsableHeight(), 137.0f);
    struct Case
    {
        float attack, release, threshold;
        Point<float> a, r, t;
    };
    // Attack runs right from x = 15 and release left from x = 311, each over 0.4 x 296 = 118.4 px,
    // so at 1 they stop at 133.4 and 192.6 and never meet. Threshold stays in the middle, x = 163,
    // and rises from y = 151 to 15. That is 136 px, one less than the height by which a threshold
    // drag is divided.
    const Case cases[] = {
        { 0.0125f, 0.125f, 0.5f, { 15.0f + 118.4f * 0.0125f, 15.0f }, { 311.0f - 118.4f * 0.125f, 15.0f }, { 163.0f, 15.0f + 136.0f * 0.5f } },
        { 0.0f, 0.0f, 0.0f, { 15.0f, 15.0f }, { 311.0f, 15.0f }, { 163.0f, 151.0f } },
        { 1.0f, 1.0f, 1.0f, { 133.4f, 15.0f }, { 192.6f, 15.0f }, { 163.0f, 15.0f } },
    };
    HVAtkRelThres fresh; // the values at construction
    EXPECT_FLOAT_EQ (fresh.getHandleValue (0), 0.0125f);
    EXPECT_FLOAT_EQ (fresh.getHandleValue (1), 0.125f);
    EXPECT_FLOAT_EQ (fresh.getHandleValue (2), 0.5f);
    for (const auto& c : cases)
    {
        set (c.attack, c.release, c.threshold);
        for (const auto& [handle, expected] : { std::pair { 0, c.a }, { 1, c.r }, { 2, c.t } })
        {
            EXPECT_NEAR (envelope.getHandlePosition (handle).x, expected.x, 1e-3f) << handle;
            EXPECT_NEAR (envelope.getHandlePosition (handle).y, expected.y, 1e-3f) << handle;
        }
    }
}

TEST_F (NimbelEnvelopeFixture, APressTakesTheFirstHandleWithinReach)
{
    // With all values at 1 the handles stand in a row at y = 15, 29.6 px apart from attack to
    // threshold and from threshold to release. That is less than two reaches of 17 px, so
    // neighbours overlap and the order of the search decides.
    set (1.0f, 1.0f, 1.0f); // attack (133.4, 15), release (192.6, 15), threshold (163, 15)
    struct Case
    {
        Point<float> at;
        int handle;
    };
    // Handle 3 stands for none. The first two points lie nearer to the threshold handle yet go to
    // attack and release, which shows that the search stops at the first match instead of looking
    // for the nearest.
    const Case cases[] = {
        { { 150.0f, 15.0f }, 0 },           // 16.6 from attack, 13 from threshold: attack comes first
        { { 176.0f, 15.0f }, 1 },           // 16.6 from release, 13 from threshold: release first
        { { 163.0f, 31.0f }, 2 },           // 16 below the threshold handle
        { { 133.4f, 15.0f + 16.9f }, 0 },   // reach 2r + 2 = 17
        { { 133.4f, 15.0f + 17.1f }, 3 },
        { { 30.0f, 120.0f }, 3 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (envelope.handleAt (c.at), c.handle) << c.at.x << ", " << c.at.y;
}

TEST_F (NimbelEnvelopeFixture, DragsMoveEachHandleByItsOwnRuleAndStayInRange)
{
    struct Case
    {
        int handle;
        float start;
        Point<float> by;
        bool alt;
        float expected;
    };
    // Worked numbers: 11.84 / 118.4 = 0.1, so attack goes from 0.2 to 0.3, or by 0.01 to 0.21 with
    // Alt. A threshold drag of 200 px down would take off 200 / 137, about 1.46, and is held at 0.
    const Case cases[] = {
        { 0, 0.2f, { 11.84f, 0.0f }, false, 0.3f },   // attack: dx / 0.4 W
        { 0, 0.2f, { 11.84f, 0.0f }, true, 0.21f },   // a tenth with Alt
        { 0, 0.9f, { 50.0f, 0.0f }, false, 1.0f },    // held at 1
        { 0, 0.1f, { -50.0f, 0.0f }, false, 0.0f },   // and at 0
        { 0, 0.2f, { 0.0f, 30.0f }, false, 0.2f },    // up and down do not move it
        { 1, 0.2f, { -11.84f, 0.0f }, false, 0.3f },  // release: -dx / 0.4 W
        { 1, 0.2f, { -11.84f, 0.0f }, true, 0.21f },
        { 1, 0.1f, { 50.0f, 0.0f }, false, 0.0f },
        { 2, 0.0f, { 0.0f, -137.0f }, false, 1.0f },  // threshold: -dy / H, H px up is the whole range
        { 2, 0.0f, { 0.0f, -137.0f }, true, 0.1f },
        { 2, 0.5f, { 0.0f, 200.0f }, false, 0.0f },
        { 2, 0.5f, { 40.0f, 0.0f }, false, 0.5f },
    };
    for (const auto& c : cases)
    {
        // Puts all three back to the middle so that no case inherits the values of the one before,
        // and keeps the handles far enough apart that the press lands on the one meant. The case's
        // start value goes in afterwards, by parameter index.
        set (0.5f, 0.5f, 0.5f);
        envelope.setValueFor (envelope.getHandleParameter (c.handle), c.start);
        delegate.clear();
        drag (c.handle, c.by, c.alt ? ts::alt : juce::ModifierKeys());
        const int index = envelope.getHandleParameter (c.handle);
        EXPECT_NEAR (envelope.getValueFor (index), c.expected, 1e-5f) << c.handle << " by " << c.by.x << ", " << c.by.y;
        // One move sends one value, with nothing extra from the press or the release. This holds
        // also where the value does not change, as when attack is dragged straight down. The
        // assertion has to stop the test here, since the next line reads values[0].
        ASSERT_EQ (delegate.values.size(), 1u);
        EXPECT_NEAR (delegate.values[0], c.expected, 1e-5f);
        const auto p = std::to_string (index);
        EXPECT_EQ (delegate.events, "b" + p + " v" + p + " e" + p);
    }
}

TEST_F (NimbelEnvelopeFixture, OnlyAPressOnAHandleOpensAGesture)
{
    // At the constructed values this point is far out of reach of all three handles; the nearest,
    // threshold at (163, 83), is over 100 px away.
    ts::pressAt (envelope, { 60.0f, 120.0f });
    ts::dragTo (envelope, { 90.0f, 100.0f });
    ts::releaseAt (envelope, { 90.0f, 100.0f });
    EXPECT_EQ (delegate.events, "");
    ts::doubleClickAt (envelope, { 60.0f, 120.0f });
    EXPECT_EQ (delegate.events, "");
}

TEST_F (NimbelEnvelopeFixture, ADoubleClickSetsTheDefaultInAGestureOfItsOwn)
{
    set (0.7f, 0.7f, 0.9f);
    // The new value comes from the delegate's defaults, looked up by parameter: 0.2 for parameter
    // 1. The position is asked for after set, because the handle has moved with its value.
    ts::doubleClickAt (envelope, envelope.getHandlePosition (HVAtkRelThres::attackHandle));
    EXPECT_EQ (delegate.events, "b1 v1 e1");
    EXPECT_FLOAT_EQ (envelope.getValueFor (1), 0.2f);
    ts::doubleClickAt (envelope, envelope.getHandlePosition (HVAtkRelThres::thresholdHandle));
    // The events were not cleared in between, so the string holds both double clicks in order.
    EXPECT_EQ (delegate.events, "b1 v1 e1 b0 v0 e0");
    EXPECT_FLOAT_EQ (envelope.getValueFor (0), 0.5f);
}

TEST_F (NimbelEnvelopeFixture, HoverAndHostValuesReportThroughTheDelegate)
{
    // The delegate hears parameter indices, not handle numbers: handle 2 reports 0 and handle 1
    // reports 2. Going straight from one handle to the next reports the new one without an exit
    // for the old. The exit comes when the mouse reaches empty space, and leaving the component
    // afterwards adds no second one.
    envelope.mouseEnter (ts::mouseEventAt (envelope, envelope.getHandlePosition (2)));
    envelope.mouseMove (ts::mouseEventAt (envelope, envelope.getHandlePosition (1)));
    envelope.mouseMove (ts::mouseEventAt (envelope, { 60.0f, 120.0f }));
    envelope.mouseExit (ts::mouseEventAt (envelope, { 60.0f, 120.0f }));
    EXPECT_EQ (delegate.entered, (std::vector<int> { 0, 2 }));
    EXPECT_EQ (delegate.exited, (std::vector<int> { 2 }));

    delegate.current = { { 1, 0.25f }, { 2, 0.5f }, { 0, 0.75f } };
    // Takes over the delegate's current values and reports them in the order attack, release,
    // threshold, without opening a gesture. The result says whether anything changed, so a second
    // call with the same values returns false.
    EXPECT_TRUE (envelope.updateFromDelegate (true));
    EXPECT_EQ (delegate.events, "v1 v2 v0");
    EXPECT_FALSE (envelope.updateFromDelegate (true));
    EXPECT_FLOAT_EQ (envelope.getValueFor (0), 0.75f);
    // An index that belongs to none of the handles reads as 0.
    EXPECT_FLOAT_EQ (envelope.getValueFor (7), 0.0f);
}

TEST_F (NimbelEnvelopeFixture, PaintsTheOutlineThresholdFillAndHandlesInTheirColours)
{
    set (0.0125f, 0.125f, 0.5f);
    const auto white = juce::Colours::white;
    const auto image = ts::paintOnly (envelope, white);
    // For these values the attack handle rounds to pixel (16, 15) and the threshold handle is at
    // (163, 83). The samples below are offsets from the latter; 60 px to its right is x = 223,
    // still short of the release handle at about 296.
    const auto a = envelope.getHandlePosition (0).roundToInt(), t = envelope.getHandlePosition (2).roundToInt();
    // The dots at the handle centres.
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (a.x, a.y), juce::Colour (0xffeaeaebu), 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (t.x, t.y), juce::Colour (0xff50e3c2u), 2));
    // The threshold disc above the line; the fill below it, inside the envelope.
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (t.x, t.y - 5), over (0x5c50e3c2, white), 3));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (t.x, t.y + 30), over (0x338ee5d1, white), 3));
    // The threshold segment, away from the handle (its upper half; the fill starts below it).
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (t.x + 60, t.y - 1), juce::Colour (0xff50e3c2u), 3));
    // Above the threshold inside the envelope: nothing drawn.
    EXPECT_EQ (image.getPixelAt (t.x + 60, t.y - 30), white);

    bool found = false;
    // The flag reports whether the threshold line meets the envelope at all. It is asserted first
    // because the segment's coordinates mean something only when it is true.
    const auto segment = envelope.getThresholdSegment (found);
    ASSERT_TRUE (found);
    EXPECT_FLOAT_EQ (segment.getStartY(), envelope.getHandlePosition (2).y);
    EXPECT_LT (segment.getStartX(), 30.0f); // on the attack curve
    EXPECT_GT (segment.getEndX(), 296.0f);  // on the release curve
}

TEST (NimbelEnvelope, SendsNoValueWithoutRoomToMove)
{
    // Attack and release move over 0.4 W = 0.4 (w - 30), threshold over H = h - 30.
    struct Case
    {
        int width, height, handle;
        bool sends;
    };
    // The usable size is the view's less 30, so 30 leaves zero and 20 leaves -10, while 31 leaves
    // 1 px, enough for a value. The two directions count separately: at 200 x 30 the threshold is
    // stuck but attack still moves.
    const Case cases[] = {
        { 30, 30, 0, false }, { 30, 30, 1, false }, { 30, 30, 2, false }, { 20, 200, 1, false },
        { 0, 0, 2, false },   { 200, 30, 2, false }, { 200, 30, 0, true }, { 200, 31, 2, true },
        { 31, 200, 0, true },
    };
    for (const auto& c : cases)
    {
        HVAtkRelThres envelope;
        RecordingDelegate delegate;
        envelope.setBounds (0, 0, c.width, c.height);
        envelope.setParameterIndices (1, 2, 0);
        envelope.setValueFor (1, 0.5f);
        envelope.setValueFor (2, 0.5f);
        envelope.setDelegate (&delegate);
        const auto p = envelope.getHandlePosition (c.handle);
        ts::pressAt (envelope, p);
        // Half a pixel right and up moves all three handles if they have room. At width 31 the
        // attack range is 0.4 px, so the quotient is 0.5 / 0.4 = 1.25, while at height 31 the
        // threshold gets 0.5 / 1.
        ts::dragTo (envelope, p + juce::Point<float> (0.5f, -0.5f));
        ts::releaseAt (envelope, p + juce::Point<float> (0.5f, -0.5f));
        EXPECT_EQ (delegate.values.size(), c.sends ? 1u : 0u) << c.width << " x " << c.height << ", handle " << c.handle;
        for (const float v : delegate.values)
            EXPECT_TRUE (std::isfinite (v));
        // Checks the stored values as well as the sent ones: a division by a zero range would
        // leave an infinity or a NaN in the control even if nothing reached the delegate.
        for (int handle = 0; handle < 3; ++handle)
            EXPECT_TRUE (std::isfinite (envelope.getHandleValue (handle)));
        // Painting has no expectation of its own; the call puts the drawing code through the same
        // degenerate sizes.
        ts::paintOnly (envelope);
    }
}

//==============================================================================
TEST (NimbelFilmstrip, CountsWholeFramesOnlyAndOffsetsByFrame)
{
    struct Case
    {
        int width, height;
        int frames;
    };
    // A frame is as high as the strip is wide, and the count is the whole part of height / width:
    // 599 / 200 gives 2 and the remaining 199 rows are ignored, while 199 / 200 gives none.
    const Case cases[] = { { 200, 400, 2 }, { 200, 599, 2 }, { 200, 199, 0 }, { 200, 0, 0 }, { 0, 0, 0 } };
    for (const auto& c : cases)
    {
        FilmstripComponent strip;
        // A juce::Image cannot have a side of 0 pixels, so cases with a zero side pass a null
        // image instead.
        strip.setSquareFrameStrip (c.width > 0 && c.height > 0 ? ts::solidImage (juce::Colours::red, c.width, c.height) : juce::Image());
        EXPECT_EQ (strip.getFrameCount(), c.frames) << c.width << " x " << c.height;
        EXPECT_EQ (strip.getFrameOffset(), 0);
    }

    FilmstripComponent strip;
    strip.setSquareFrameStrip (ts::solidImage (juce::Colours::red, 20, 100));
    EXPECT_EQ (strip.getFrameCount(), 5);
    strip.setCurrentFrame (3);
    // The offset is frame x frame height, 3 x 20 = 60 rows down the strip.
    EXPECT_EQ (strip.getFrameOffset(), 60);
    strip.setCurrentFrame (5);
    EXPECT_EQ (strip.getFrameOffset(), 0); // not a frame of the strip

    // Nothing that would divide by zero or leave no whole frame changes the strip.
    for (const int bad : { 0, -3, 101 })
    {
        strip.setFrameHeight (bad);
        EXPECT_EQ (strip.getFrameHeight(), 20) << bad;
        strip.setFrameCount (bad);
        EXPECT_EQ (strip.getFrameCount(), 5) << bad;
    }
    // Count and height are tied through the strip's height, and setting one works out the other:
    // 100 / 4 = 25 px, then 100 / 50 = 2 frames.
    strip.setFrameCount (4);
    EXPECT_EQ (strip.getFrameHeight(), 25);
    strip.setFrameHeight (50);
    EXPECT_EQ (strip.getFrameCount(), 2);
}

TEST (NimbelFilmstrip, PaintsTheCurrentFrame)
{
    // Two square frames of 10 px, one above the other, in different colours.
    juce::Image image (juce::Image::ARGB, 10, 20, true);
    image.clear ({ 0, 0, 10, 10 }, juce::Colours::red);
    image.clear ({ 0, 10, 10, 10 }, juce::Colours::lime);
    FilmstripComponent strip;
    strip.setSquareFrameStrip (image);
    strip.setDrawPosition (3, 4);

    for (const auto& [frame, colour] : { std::pair { 0, juce::Colours::red }, { 1, juce::Colours::lime } })
    {
        strip.setCurrentFrame (frame);
        juce::Image canvas (juce::Image::ARGB, 30, 30, true);
        {
            juce::Graphics g (canvas);
            strip.paintFrame (g);
        }
        // The area checks the draw position and also that a single frame was painted; the whole
        // strip would be 20 px high.
        EXPECT_EQ (drawnArea (canvas), juce::Rectangle<int> (3, 4, 10, 10));
        EXPECT_EQ (canvas.getPixelAt (8, 8), colour);
    }

    FilmstripComponent empty;
    juce::Image canvas (juce::Image::ARGB, 30, 30, true);
    {
        juce::Graphics g (canvas);
        empty.paintFrame (g);
    }
    EXPECT_TRUE (drawnArea (canvas).isEmpty());
}

TEST (NimbelAnimatedFilmstrip, FadesTakeWholeTicksAndEachTickAdvancesAFrame)
{
    struct Case
    {
        float ticksPerSecond;
        double milliseconds;
        int ticks; // floor (ticks per second x ms / 1000)
    };
    // The last two cases have fractions to drop: 25 x 0.1 = 2.5 gives 2 ticks and 62.5 x 0.05 =
    // 3.125 gives 3.
    for (const auto& c : { Case { 60.0f, 500.0, 30 }, Case { 60.0f, 1000.0, 60 }, Case { 25.0f, 100.0, 2 }, Case { 62.5f, 50.0, 3 } })
    {
        AnimatedFilmstripComponent strip (c.ticksPerSecond);
        // None of the tick counts is a multiple of 7, so the frame after the fade differs from the
        // starting frame 0: 30 ticks wrap round to frame 2 and 60 to frame 4.
        strip.setSquareFrameStrip (ts::solidImage (juce::Colours::red, 10, 70)); // 7 frames
        EXPECT_EQ (strip.ticksFor (c.milliseconds), c.ticks);

        strip.fadeIn (c.milliseconds);
        EXPECT_EQ (strip.getMode(), AnimatedFilmstripComponent::fadingIn);
        EXPECT_EQ (strip.getOpacity(), 0.0f);
        // Runs all ticks but the last, so that the two mode checks around the next tick() pin the
        // change to that exact tick.
        for (int i = 1; i < c.ticks; ++i)
            strip.tick();
        EXPECT_EQ (strip.getMode(), AnimatedFilmstripComponent::fadingIn);
        strip.tick();
        EXPECT_EQ (strip.getMode(), AnimatedFilmstripComponent::looping);
        EXPECT_EQ (strip.getOpacity(), 1.0f);
        EXPECT_EQ (strip.getCurrentFrame(), c.ticks % 7);

        strip.fadeOut (c.milliseconds);
        for (int i = 1; i < c.ticks; ++i)
            strip.tick();
        EXPECT_EQ (strip.getMode(), AnimatedFilmstripComponent::fadingOut);
        strip.tick();
        EXPECT_EQ (strip.getMode(), AnimatedFilmstripComponent::idle);
        EXPECT_EQ (strip.getOpacity(), 0.0f);
        // Once idle, a tick must leave the frame alone, so the frame is kept here to compare with
        // whatever the fade out ended on.
        const int frame = strip.getCurrentFrame();
        strip.tick(); // idle: nothing moves
        EXPECT_EQ (strip.getCurrentFrame(), frame);
    }
}

TEST (NimbelAnimatedFilmstrip, WithoutFramesNothingRuns)
{
    AnimatedFilmstripComponent strip (60.0f);
    strip.setSquareFrameStrip (ts::solidImage (juce::Colours::red, 200, 100)); // shorter than wide
    // With no whole frame to show, fadeIn does not start; the mode stays idle and the tick has
    // nothing to advance.
    strip.fadeIn (500.0);
    strip.tick();
    EXPECT_EQ (strip.getMode(), AnimatedFilmstripComponent::idle);
    EXPECT_EQ (strip.getCurrentFrame(), 0);
    strip.setFrameCount (0);
    strip.setFrameHeight (0);
    EXPECT_EQ (strip.getFrameCount(), 0);
}

//==============================================================================
struct NimbelLearnFixture : ::testing::Test
{
    // A 200 px button under parameter index 8 with a strip of four frames. The tests stand in for
    // the timer: ticks() calls fadeTick() by hand, so fades and the ring advance by an exact
    // number of steps. At 60 ticks a second, 30 ticks are half a second.
    NimbelLearnFixture()
    {
        button.setBounds (0, 0, 200, 200);
        button.setParameterIndex (8);
        button.setDelegate (&delegate);
        button.setImages (ts::solidImage (juce::Colours::grey, 20, 20), ts::solidImage (juce::Colours::aqua, 20, 20),
                          {}, {}, ts::solidImage (juce::Colours::red, 200, 800)); // four frames
    }
    void press() { ts::pressAt (button, { 100, 100 }); }
    void release() { ts::releaseAt (button, { 100, 100 }); }
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            button.fadeTick();
    }
    HVLearnButton button { 60.0f };
    RecordingDelegate delegate;
};

TEST_F (NimbelLearnFixture, PressAndReleaseHoldLearnInsideOneGesture)
{
    press();
    EXPECT_TRUE (button.isPressed());
    EXPECT_EQ (button.getLearnState(), HVLearnButton::learningState);
    EXPECT_EQ (button.getValue(), 1.0f);
    release();
    // Holding is one gesture with two values in it: 1 on the press and 0 on the release, which
    // also closes the gesture. A host recording automation sees one continuous touch.
    EXPECT_EQ (delegate.events, "b8 v8 v8 e8");
    EXPECT_EQ (delegate.values, (std::vector<float> { 1.0f, 0.0f }));
    EXPECT_EQ (button.getLearnState(), HVLearnButton::learnedState);
    EXPECT_EQ (button.getValue(), 0.0f);

    delegate.clear();
    button.release(); // not held: nothing
    EXPECT_EQ (delegate.events, "");
}

TEST_F (NimbelLearnFixture, APressFadesTheStripInOverThirtyTicksAndTheReleaseOutOverSixty)
{
    press();
    EXPECT_EQ (button.getMode(), AnimatedFilmstripComponent::fadingIn);
    ticks (29);
    EXPECT_EQ (button.getMode(), AnimatedFilmstripComponent::fadingIn);
    ticks (1);
    EXPECT_EQ (button.getMode(), AnimatedFilmstripComponent::looping);
    release();
    EXPECT_EQ (button.getMode(), AnimatedFilmstripComponent::fadingOut);
    ticks (59);
    EXPECT_EQ (button.getMode(), AnimatedFilmstripComponent::fadingOut);
    EXPECT_GT (button.getOpacity(), 0.0f);
    ticks (1);
    EXPECT_EQ (button.getMode(), AnimatedFilmstripComponent::idle);
}

TEST_F (NimbelLearnFixture, HostValuesDriveTheDisplayState)
{
    struct Case
    {
        int state;
        float value;
        int expected;
    };
    // The result depends on the state as well as the value. A low value turns state 1 into 2 but
    // leaves 0 and 2 as they are; 1.0 leads to state 1 from 0 and 2. The limit shows in 0.49,
    // which leaves state 0 alone, and 0.5, which keeps state 1.
    const Case cases[] = {
        { 0, 1.0f, 1 }, { 0, 0.0f, 0 }, { 0, 0.49f, 0 }, { 1, 0.0f, 2 }, { 1, 0.5f, 1 },
        { 2, 1.0f, 1 }, { 2, 0.0f, 2 }, { 2, 0.3f, 2 },
    };
    for (const auto& c : cases)
    {
        // The starting state is set first, as the state left by the previous case would otherwise
        // decide the outcome.
        button.setLearnState (c.state);
        button.setValueAndRepaint (c.value);
        EXPECT_EQ (button.getLearnState(), c.expected) << c.state << " <- " << c.value;
        EXPECT_EQ (button.getValue(), c.value);
    }
    EXPECT_EQ (delegate.events, ""); // host values are not reported back
}

TEST_F (NimbelLearnFixture, TheRingTurnsOnceATickAndThePulseStepsOnceAPaint)
{
    // One full turn takes 2520 ticks, which is 42 seconds at 60 ticks a second.
    const float step = juce::MathConstants<float>::twoPi / 2520.0f;
    EXPECT_FLOAT_EQ (button.getPhaseStep(), step);
    EXPECT_EQ (button.getPulseLength(), 24);

    ticks (5); // idle and at rest: nothing turns
    EXPECT_EQ (button.getPhase(), 0.0f);

    press();
    ticks (10);
    EXPECT_NEAR (button.getPhase(), 10.0f * step, 1e-6f);

    // The pulse heads for 0.3 in 24 paints, then back to 1.
    const double start = button.getPulse().current;
    EXPECT_EQ (button.getPulse().target, 0.3);
    ts::paintOnly (button);
    EXPECT_NEAR (button.getPulse().current, start + (0.3 - start) / 24.0, 1e-9);
    // Together with the paint above this makes 24, after which the pulse has arrived and its
    // target turns round to 1.
    for (int i = 1; i < 24; ++i)
        ts::paintOnly (button);
    EXPECT_NEAR (button.getPulse().current, 0.3, 1e-9);
    EXPECT_EQ (button.getPulse().target, 1.0);
    for (int i = 0; i < 24; ++i)
        ts::paintOnly (button);
    EXPECT_NEAR (button.getPulse().current, 1.0, 1e-9);
    EXPECT_EQ (button.getPulse().target, 0.3);
}

TEST_F (NimbelLearnFixture, LearnedAndAtRestTheRingIsRepaintedOncePerPixelItTurns)
{
    // Brings the button to rest in the learned state: 30 ticks finish the fade in and 60 the fade
    // out. The ring has turned by then too, so the checks below work with differences from a
    // painted phase, not with absolute angles.
    press();
    ticks (30);
    release();
    ticks (60); // faded out
    ASSERT_EQ (button.getMode(), AnimatedFilmstripComponent::idle);
    ASSERT_EQ (button.getLearnState(), HVLearnButton::learnedState);

    // The ring's rim is 50 px out: a pixel there is 1/50 rad, just over 8 ticks of 2 pi / 2520.
    const float step = juce::MathConstants<float>::twoPi / 2520.0f;
    // One tick is about 0.002493 rad and one pixel at the rim 0.02 rad, so the quotient is about
    // 8.02 and rounds up to 9. Eight ticks make 0.01995 rad, still short of a pixel.
    const int ticksPerPixel = (int) std::ceil ((1.0f / 50.0f) / step);
    ASSERT_EQ (ticksPerPixel, 9);
    ticks (1); // in step with the repaints
    // Ticks on until a repaint has just happened, that is, until the painted phase equals the
    // current one. Counting from anywhere else would bring the next repaint before the ninth tick.
    while (std::abs (button.getPhase() - button.getRepaintedPhase()) > 1e-7f)
        ticks (1);
    const float painted = button.getRepaintedPhase();
    ticks (ticksPerPixel - 1);
    EXPECT_EQ (button.getRepaintedPhase(), painted); // turned, but less than a pixel
    EXPECT_NEAR (button.getPhase(), painted + (float) (ticksPerPixel - 1) * step, 1e-5f);
    ticks (1);
    EXPECT_EQ (button.getRepaintedPhase(), button.getPhase());
}

TEST_F (NimbelLearnFixture, OnlyTheCircleRoundTheEarTakesTheMouse)
{
    struct Case
    {
        int x, y;
        bool inside;
    };
    // The circle has its centre at (100, 100) and a radius of 50. The diagonal points tell it from
    // a square: (136, 136) is 50.9 px away and outside, (134, 134) is 48.1 px away and inside.
    const Case cases[] = { { 100, 100, true }, { 149, 100, true }, { 151, 100, false }, { 100, 51, true },
                           { 100, 49, false }, { 136, 136, false }, { 134, 134, true }, { 2, 2, false } };
    for (const auto& c : cases)
        EXPECT_EQ (button.hitTest (c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST (NimbelLearnButton, WithoutItsStripItStillShowsItsState)
{
    HVLearnButton button (60.0f);
    button.setBounds (0, 0, 200, 200);
    button.setImages ({}, {}, {}, {}, {});
    EXPECT_EQ (button.getFrameCount(), 0);
    ts::pressAt (button, { 100, 100 });
    button.fadeTick();
    EXPECT_EQ (button.getMode(), AnimatedFilmstripComponent::idle);
    const auto image = ts::paintOnly (button, juce::Colours::black);
    // State must be visible even with no images at all, so the button has to draw something of its
    // own over the black.
    EXPECT_FALSE (ts::isSingleColour (image));
}

//==============================================================================
TEST (NimbelSwitch, ToggleOnAReleaseInsideItsBoundsInOneGesture)
{
    struct Case
    {
        float x, y;
        bool toggles;
    };
    // The bounds are 24 x 16 and their far edges count as inside, so a release at (24, 16)
    // toggles, while one pixel further right or down does not. This differs from
    // juce::Rectangle::contains, which leaves out the right and bottom edges.
    const Case cases[] = { { 12, 8, true }, { 24, 16, true }, { 0, 0, true }, { 25, 8, false }, { 12, 17, false }, { -1, 8, false } };
    for (const auto& c : cases)
    {
        ParamSwitchButton button;
        RecordingDelegate delegate;
        button.setBounds (0, 0, 24, 16);
        button.setParameterIndex (6);
        button.setDelegate (&delegate);
        button.setValue (1.0f, false);
        ts::pressAt (button, { 12, 8 });
        EXPECT_TRUE (button.isPressed());
        ts::releaseAt (button, { c.x, c.y });
        EXPECT_FALSE (button.isPressed());
        EXPECT_EQ (button.getValue(), c.toggles ? 0.0f : 1.0f) << c.x << ", " << c.y;
        // A release outside leaves no events at all, so the gesture cannot be opened by the press;
        // opening, value and closing all belong to the release.
        EXPECT_EQ (delegate.events, c.toggles ? "b6 v6 e6" : "") << c.x << ", " << c.y;
    }
}

TEST (NimbelSwitch, ShowsItsStateAndIsDimmedWhilePressed)
{
    ParamSwitchButton button;
    button.setBounds (0, 0, 24, 16);
    button.setImages (ts::solidImage (juce::Colours::blue, 48, 32), ts::solidImage (juce::Colours::white, 48, 32));
    struct Case
    {
        float value;
        bool pressed;
        juce::Colour expected;
    };
    // The pressed case has to stay last: the button is never released in this test, so a case
    // after it would be painted dimmed as well. The expected grey is 0.8 x 255 = 204.
    const Case cases[] = {
        { 0.0f, false, juce::Colours::blue }, { 0.49f, false, juce::Colours::blue }, { 0.5f, false, juce::Colours::white },
        { 1.0f, true, juce::Colour (204, 204, 204) }, // white at 0.8 over black
    };
    for (const auto& c : cases)
    {
        button.setValue (c.value, false);
        if (c.pressed)
            ts::pressAt (button, { 3, 3 });
        const auto image = ts::paintOnly (button, juce::Colours::black);
        EXPECT_TRUE (ts::closeTo (image.getPixelAt (12, 8), c.expected, 2)) << c.value;
    }
}

//==============================================================================
TEST (NimbelInfoView, PicksItsLayoutByWidth)
{
    struct Case
    {
        int width;
        InfoView::Layout layout;
    };
    // Both limits belong to the wider layout: 684 is the first wide width and 248 the first medium
    // one.
    for (const auto& c : { Case { 684, InfoView::Layout::wide }, Case { 683, InfoView::Layout::medium },
                           Case { 248, InfoView::Layout::medium }, Case { 247, InfoView::Layout::narrow } })
        EXPECT_EQ (InfoView::layoutFor (c.width), c.layout) << c.width;

    InfoView view;
    view.setInfo ("Gain:", "0.0dB", "Output gain level.", 0.5f, "-120dB", 9);
    view.setBounds (0, 0, 684, 56);
    // The areas depend on both the bounds and the text, so they are fetched again after each
    // change.
    auto a = view.getAreas();
    EXPECT_EQ (a.description.getY(), 16.0f); // one line, right of the value
    EXPECT_EQ (a.description.getX(), a.value.getRight() + 10.0f);
    // The track is the width less 12 px on both sides, 684 - 24 = 660, and the bar takes the
    // measure's share of it: 0.5 x 660 = 330.
    EXPECT_EQ (a.bar, juce::Rectangle<float> (12.0f, 42.0f, 330.0f, 2.0f));
    view.setBounds (0, 0, 683, 120);
    a = view.getAreas();
    // The width here is 683 - 12 = 671, so the description reaches the view's right edge. The
    // narrow layout's value below keeps a margin on both sides instead, 247 - 24 = 223.
    EXPECT_EQ (a.description, juce::Rectangle<float> (12.0f, 48.0f, 671.0f, 52.0f)); // below
    view.setInfo ("Idle:", "No input", "", 0.0f, "", 8);
    view.setBounds (0, 0, 247, 120);
    a = view.getAreas();
    EXPECT_TRUE (a.valueBelow);
    EXPECT_EQ (a.value, juce::Rectangle<float> (12.0f, 48.0f, 223.0f, 52.0f));
    EXPECT_TRUE (a.track.isEmpty()); // no measure, no bar
}

TEST (NimbelInfoView, DrawsTheBarOnlyWithAMeasure)
{
    InfoView view;
    view.setBounds (0, 0, 684, 56);
    view.setInfo ("Gain:", "0.0dB", "Output gain level.", 0.5f, "-120dB", 9);
    auto image = ts::paintOnly (view, juce::Colours::black);
    // The bar (0xcceeedeb) over the track (0x1aeeedeb) to 12 + 330, the track alone after it.
    const auto bar = over (0xcceeedeb, over (0x1aeeedeb, juce::Colours::black));
    // The samples sit beside the ends. The bar covers x 12 to 341, so 341 is its last column and
    // 343 is track; the track ends before 672, so 671 still shows it and 673 is bare background.
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (20, 42), bar, 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (341, 43), bar, 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (343, 42), over (0x1aeeedeb, juce::Colours::black), 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (671, 42), over (0x1aeeedeb, juce::Colours::black), 2));
    EXPECT_EQ (image.getPixelAt (673, 42), juce::Colours::black);

    view.setInfo ("Idle:", "Hold to create noise profile", "", 0.0f, "", 8);
    image = ts::paintOnly (view, juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (343, 42), juce::Colours::black);
}

TEST (NimbelInfoView, FadesInAndOutInSteps)
{
    InfoView view;
    view.setBounds (0, 0, 684, 56);
    EXPECT_EQ (view.getAlpha(), 0.0f);
    view.setInfo ("Mix:", "100%", "Mix dry/wet signal.", 1.0f, "100%", 7);
    EXPECT_TRUE (view.isShowing());
    EXPECT_TRUE (view.isTimerRunning());
    // The level rises by 0.2 a step and stops at 1.5, whereas the alpha stops at 1. The surplus
    // acts as a delay: after hide() the view stays fully opaque for two steps, at 1.3 and 1.1,
    // before it starts to fade.
    const float rising[] = { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.5f, 1.5f };
    for (const float level : rising)
    {
        // The callback is called directly, so the steps do not depend on real time. The alpha
        // check is looser than the level check because juce::Component keeps its alpha in eight
        // bits, in steps of about 0.004.
        view.timerCallback();
        EXPECT_NEAR (view.getLevel(), level, 1e-5f);
        EXPECT_NEAR (view.getAlpha(), std::min (level, 1.0f), 1e-2f);
    }
    view.hide();
    // hide() gives up the parameter index at once but keeps the text, which is still needed while
    // the view fades.
    EXPECT_EQ (view.getParameterIndex(), -1);
    const float falling[] = { 1.3f, 1.1f, 0.9f, 0.7f, 0.5f, 0.3f, 0.1f };
    for (const float level : falling)
    {
        view.timerCallback();
        EXPECT_NEAR (view.getLevel(), level, 1e-5f);
        EXPECT_EQ (view.getTitle(), "Mix:");
    }
    // From 0.1 a full step would go below zero; the level is held at 0 instead, and reaching it
    // clears the text and stops the timer.
    view.timerCallback();
    EXPECT_EQ (view.getLevel(), 0.0f);
    EXPECT_EQ (view.getAlpha(), 0.0f);
    EXPECT_TRUE (view.getTitle().isEmpty());
    EXPECT_TRUE (view.getMeasure().isEmpty());
    EXPECT_FALSE (view.isTimerRunning());
}

//==============================================================================
TEST (NimbelImageViews, FitAndCentreTheImageAndNeverEnlargeIt)
{
    struct Case
    {
        int imageWidth, imageHeight;
        juce::Rectangle<int> drawn; // in a 156 x 44 view
    };
    // Worked numbers: 312 x 88 and 312 x 44 are both halved to fit the width of 156, and the
    // second leaves (44 - 22) / 2 = 11 rows above. The 100 x 20 image keeps its size, with margins
    // of 28 and 12.
    const Case cases[] = {
        { 312, 88, { 0, 0, 156, 44 } },  // a double-density logo: half its pixels
        { 100, 20, { 28, 12, 100, 20 } }, // smaller than the view: as it is, centred
        { 312, 44, { 0, 11, 156, 22 } },  // wider: fitted to the width
    };
    for (const auto& c : cases)
    {
        NBLImageView view;
        view.setBounds (0, 0, 156, 44);
        view.setImage (ts::solidImage (juce::Colours::red, c.imageWidth, c.imageHeight));
        juce::Image canvas (juce::Image::ARGB, 156, 44, true);
        {
            juce::Graphics g (canvas);
            view.paint (g);
        }
        EXPECT_EQ (drawnArea (canvas), c.drawn) << c.imageWidth << " x " << c.imageHeight;
    }
}

TEST (NimbelPlate, IsAFaintRoundedPlateInTheBackgroundOnly)
{
    NimbelPlate plate;
    plate.setBounds (0, 0, 20, 10);
    // Both flags start as true, so the check passes only if the plate itself has turned off clicks
    // on it.
    bool self = true, children = true;
    plate.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    juce::Image canvas (juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g (canvas);
        g.fillAll (juce::Colours::black);
        // The plate's 20 x 10 bounds are drawn at double size from (10, 10), covering x 10 to 49
        // and y 10 to 29. Pixel (30, 20) is therefore in its middle and (5, 20) is to its left.
        plate.drawElementImage (g, { 0, 0, 40, 20 }, { 10, 10 });
    }
    EXPECT_TRUE (ts::closeTo (canvas.getPixelAt (30, 20), over (0x0dffffff, juce::Colours::black), 1));
    EXPECT_EQ (canvas.getPixelAt (5, 20), juce::Colours::black);
    EXPECT_LT (canvas.getPixelAt (10, 10).getBrightness(), canvas.getPixelAt (30, 20).getBrightness()); // the rounded corner
}
} // namespace
} // namespace nimbel
