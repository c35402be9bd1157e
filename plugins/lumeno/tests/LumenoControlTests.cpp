// Lumeno's knob, faders, level sliders and trigger lock: the mouse as a user moves it, the
// gestures the editor sees, where the faders take clicks, and what goes into the background.
#include "LumenoViewTestSupport.h"

#include "ui/LumenoKnob.h"
#include "ui/LumenoSlider.h"
#include "ui/LumenoTriangleSlider.h"
#include "ui/TrigLockButton.h"

#include <functional>
#include <memory>

namespace lumeno::test
{
namespace
{
/** One of the mouse controls at its size in the editor, bound to parameter 3. */
struct ControlCase
{
    const char* name;
    int width, height;
    double dragPerPixel; // value moved by one pixel of vertical drag, without Alt
    // Builds the control with the given Reports attached and returns it as the shared base type,
    // so one loop can run the same gestures on all the kinds.
    std::function<std::unique_ptr<pw::HVDragControl> (Reports&)> make;
};

// At half size this image gives a cap of 98 x 22, as wide as the faders in the table.
const juce::Image sliderCap = ts::solidImage (juce::Colours::red, 196, 44);

// The faders and the level slider move by one over their own height per pixel. Ten pixels are 10 /
// 145 = 0.069 on the tall fader and 10 x 0.45 / 60 = 0.075 on the knob.
const ControlCase controls[] = {
    // The knob turns by 0.45 of the pixels over at least 60 pixels (it is only 42 high).
    { "knob", 42, 42, 0.45 / 60.0, [] (Reports& r) {
          auto knob = std::make_unique<LumenoKnob>();
          knob->setup (3, {}, {}, &r);
          return std::unique_ptr<pw::HVDragControl> (std::move (knob)); } },
    { "fader", 98, 145, 1.0 / 145.0, [] (Reports& r) {
          auto fader = std::make_unique<LumenoSlider>();
          fader->setup (3, sliderCap, {}, &r);
          return std::unique_ptr<pw::HVDragControl> (std::move (fader)); } },
    { "stereo width fader", 98, 124, 1.0 / 124.0, [] (Reports& r) {
          auto fader = std::make_unique<LumenoSlider>();
          fader->setup (3, sliderCap, {}, &r);
          return std::unique_ptr<pw::HVDragControl> (std::move (fader)); } },
    { "level slider", 36, 149, 1.0 / 149.0, [] (Reports& r) {
          auto slider = std::make_unique<LumenoTriangleSlider>();
          slider->setup (3, ts::solidImage (juce::Colours::red, 72, 40), &r);
          return std::unique_ptr<pw::HVDragControl> (std::move (slider)); } },
};

struct Rig
{
    // The bounds are set before a test sends any mouse event, because the distance a drag covers
    // depends on the control's height.
    explicit Rig (const ControlCase& c) : control (c.make (reports))
    {
        control->setBounds (0, 0, c.width, c.height);
    }

    // Declared before control on purpose: members are built in this order, so reports exists when
    // make receives it, and it is destroyed after the control that points to it.
    Reports reports;
    std::unique_ptr<pw::HVDragControl> control;
};

// Dividing by 2.0f keeps half pixels: the level slider's middle is (18, 74.5).
juce::Point<float> middleOf (const ControlCase& c) { return { c.width / 2.0f, c.height / 2.0f }; }
} // namespace

// Dragging down lowers the value. Over 10 pixels the tall fader goes from 0.5 to 0.4310, or to
// 0.4931 with Alt, and the knob to 0.425 or 0.4925.
TEST (LumenoControls, ADragMovesByThePixelsOverTheHeightAndATenthWithAlt)
{
    for (const auto& c : controls)
    {
        for (const bool fine : { false, true })
        {
            Rig rig (c);
            // The false keeps this preparation out of the reports, so the events checked below
            // begin with the press.
            rig.control->setValue (0.5f, false);
            const auto start = middleOf (c);
            ts::pressAt (*rig.control, start);
            ts::dragTo (*rig.control, start + juce::Point<float> (0.0f, 10.0f), fine ? ts::alt : juce::ModifierKeys());
            ts::releaseAt (*rig.control, start + juce::Point<float> (0.0f, 10.0f));

            const auto expected = 0.5 - 10.0 * c.dragPerPixel * (fine ? 0.1 : 1.0);
            EXPECT_NEAR (rig.control->getValue(), expected, 1e-6) << c.name << (fine ? " with Alt" : "");
            // In these strings b opens a gesture, v reports a value and e closes the gesture, each
            // followed by the parameter's index.
            EXPECT_EQ (rig.reports.events, "b3 v3 e3") << c.name;
            // An assertion and not an expectation, because the next line reads element 0 and must
            // not run on an empty list.
            ASSERT_EQ (rig.reports.values.size(), 1u);
            EXPECT_EQ (rig.reports.values[0], rig.control->getValue());
        }
    }
}

// The 200 pixels are more than any control needs for its whole range: without a limit the fader
// would go from 0.98 to about 2.36. The ends are compared exactly, since a held value is 1 or 0
// without rounding.
TEST (LumenoControls, DragsStopAtBothEnds)
{
    for (const auto& c : controls)
    {
        Rig rig (c);
        const auto start = middleOf (c);
        rig.control->setValue (0.98f, false);
        ts::pressAt (*rig.control, start);
        ts::dragTo (*rig.control, start - juce::Point<float> (0.0f, 200.0f));
        // The release is back at the starting point, and the value must still be the end that the
        // drag reached.
        ts::releaseAt (*rig.control, start);
        EXPECT_EQ (rig.control->getValue(), 1.0f) << c.name;

        // The same control is used again, so this half also shows that the first gesture left
        // nothing behind that shifts the second.
        rig.control->setValue (0.02f, false);
        ts::pressAt (*rig.control, start);
        ts::dragTo (*rig.control, start + juce::Point<float> (0.0f, 200.0f));
        ts::releaseAt (*rig.control, start);
        EXPECT_EQ (rig.control->getValue(), 0.0f) << c.name;
    }
}

// The steps build on each other: 0.5 + 0.2 = 0.7, then 0.7 - 0.02 = 0.68, then five units would
// give 1.68 and are held at 1.
TEST (LumenoControls, TheWheelMovesAFifthPerUnitAndAFiftiethWithAlt)
{
    for (const auto& c : controls)
    {
        Rig rig (c);
        rig.control->setValue (0.5f, false);
        ts::wheel (*rig.control, 1.0f);
        EXPECT_NEAR (rig.control->getValue(), 0.7, 1e-6) << c.name;
        ts::wheel (*rig.control, -1.0f, ts::alt);
        EXPECT_NEAR (rig.control->getValue(), 0.68, 1e-6) << c.name;
        ts::wheel (*rig.control, 5.0f);
        EXPECT_EQ (rig.control->getValue(), 1.0f) << c.name;
        // A wheel step reports its value alone, with no b or e around it. The last step, which is
        // cut off at the end, is reported as well.
        EXPECT_EQ (rig.reports.events, "v3 v3 v3") << c.name;
    }
}

TEST (LumenoControls, ADoubleClickSetsTheDefaultInsideOneGesture)
{
    for (const auto& c : controls)
    {
        Rig rig (c);
        // The default is stored under index 3, the parameter the controls are bound to, and
        // differs from the 0.1 set next, so the change can be seen.
        rig.reports.defaults[3] = 0.805f;
        rig.control->setValue (0.1f, false);
        ts::doubleClickAt (*rig.control, middleOf (c));
        EXPECT_EQ (rig.control->getValue(), 0.805f) << c.name;
        // The whole double click must come out as one gesture with one value, not as a gesture for
        // each press.
        EXPECT_EQ (rig.reports.events, "b3 v3 e3") << c.name;
    }
}

// The value is read once after all the interactions. The empty event string covers the case in
// which two of them had an effect but cancelled each other out.
TEST (LumenoControls, ADisabledControlIgnoresPressDragWheelAndDoubleClick)
{
    for (const auto& c : controls)
    {
        Rig rig (c);
        // Different from the 0.4 below, so a double click that got through would change the value.
        rig.reports.defaults[3] = 0.0f;
        rig.control->setValue (0.4f, false);
        rig.control->setEnabled (false);
        const auto start = middleOf (c);
        ts::pressAt (*rig.control, start);
        ts::dragTo (*rig.control, start + juce::Point<float> (0.0f, 30.0f));
        ts::releaseAt (*rig.control, start);
        ts::wheel (*rig.control, 1.0f);
        ts::doubleClickAt (*rig.control, start);
        EXPECT_EQ (rig.control->getValue(), 0.4f) << c.name;
        EXPECT_EQ (rig.reports.events, "") << c.name;
    }
}

TEST (LumenoControls, AnOwnerClosingMidDragEndsTheOpenGestureOnce)
{
    for (const auto& c : controls)
    {
        Rig rig (c);
        const auto start = middleOf (c);
        ts::pressAt (*rig.control, start);
        ts::dragTo (*rig.control, start + juce::Point<float> (0.0f, 5.0f));
        // This call has to send the closing e itself. The release that follows finds no open
        // gesture and must not send a second one.
        rig.control->endOpenGesture();
        ts::releaseAt (*rig.control, start);
        EXPECT_EQ (rig.reports.events, "b3 v3 e3") << c.name;
    }
}

//==============================================================================
TEST (LumenoSlider, OnlyTheSquareAroundTheGripTakesClicks)
{
    // A fader of 145 with a 22-pixel cap: the grip's centre is 9 pixels below the cap's top,
    // which moves from 123 (value 0) to 0 (value 1); the 52-pixel square is centred on it but
    // never starts above the top.
    juce::Component parent;
    parent.setBounds (0, 0, 200, 200);
    // A new component starts invisible, and getComponentAt finds nothing in an invisible one.
    parent.setVisible (true);
    LumenoSlider fader;
    Reports reports;
    fader.setup (5, sliderCap, {}, &reports);
    parent.addAndMakeVisible (fader);
    fader.setBounds (50, 20, 98, 145);

    for (const float value : { 0.0f, 0.5f, 1.0f })
    {
        fader.setValue (value, false);
        // The grip's centre comes out at 132, 70.5 and 9 for the three values.
        const auto gripY = (145.0 - 22.0) * (1.0 - value) + 9.0;
        // The square's top is 106, 44.5 and 0; at value 1 it would be -17 without the limit.
        const auto top = std::max (0.0, gripY - 26.0);
        const auto bottom = top + 52.0;
        // Turns fader coordinates into the parent's, where the fader sits at (50, 20).
        const auto at = [&] (int x, double y) { return juce::Point<int> (50 + x, 20 + (int) y); };
        // The first and last whole rows inside the square: 106 to 144, 45 to 96 and 0 to 51. At
        // value 0 the square reaches below the fader, so its last row, 144, is the limit.
        const auto firstRow = std::ceil (top), lastRow = std::min (std::ceil (bottom) - 1.0, 144.0);

        EXPECT_EQ (parent.getComponentAt (at (49, gripY)), &fader) << value;
        // The square is centred in the width of 98: (98 - 52) / 2 = 23, so it takes columns 23 to
        // 74.
        EXPECT_EQ (parent.getComponentAt (at (23, firstRow)), &fader) << value;
        EXPECT_EQ (parent.getComponentAt (at (74, lastRow)), &fader) << value;

        // Outside the square, though inside the fader's bounds: the click falls through.
        EXPECT_EQ (parent.getComponentAt (at (22, gripY)), &parent) << value;
        EXPECT_EQ (parent.getComponentAt (at (75, gripY)), &parent) << value;
        EXPECT_EQ (parent.getComponentAt (at (49, lastRow + 1.0)), &parent) << value;
        // At value 1 the square starts on the fader's own first row, so there is no row of the
        // fader above it to test.
        if (firstRow > 0.0)
        {
            EXPECT_EQ (parent.getComponentAt (at (49, firstRow - 1.0)), &parent) << value;
        }
    }
}

TEST (LumenoSlider, DrawsTheShadowThenTheCapFromTheLeftAtHalfSizeAndDimsBoth)
{
    // The cap's top half is opaque red, its bottom half clear, so the blue shadow shows there.
    LumenoSlider fader;
    fader.setup (5, imageWithBlock (196, 44, { 0, 0, 196, 22 }, juce::Colours::red), {}, nullptr);
    fader.setCapShadow (imageWithBlock (196, 44, { 0, 22, 196, 22 }, juce::Colours::blue));
    fader.setBounds (0, 0, 98, 145);
    fader.setValue (0.5f, false);
    EXPECT_EQ (fader.getCapWidth(), 98.0f);
    EXPECT_EQ (fader.getCapHeight(), 22.0f);

    // The red half covers 61.5 to 72.5 and the blue one 72.5 to 83.5. The offsets below stay clear
    // of these borders, where rows are blended.
    const auto capTop = (1.0 - 0.5) * (145.0 - 22.0); // 61.5
    auto image = ts::paintOnly (fader);
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (0, (int) capTop + 3), juce::Colours::red, 4));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (97, (int) capTop + 3), juce::Colours::red, 4));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (49, (int) capTop + 18), juce::Colours::blue, 4));
    EXPECT_EQ (image.getPixelAt (49, (int) capTop - 2), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (49, (int) capTop + 24), juce::Colours::white);

    // Setting the same dimmed state twice may cost one repaint at most, hence the count of 1.
    auto counter = &RepaintCounter::installOn (fader);
    fader.setDimmed (true);
    fader.setDimmed (true);
    EXPECT_EQ (counter->count, 1);
    image = ts::paintOnly (fader);
    // Dimming draws at 0.6 opacity: over white the missing channels become 0.4 x 255 = 102.
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (49, (int) capTop + 3), juce::Colour (255, 102, 102)));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (49, (int) capTop + 18), juce::Colour (102, 102, 255)));
}

TEST (LumenoSlider, ItsTrackGoesIntoTheCanvasCentredWithItsTopAtTheFadersTop)
{
    juce::Component root;
    root.setBounds (0, 0, 200, 200);
    LumenoSlider fader;
    // The canvas has twice the editor's resolution, so this image lands there pixel for pixel: 290
    // rows from y 40 end at 329.
    fader.setup (5, sliderCap, ts::solidImage (juce::Colours::white, 24, 290), nullptr);
    root.addAndMakeVisible (fader);
    fader.setBounds (10, 20, 98, 145);

    // Canvas: the fader spans x 20..216, so the 24-pixel track spans 106..130, from y 40 down.
    auto canvas = renderCanvas (root, juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (106, 40), juce::Colours::white);
    EXPECT_EQ (canvas.getPixelAt (129, 329), juce::Colours::white);
    EXPECT_EQ (canvas.getPixelAt (105, 100), juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (130, 100), juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (110, 39), juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (110, 330), juce::Colours::black);

    fader.setDimmed (true);
    canvas = renderCanvas (root, juce::Colours::black);
    // Dimmed to 0.6 over black, white becomes 0.6 x 255 = 153.
    EXPECT_TRUE (ts::closeTo (canvas.getPixelAt (110, 100), juce::Colour (153, 153, 153)));
}

TEST (LumenoTriangleSlider, DrawsItsPointerFromTheLeftAtHalfSize)
{
    LumenoTriangleSlider slider;
    slider.setup (10, ts::solidImage (juce::Colours::red, 72, 40), nullptr);
    slider.setBounds (0, 0, 36, 149);

    for (const float value : { 0.0f, 0.25f, 1.0f })
    {
        slider.setValue (value, false);
        // The pointer is 20 high after halving, so its top has 149 - 20 = 129 pixels to travel.
        const auto top = (1.0 - value) * (149.0 - 20.0); // 129, 96.75, 0
        const auto image = ts::paintOnly (slider);
        // Rounding inwards picks rows that are fully covered: at 96.75 these are 97 to 115, while
        // 96 and 116 are blended.
        EXPECT_TRUE (ts::closeTo (image.getPixelAt (0, (int) std::ceil (top)), juce::Colours::red, 4)) << value;
        EXPECT_TRUE (ts::closeTo (image.getPixelAt (35, (int) std::floor (top + 20.0) - 1), juce::Colours::red, 4)) << value;
        if (top >= 1.0)
        {
            EXPECT_EQ (image.getPixelAt (10, (int) std::floor (top) - 1), juce::Colours::white) << value;
        }
        // At value 0 the pointer ends at the slider's bottom edge, so no row below it is left to
        // test.
        if (top + 20.0 < 148.0)
        {
            EXPECT_EQ (image.getPixelAt (10, (int) std::ceil (top + 20.0)), juce::Colours::white) << value;
        }
    }
}

//==============================================================================
TEST (LumenoKnob, ItsSideGoesIntoTheCanvasAtTheCornerPlusMinusEightEighteen)
{
    juce::Component root;
    root.setBounds (0, 0, 200, 200);
    LumenoKnob knob;
    knob.setup (0, ts::solidImage (juce::Colours::blue, 84, 84), ts::solidImage (juce::Colours::red, 100, 84), nullptr);
    root.addAndMakeVisible (knob);
    knob.setBounds (100, 50, 42, 42);

    // The knob's corner is at (200, 100) in the canvas: the side covers 192..291 x 118..201.
    const auto canvas = renderCanvas (root, juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (192, 118), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (291, 201), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (191, 150), juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (292, 150), juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (240, 117), juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (240, 202), juce::Colours::black);
    // An exact count with no tolerance: a side that was scaled, blended or partly covered would
    // leave fewer pure red pixels.
    EXPECT_EQ (countPixels (canvas, juce::Colours::red, 0), 100 * 84);

    // The top image turns in the knob's own paint, scaled to its 42 pixels.
    knob.setValue (0.5f, false);
    const auto top = ts::paintOnly (knob);
    // Leaves room for blended edges: 1681 of 1764 pixels. A square turned by 45 degrees would fill
    // only about 83 percent of the view, so the middle value must stand square to it.
    EXPECT_GE (countPixels (top, juce::Colours::blue, 4), 41 * 41);
}

//==============================================================================
TEST (TrigLockButton, ShowsItsLampOnlyWhileOnAndTogglesOnAClickRunningTheActionOnce)
{
    TrigLockButton button;
    button.setImages (ts::solidImage (juce::Colours::green, 36, 36), ts::solidImage (juce::Colours::grey, 190, 36), false);
    button.setBounds (0, 0, 95, 18);
    std::vector<bool> actions;
    // The action gets the button and its new state. Collecting the states shows both how often it
    // ran and with what.
    button.onClick = [&] (juce::Component* source, bool state)
    {
        EXPECT_EQ (source, &button);
        actions.push_back (state);
    };

    // While off, the button's own paint leaves the ground untouched; the caption is not drawn here
    // but in the canvas.
    EXPECT_TRUE (ts::isSingleColour (ts::paintOnly (button)));

    // This point lies to the right of the 18-pixel lamp, so the caption's area takes clicks too.
    ts::pressAt (button, { 40.0f, 9.0f });
    ts::releaseAt (button, { 40.0f, 9.0f });
    EXPECT_TRUE (button.getState());
    EXPECT_EQ (actions, (std::vector<bool> { true }));
    auto image = ts::paintOnly (button);
    EXPECT_EQ (countPixels (image, juce::Colours::green, 0), 18 * 18);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (17, 17), juce::Colours::green);
    EXPECT_EQ (image.getPixelAt (18, 9), juce::Colours::white);

    // A release outside does not toggle; the next click turns it off.
    ts::pressAt (button, { 40.0f, 9.0f });
    // 120 is past the button's width of 95.
    ts::releaseAt (button, { 120.0f, 9.0f });
    EXPECT_TRUE (button.getState());
    ts::pressAt (button, { 40.0f, 9.0f });
    ts::releaseAt (button, { 40.0f, 9.0f });
    EXPECT_FALSE (button.getState());
    // Two entries for three presses: the one released outside ran no action.
    EXPECT_EQ (actions, (std::vector<bool> { true, false }));
    EXPECT_TRUE (ts::isSingleColour (ts::paintOnly (button)));
}

TEST (TrigLockButton, ItsCaptionGoesIntoTheCanvasCentredOverTheButton)
{
    juce::Component root;
    root.setBounds (0, 0, 200, 60);
    TrigLockButton button;
    button.setImages ({}, imageWithBlock (190, 36, { 0, 0, 36, 36 }, juce::Colours::red), true);
    root.addAndMakeVisible (button);
    // At double scale the button covers 190 x 36 from (10, 20), exactly the caption's size, so
    // centring adds no offset.
    button.setBounds (5, 10, 95, 18);

    // The socket at the caption's left lies under the lamp's square (canvas 10..45 x 20..55).
    const auto canvas = renderCanvas (root, juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (10, 20), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (45, 55), juce::Colours::red);
    EXPECT_EQ (canvas.getPixelAt (9, 30), juce::Colours::black);
    EXPECT_EQ (canvas.getPixelAt (46, 30), juce::Colours::black);
    EXPECT_EQ (countPixels (canvas, juce::Colours::red, 0), 36 * 36);
}
} // namespace lumeno::test
