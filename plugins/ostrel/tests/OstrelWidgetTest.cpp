// Ostrel's own controls as a user moves them: the knob, the switch with its alt-press, the radio
// groups and the delay filter pad, each reporting to a callback that records what it hears.

#include "OstrelParameters.h"
#include "ui/DelayFilterView.h"
#include "ui/EKnob.h"
#include "ui/ERadioButtons.h"
#include "ui/ESwitchButton.h"

#include <ComponentTestEvents.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ostrel
{
namespace
{
namespace ts = harvelin::testsupport;
using harvelin::legacy_widgets::EComponent;

const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };

/** What a control reports, in order, as text ("touch2 begin2 value2 end2"), with the values. */
struct RecordingCallback : harvelin::legacy_widgets::QDUICallback
{
    void valueChanged (EComponent*, int index, float value) override { add ("value", index, value); }
    void controlTouched (EComponent*, int index) override { add ("touch", index); }
    void beginGesture (EComponent*, int index) override { add ("begin", index); }
    void endGesture (EComponent*, int index) override { add ("end", index); }
    void altClicked (EComponent*, int index, float value) override { add ("alt", index, value); }
    // Gives each index a default of its own, such as 0.1 for index 2, so a reset that asked for
    // another parameter's default is noticed.
    float getDefaultValue (int index) override { return 0.05f * (float) index; }
    // Passes the integer through a replaceable function. It returns its argument unless a test
    // swaps it, as the radio group's test does to see that the result is used.
    int reservedIntHookB (EComponent*, int, int value) override { return hookB (value); }

    void add (const char* kind, int index, float value = 0.0f)
    {
        events += (events.empty() ? "" : " ") + std::string (kind) + std::to_string (index);
        if (std::string (kind) == "value" || std::string (kind) == "alt")
            values.push_back (value);
    }
    void clear()
    {
        events.clear();
        values.clear();
    }

    std::function<int (int)> hookB = [] (int v) { return v; };
    std::string events;
    std::vector<float> values;
};

//==============================================================================
struct KnobTest : ::testing::Test
{
    // The odd size puts the centre at 29.5, which the painting test relies on. Index 2 is the
    // number that appears in the recorded events.
    KnobTest()
    {
        knob.setBounds (0, 0, 59, 59);
        knob.setCallback (&callback);
        knob.setParameterIndex (2);
    }

    /** A press at y, drags through ys, a release at the last one. */
    void drag (float from, const std::vector<float>& ys, juce::ModifierKeys mods = {})
    {
        ts::pressAt (knob, { 30.0f, from });
        float last = from;
        for (const float y : ys)
            ts::dragTo (knob, { 30.0f, last = y }, mods);
        ts::releaseAt (knob, { 30.0f, last });
    }

    EKnob knob;
    RecordingCallback callback;
};

TEST_F (KnobTest, DragsMoveByTwoThousandthsPerPixelUpwardAndClamp)
{
    struct Case
    {
        const char* what;
        float start, from;
        std::vector<float> ys;
        bool fine;
        std::vector<float> expected; // the value reported after each drag event
    };
    // The y axis points down, so a smaller y raises the value. Ten pixels up are worth 0.02, or
    // 0.002 with ctrl. "Past the top" would reach 1.01 after its first drag and is held at 1; the
    // second drag changes nothing but is still reported.
    const Case cases[] = {
        { "up 10 px", 0.5f, 30.0f, { 25.0f, 20.0f }, false, { 0.5f + 5 * 0.002f, 0.5f + 10 * 0.002f } },
        { "down 10 px", 0.5f, 30.0f, { 40.0f }, false, { 0.5f - 10 * 0.002f } },
        { "up 10 px with ctrl", 0.5f, 30.0f, { 20.0f }, true, { 0.5f + 10 * 0.0002f } },
        { "down 30 px with ctrl", 0.5f, 10.0f, { 40.0f }, true, { 0.5f - 30 * 0.0002f } },
        { "past the top", 0.99f, 50.0f, { 40.0f, -200.0f }, false, { 1.0f, 1.0f } },
        { "past the bottom", 0.01f, 0.0f, { 300.0f }, false, { 0.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        knob.setValue (c.start, false);
        // Cleared after the start value is set, so that only the drag's own reports are compared.
        callback.clear();
        drag (c.from, c.ys, c.fine ? ctrl : juce::ModifierKeys());

        // However many drag events arrive, there is one touch, one begin and one end around them.
        std::string shape = "touch2 begin2";
        for (size_t i = 0; i < c.expected.size(); ++i)
            shape += " value2";
        EXPECT_EQ (callback.events, shape + " end2");
        ASSERT_EQ (callback.values.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR (callback.values[i], c.expected[i], 1e-6f) << i;
        EXPECT_NEAR (knob.getValue(), c.expected.back(), 1e-6f);
        EXPECT_FALSE (knob.isDragging());
    }
}

TEST_F (KnobTest, WheelAltClickAndDoubleClick)
{
    struct Case
    {
        const char* what;
        float start;
        std::function<void (EKnob&)> act;
        const char* events;
        float expected;
    };
    // The wheel moves the value by 0.2 per unit, so 0.25 gives 0.05, and it reports without touch
    // or gesture. The alt-click reports the default 0.1 in the same bare way; the 30 pixels
    // dragged after it would add 0.06 if the press had started a drag.
    const Case cases[] = {
        { "wheel up", 0.5f, [] (EKnob& k) { ts::wheel (k, 0.25f); }, "value2", 0.55f },
        { "wheel down", 0.5f, [] (EKnob& k) { ts::wheel (k, -0.5f); }, "value2", 0.4f },
        { "wheel at the top is still reported", 1.0f, [] (EKnob& k) { ts::wheel (k, 1.0f); }, "value2", 1.0f },
        { "a press and release without a drag", 0.9f,
          [] (EKnob& k) { ts::pressAt (k, { 30, 30 }); ts::releaseAt (k, { 30, 30 }); }, "touch2 begin2 end2", 0.9f },
        { "alt-click sets the default and a drag after it does nothing", 0.9f,
          [] (EKnob& k) { k.mouseDown (ts::mouseEventAt (k, { 30, 30 }, ts::alt)); ts::dragTo (k, { 30, 0 }); ts::releaseAt (k, { 30, 0 }); },
          "value2", 0.05f * 2 },
        { "double-click does nothing", 0.7f, [] (EKnob& k) { ts::doubleClickAt (k, { 30, 30 }); }, "", 0.7f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        knob.setValue (c.start, false);
        callback.clear();
        c.act (knob);
        EXPECT_EQ (callback.events, c.events);
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-6f);
        // A plain press and release and a double-click report no value, so there is nothing to
        // compare for them.
        if (! callback.values.empty())
        {
            EXPECT_NEAR (callback.values.back(), c.expected, 1e-6f);
        }
    }
}

TEST_F (KnobTest, StepsShowTheStepTheProcessorUses)
{
    // The eight-step delay time knob lights (k + 1) / 8 of its ring for the step k the processor
    // takes: the delay in beats, 0.25 per step, over the largest, 2 beats.
    knob.setSteps (8);
    // The values sit on both sides of the step borders: 0.124 is still step 0 and lights 1/8,
    // 0.125 is step 1 and lights 2/8. The full value 1.0 has to share the last step with 0.999, or
    // the ring would be lit past its end.
    for (const float v : { 0.0f, 0.1f, 0.124f, 0.125f, 0.2f, 0.25f, 0.3f, 0.5f, 0.874f, 0.875f, 0.999f, 1.0f })
    {
        knob.setValue (v, false);
        // The expected value comes from the mapping for the delay time, so a change to the steps
        // on one side alone fails here.
        EXPECT_FLOAT_EQ (knob.getLitFraction(), mapping::delayBeats (v) / 2.0f) << v;
    }
    // 0.25 * 8 = 2, and step 2 lights three eighths, which stands for 0.75 beats.
    knob.setValue (0.25f, false);
    EXPECT_FLOAT_EQ (knob.getLitFraction(), 3.0f / 8.0f) << "the third step at the default";

    // Zero steps make the knob continuous again: the lit part is the value itself.
    knob.setSteps (0);
    for (const float v : { 0.0f, 0.3f, 0.5f, 1.0f })
    {
        knob.setValue (v, false);
        EXPECT_FLOAT_EQ (knob.getLitFraction(), v) << v;
    }
}

TEST_F (KnobTest, TheArcRunsClockwiseFromSixOClockInTheKnobsColour)
{
    // At 0.25 of an eight-step knob the arc covers 3/8 of the ring: from six o'clock (180
    // degrees clockwise from twelve) to 315 degrees.
    const juce::Colour colour (0xff31abe8);
    knob.setColour (colour);
    knob.setSteps (8);
    knob.setValue (0.25f, false);
    const auto image = ts::paintOnly (knob, juce::Colours::black);

    // Reads the pixel at an angle, counted clockwise from twelve as JUCE does, and a distance from
    // the centre. At 180 degrees and radius 25.5 that is the point (29.5, 55).
    const auto at = [&] (float degrees, float radius)
    {
        const auto p = juce::Point<float> (29.5f, 29.5f).getPointOnCircumference (radius, juce::degreesToRadians (degrees));
        return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
    };
    const float arcRadius = 59.0f / 2.0f - 4.0f;
    // These angles and the unlit ones below stay at least 10 degrees away from both ends of the
    // arc, so smoothed edges do not decide the result. The unlit part must keep the exact
    // background colour.
    for (const float degrees : { 190.0f, 250.0f, 300.0f })
        EXPECT_TRUE (ts::closeTo (at (degrees, arcRadius), colour, 40)) << degrees;
    for (const float degrees : { 330.0f, 0.0f, 90.0f, 170.0f })
        EXPECT_EQ (at (degrees, arcRadius), juce::Colours::black) << degrees;
    // The end dot sits on the radius width/2 - 12.
    EXPECT_GT (at (315.0f, 59.0f / 2.0f - 12.0f).getBlue(), 100) << "the dot";
    // At this angle the arc is lit further out, but the dot's radius must be empty: the dot marks
    // only the end.
    EXPECT_EQ (at (250.0f, 59.0f / 2.0f - 12.0f), juce::Colours::black);
}

//==============================================================================
TEST (OstrelSwitchButton, AnAltPressReportsAndItsReleaseDoesNotToggle)
{
    ESwitchButton button;
    RecordingCallback callback;
    button.setImages (ts::solidImage (juce::Colours::grey, 40, 20), ts::solidImage (juce::Colours::white, 40, 20));
    button.setCallback (&callback);
    button.setParameterIndex (3);

    button.mouseDown (ts::mouseEventAt (button, { 5, 5 }, ts::alt));
    // The release after an alt-press must be swallowed. If it counted as the end of a click, the
    // switch would turn on and a "value3" would follow the "alt3".
    ts::releaseAt (button, { 5, 5 });
    EXPECT_EQ (callback.events, "alt3");
    EXPECT_FALSE (button.isOn());

    // A plain click toggles and reports; so does the next.
    callback.clear();
    ts::pressAt (button, { 5, 5 });
    ts::releaseAt (button, { 5, 5 });
    EXPECT_TRUE (button.isOn());
    ts::pressAt (button, { 5, 5 });
    ts::releaseAt (button, { 5, 5 });
    EXPECT_FALSE (button.isOn());
    EXPECT_EQ (callback.events, "value3 value3");
    // The earlier alt-press is not in here because the recording was cleared after it.
    EXPECT_EQ (callback.values, (std::vector<float> { 1.0f, 0.0f }));
}

//==============================================================================
struct RadioTest : ::testing::Test
{
    // The buttons are 40 by 20 with a gap of 10, the group sits at (16, 64) and reports as
    // parameter 7. Without images each pair is empty, which shows that the layout comes from the
    // given size and not from the pictures.
    void setUpGroup (int count, ERadioButtons::Direction direction, float value, bool withImages = true)
    {
        std::vector<ERadioButtons::ImagePair> images;
        for (int i = 0; i < count; ++i)
            images.push_back (withImages ? ERadioButtons::ImagePair { ts::solidImage (juce::Colours::grey, 40, 20),
                                                                     ts::solidImage (juce::Colours::white, 40, 20) }
                                         : ERadioButtons::ImagePair {});
        group.setup (images, direction, 10, { 16, 64 }, { 40, 20 }, 7, value, &callback);
    }
    void click (int index)
    {
        auto& button = group.getButton (index);
        ts::pressAt (button, { 4, 4 });
        ts::releaseAt (button, { 4, 4 });
    }
    // Collects all lit buttons instead of stopping at the first, so that two lit at once, or none,
    // fail the comparison.
    std::vector<int> lit()
    {
        std::vector<int> on;
        for (int i = 0; i < group.getNumButtons(); ++i)
            if (group.getButton (i).isOn())
                on.push_back (i);
        return on;
    }

    ERadioButtons group;
    RecordingCallback callback;
};

TEST_F (RadioTest, SetupLaysOutTheButtonsAndSelectsTheNearestToTheValue)
{
    struct Case
    {
        int count;
        ERadioButtons::Direction direction;
        float value;
        bool images;
        int selected;
        juce::Rectangle<int> bounds, lastButton;
    };
    using D = ERadioButtons::Direction;
    // The nearest button is value * (count - 1), rounded: 0.428571 * 7 gives 3 and 0.5 * 4 gives
    // 2. A vertical group of eight is 8 * 20 + 7 * 10 = 230 high. The last button's bounds are
    // relative to the group, so it starts at 7 * 30 = 210.
    const Case cases[] = {
        { 8, D::vertical, 0.428571f, true, 3, { 16, 64, 40, 8 * 20 + 7 * 10 }, { 0, 7 * 30, 40, 20 } },
        { 5, D::horizontal, 0.5f, true, 2, { 16, 64, 5 * 40 + 4 * 10, 20 }, { 4 * 50, 0, 40, 20 } },
        { 8, D::horizontal, 1.0f, false, 7, { 16, 64, 8 * 40 + 7 * 10, 20 }, { 7 * 50, 0, 40, 20 } }, // no images
        { 8, D::vertical, 0.0f, true, 0, { 16, 64, 40, 230 }, { 0, 210, 40, 20 } },
    };
    for (const auto& c : cases)
    {
        // The same group is set up again for each case, so buttons from the previous setup must
        // not remain when the count goes from eight to five.
        setUpGroup (c.count, c.direction, c.value, c.images);
        EXPECT_EQ (group.getNumButtons(), c.count);
        EXPECT_EQ (group.getSelectedIndex(), c.selected);
        EXPECT_EQ (lit(), std::vector<int> { c.selected });
        EXPECT_EQ (group.getBounds(), c.bounds);
        EXPECT_EQ (group.getButton (c.count - 1).getBounds(), c.lastButton);
        // Inside the group a button's parameter index is its position, while reports to the
        // callback carry the group's own index.
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ (group.getButton (i).getParameterIndex(), i);
    }
    EXPECT_TRUE (callback.events.empty()) << "setting up reports nothing";
}

TEST_F (RadioTest, ClicksSelectAndReportTheirShareOfTheGroup)
{
    setUpGroup (8, ERadioButtons::Direction::vertical, 0.0f);
    click (5);
    // The report goes out under the group's index 7, not under the button's index 5, and its value
    // is 5 / (8 - 1).
    EXPECT_EQ (callback.events, "value7");
    ASSERT_EQ (callback.values.size(), 1u);
    EXPECT_FLOAT_EQ (callback.values[0], 5.0f / 7.0f);
    EXPECT_EQ (lit(), std::vector<int> { 5 });
    EXPECT_FLOAT_EQ (group.getValue(), 5.0f / 7.0f);

    // The selected one again: it stays on and nothing is reported.
    callback.clear();
    click (5);
    EXPECT_EQ (lit(), std::vector<int> { 5 });
    EXPECT_TRUE (callback.events.empty());

    // An alt-click reports the button's share and selects nothing.
    group.getButton (2).mouseDown (ts::mouseEventAt (group.getButton (2), { 4, 4 }, ts::alt));
    ts::releaseAt (group.getButton (2), { 4, 4 });
    EXPECT_EQ (callback.events, "alt7");
    EXPECT_FLOAT_EQ (callback.values[0], 2.0f / 7.0f);
    EXPECT_EQ (lit(), std::vector<int> { 5 });
}

TEST_F (RadioTest, SettingTheValueSelectsSilentlyThroughTheIntegerHook)
{
    setUpGroup (8, ERadioButtons::Direction::vertical, 0.0f);
    struct Case
    {
        float value;
        int selected;
    };
    // 0.07 * 7 = 0.49 rounds to button 0 and 0.08 * 7 = 0.56 to button 1. Values outside 0 to 1 go
    // to the nearest end. NaN has to be caught before it is turned into an integer, which has no
    // defined result for it, and selects the first button.
    for (const auto& c : { Case { 0.428571f, 3 }, Case { 1.0f, 7 }, Case { 0.07f, 0 }, Case { 0.08f, 1 }, Case { 2.0f, 7 },
                           Case { -1.0f, 0 }, Case { std::nanf (""), 0 } })
    {
        group.setValue (c.value, true);
        EXPECT_EQ (group.getSelectedIndex(), c.selected) << c.value;
        EXPECT_EQ (lit(), std::vector<int> { c.selected }) << c.value;
    }
    // The hook receives the rounded index and its answer is what gets selected: 1/7 becomes 1, and
    // 7 - 1 = 6.
    callback.hookB = [] (int v) { return 7 - v; };
    group.setValue (1.0f / 7.0f, true);
    EXPECT_EQ (group.getSelectedIndex(), 6);
    EXPECT_TRUE (callback.events.empty());
}

//==============================================================================
struct PadTest : ::testing::Test
{
    // Indices 3 and 4 are the low-cut handle's x and y, 5 and 6 the high-cut handle's. A handle's
    // point is x * 154 across and (1 - y) * 73 down.
    PadTest()
    {
        pad.setBounds (0, 0, 154, 73);
        pad.setParameterIndices (3, 4, 5, 6);
        pad.setCallback (&callback);
    }
    // Setting values this way reports nothing: the alt-press test places the handles without
    // clearing the recording and then expects only the two values of its reset.
    void place (float lowX, float lowY, float highX, float highY)
    {
        pad.setValueFor (3, lowX);
        pad.setValueFor (4, lowY);
        pad.setValueFor (5, highX);
        pad.setValueFor (6, highY);
    }
    std::array<float, 4> values() { return { pad.getValueFor (3), pad.getValueFor (4), pad.getValueFor (5), pad.getValueFor (6) }; }

    DelayFilterView pad;
    RecordingCallback callback;
};

TEST_F (PadTest, StartsAtItsOwnValuesAndAnswersPerParameter)
{
    EXPECT_EQ (values(), (std::array<float, 4> { 0.3f, 0.7f, 0.8f, 0.5f }));
    // Index 7 belongs to no handle: reading it gives 0 and writing to it changes none of the four
    // values.
    EXPECT_EQ (pad.getValueFor (7), 0.0f);
    pad.setValueFor (7, 0.9f);
    EXPECT_EQ (values(), (std::array<float, 4> { 0.3f, 0.7f, 0.8f, 0.5f }));
}

TEST_F (PadTest, APressTakesTheNearerHandleAndATieGoesToHighCut)
{
    // Low-cut at (0.25, 0.5) and high-cut at (0.75, 0.5): (38.5, 36.5) and (115.5, 36.5).
    place (0.25f, 0.5f, 0.75f, 0.5f);
    struct Case
    {
        juce::Point<float> at;
        DelayFilterView::Handle handle;
    };
    // Any point of the pad grabs a handle, however far away. From (76, 70) the low-cut is 37.5
    // pixels away across and the high-cut 39.5, while x = 77 lies 38.5 from both and goes to the
    // high-cut.
    const Case cases[] = {
        { { 38.5f, 36.5f }, DelayFilterView::lowCut },   { { 0.0f, 0.0f }, DelayFilterView::lowCut },
        { { 76.0f, 70.0f }, DelayFilterView::lowCut },   { { 77.0f, 10.0f }, DelayFilterView::highCut }, // the tie
        { { 78.0f, 36.5f }, DelayFilterView::highCut },  { { 154.0f, 73.0f }, DelayFilterView::highCut },
    };
    for (const auto& c : cases)
    {
        // Asking for the handle and pressing must agree, since the answer is compared with the
        // handle the press really takes.
        EXPECT_EQ (pad.handleAt (c.at), c.handle) << c.at.toString();
        ts::pressAt (pad, c.at);
        EXPECT_EQ (pad.getDraggedHandle(), c.handle);
        ts::releaseAt (pad, c.at);
    }
}

TEST_F (PadTest, DragsMoveTheHandleAndReportBothValuesInsideBothGestures)
{
    struct Case
    {
        const char* what;
        juce::Point<float> from, to;
        bool fine;
        std::array<float, 4> expected;
        const char* events;
    };
    // Handles at (46.2, 21.9) and (123.2, 36.5).
    const Case cases[] = {
        { "low-cut right and up", { 46.0f, 22.0f }, { 56.0f, 17.0f }, false, { 0.3f + 0.04f, 0.7f + 0.02f, 0.8f, 0.5f },
          "begin3 begin4 value3 value4 end3 end4" },
        { "high-cut left and down with ctrl", { 123.0f, 36.0f }, { 113.0f, 41.0f }, true,
          { 0.3f, 0.7f, 0.8f - 0.008f, 0.5f - 0.004f }, "begin5 begin6 value5 value6 end5 end6" },
        { "low-cut into the top left corner", { 46.0f, 22.0f }, { -400.0f, -300.0f }, false, { 0.0f, 1.0f, 0.8f, 0.5f },
          "begin3 begin4 value3 value4 end3 end4" },
        { "high-cut into the bottom right corner", { 123.0f, 36.0f }, { 500.0f, 300.0f }, false, { 0.3f, 0.7f, 1.0f, 0.0f },
          "begin5 begin6 value5 value6 end5 end6" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        place (0.3f, 0.7f, 0.8f, 0.5f);
        callback.clear();
        ts::pressAt (pad, c.from);
        // The handle moves by 0.004 per pixel in both directions, and by a fifth of that with
        // ctrl, counted from the press. Ten pixels right and five up give +0.04 and +0.02. The
        // handle does not follow the pointer one to one: ten of 154 pixels would be about 0.065.
        ts::dragTo (pad, c.to, c.fine ? ctrl : juce::ModifierKeys());
        ts::releaseAt (pad, c.to);
        // Both gestures are open before the first value and close only after the second, even when
        // just one axis would have moved far.
        EXPECT_EQ (callback.events, c.events);
        const auto now = values();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (now[i], c.expected[i], 1e-5f) << i;
        ASSERT_EQ (callback.values.size(), 2u);
        // The sixth character of the event text is the first index reported, so '3' means the
        // low-cut pair at positions 0 and 1, and '5' the high-cut pair at 2 and 3.
        const size_t slot = c.events[5] == '3' ? 0 : 2;
        EXPECT_FLOAT_EQ (callback.values[0], now[slot]);
        EXPECT_FLOAT_EQ (callback.values[1], now[slot + 1]);
    }
}

TEST_F (PadTest, AnAltPressResetsTheNearerHandleToItsDefaults)
{
    place (0.3f, 0.7f, 0.8f, 0.5f);
    // The high-cut handle at (123.2, 36.5) is the nearer one. The drag and release that follow
    // must leave the reset values alone.
    pad.mouseDown (ts::mouseEventAt (pad, { 120.0f, 40.0f }, ts::alt));
    ts::dragTo (pad, { 10.0f, 10.0f });
    ts::releaseAt (pad, { 10.0f, 10.0f });
    EXPECT_EQ (callback.events, "value5 value6") << "no drag, no gesture of its own";
    // The defaults are asked from the callback, 0.25 and 0.3, and are not the 0.8 and 0.5 the pad
    // starts with.
    EXPECT_EQ (values(), (std::array<float, 4> { 0.3f, 0.7f, 0.05f * 5, 0.05f * 6 }));
}

TEST_F (PadTest, HandlesAndCurvesPaintWhereTheValuesPutThem)
{
    // Handles at (38.5, 36.5) and (115.5, 14.6): white rings 8 pixels across drawn from
    // (x - 4, y - 2), so centred 2 pixels below the handle's point.
    place (0.25f, 0.5f, 0.75f, 0.8f);
    const auto image = ts::paintOnly (pad, juce::Colours::black);
    // A threshold instead of pure white, because smoothed ring edges mix with what lies beneath.
    const auto white = [&] (int x, int y) { return image.getPixelAt (x, y).getBrightness() > 0.8f; };
    EXPECT_TRUE (white (35, 38));  // the low-cut ring's left side
    EXPECT_TRUE (white (41, 38));  // its right side
    EXPECT_FALSE (white (38, 38)); // its hole
    // The ring is centred at (115.5, 16.6) and reaches from 111.5 to 119.5, so x = 118 is on its
    // right side and x = 115 in its hole.
    EXPECT_TRUE (white (118, 16));
    EXPECT_FALSE (white (115, 16));
    // Between the filters' slopes the passband is filled; above both curves, nothing.
    EXPECT_NE (image.getPixelAt (77, 60), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (77, 2), juce::Colours::black);
}
} // namespace
} // namespace ostrel
