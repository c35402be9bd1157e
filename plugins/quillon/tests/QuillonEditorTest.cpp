// Quillon's editor as a user and a host meet it: where every control sits on the front and the
// back panel, what each kind of control does under the mouse, the gestures a host sees, the value
// read-outs, and what the 16 ms timer shows.

#include "QuillonEditorTestSupport.h"

#include <widgets-callback/SharedFonts.h>

#include <cmath>

namespace quillon::test
{
namespace
{
namespace kit = harvelin::callback_widgets;
using R = juce::Rectangle<int>;

// One expected position. The bounds are relative to the component's parent, and the text only
// labels a failure.
struct Placement
{
    const char* what;
    juce::Component* component;
    R bounds;
};

// A null component ends this helper at that row: the rows after it go unchecked, while the calling
// test carries on, since ASSERT_NE returns only from the function it stands in.
void expectPlacements (const std::vector<Placement>& rows)
{
    for (const auto& row : rows)
    {
        ASSERT_NE (row.component, nullptr) << row.what;
        EXPECT_EQ (row.component->getBounds(), row.bounds) << row.what;
    }
}

//==============================================================================
TEST_F (EditorFixture, TheFrontAndBackPanelsSitWhereTheLayoutPutsThem)
{
    EXPECT_EQ (editor->getWidth(), 667);
    EXPECT_EQ (editor->getHeight(), 300);
    EXPECT_FALSE (editor->isResizable());

    auto& settings = editor->getSettingsView();
    auto& browser = editor->getPresetController().view;
    // The browser panel and the settings view are not yet children of the editor, but they already
    // have their bounds: the layout places them while they are detached, so opening one needs no
    // new layout.
    expectPlacements ({
        { "tape view", &editor->getTapeView(), { 44, 25, 224, 132 } },
        { "TAPE QUALITY", editor->getControlFor (tapeQualityIndex), { 3, 183, 112, 112 } },
        { "HEAD QUALITY", editor->getControlFor (headQualityIndex), { 103, 183, 112, 112 } },
        { "MOTOR QUALITY", editor->getControlFor (motorQualityIndex), { 203, 183, 112, 112 } },
        { "left meter", &editor->getMeter (0), { 361, 25, 138, 92 } },
        { "right meter", &editor->getMeter (1), { 504, 25, 138, 92 } },
        { "INPUT GAIN", editor->getControlFor (inputGainIndex), { 370, 211, 84, 84 } },
        { "OUTPUT GAIN", editor->getControlFor (outputGainIndex), { 460, 211, 84, 84 } },
        { "DRY/WET MIX", editor->getControlFor (mixIndex), { 550, 211, 84, 84 } },
        { "TAPE switch", editor->getControlFor (tapeIndex), { 367, 135, 126, 57 } },
        { "NOISE switch", editor->getControlFor (noiseIndex), { 510, 135, 126, 57 } },
        { "preset panel", &browser, { 100, 3, 370, 270 } },
        { "preset bar", &browser.bar, { 78, 49, 154, 16 } },
        { "flip button", &editor->getFlipButton(), { 636, 5, 20, 12 } },
        { "settings view", &settings, { 0, 0, 667, 300 } },
    });
    // With the back panel closed this matches the eight parameter controls placed above: three
    // quality knobs, three gain and mix knobs, and two switches.
    EXPECT_EQ (editor->getSyncedControls().size(), 8u);
    for (auto* c : { (juce::Component*) &editor->getTapeView(), (juce::Component*) &editor->getMeter (0),
                     (juce::Component*) &editor->getMeter (1), (juce::Component*) &browser.bar })
        EXPECT_TRUE (c->isVisible() && c->getParentComponent() == editor.get());
    EXPECT_EQ (editor->getMeter (0).getLabel(), "OUTPUT LEFT");
    EXPECT_EQ (editor->getMeter (1).getLabel(), "OUTPUT RIGHT");
    EXPECT_EQ (settings.getParentComponent(), nullptr); // the back panel starts closed
    EXPECT_EQ (browser.getParentComponent(), nullptr);

    editor->openSettings();
    // The settings view fills the editor from (0, 0), so positions inside it read the same as
    // positions in the window.
    expectPlacements ({
        { "back button", &settings.backButton, { 636, 5, 20, 12 } },
        { "EQ B1", editor->getControlFor (eqBand1GainIndex), { 458, 188, 13, 79 } },
        { "EQ B2", editor->getControlFor (eqBand2GainIndex), { 498, 188, 13, 79 } },
        { "EQ B3", editor->getControlFor (eqBand3GainIndex), { 538, 188, 13, 79 } },
        { "EQ B4", editor->getControlFor (eqBand4GainIndex), { 578, 188, 13, 79 } },
        { "NOISE LEVEL", editor->getControlFor (noiseLevelIndex), { 49, 198, 84, 84 } },
        { "NOISE TYPE", editor->getControlFor (noiseTypeIndex), { 129, 198, 84, 84 } },
        { "CROSSBLEED", editor->getControlFor (crossbleedIndex), { 75, 53, 112, 112 } },
        { "HEAD TILT", editor->getControlFor (headTiltIndex), { 450, 52, 150, 92 } },
        { "version", &settings.versionLabel, { 617, 286, 50, 14 } },
    });
    EXPECT_EQ (settings.getParentComponent(), editor.get());
    // A literal, so a version change has to be made here as well.
    EXPECT_EQ (settings.versionLabel.getText(), "v1.2.1");
    EXPECT_TRUE (settings.crossbleedKnob.isCaptionHidden());
    // An opaque component keeps what lies behind it from being painted; these knobs must let the
    // panel show through around them.
    for (auto* knob : { (juce::Component*) &settings.crossbleedKnob, (juce::Component*) &settings.noiseGainKnob,
                        (juce::Component*) &settings.noiseTypeKnob })
        EXPECT_FALSE (knob->isOpaque());
}

TEST_F (EditorFixture, ASmallerWindowUsesTheCompactLayoutAndEveryControlKeepsItsSize)
{
    editor->setSize (600, 250); // r = 16, t = 40
    auto& browser = editor->getPresetController().view;
    // The parameter controls keep the sizes of the full layout and only move: the quality knobs
    // now step by 90 instead of 100, so their 112-wide bounds overlap by 22. The browser does
    // change size: its panel drops from 270 to 200 high and its bar grows from 154 x 16 to 200 x
    // 25.
    expectPlacements ({
        { "TAPE QUALITY", editor->getControlFor (tapeQualityIndex), { 16, 92, 112, 112 } },
        { "HEAD QUALITY", editor->getControlFor (headQualityIndex), { 106, 92, 112, 112 } },
        { "MOTOR QUALITY", editor->getControlFor (motorQualityIndex), { 196, 92, 112, 112 } },
        { "TAPE switch", editor->getControlFor (tapeIndex), { 448, 48, 126, 57 } },
        { "NOISE switch", editor->getControlFor (noiseIndex), { 312, 48, 126, 57 } },
        { "INPUT GAIN", editor->getControlFor (inputGainIndex), { 319, 120, 84, 84 } },
        { "OUTPUT GAIN", editor->getControlFor (outputGainIndex), { 399, 120, 84, 84 } },
        { "DRY/WET MIX", editor->getControlFor (mixIndex), { 479, 120, 84, 84 } },
        { "preset panel", &browser, { 116, 25, 370, 200 } },
        { "preset bar", &browser.bar, { 66, 64, 200, 25 } },
        { "flip button", &editor->getFlipButton(), { 560, 44, 20, 12 } },
        { "settings view", &editor->getSettingsView(), { 0, 0, 600, 250 } },
    });
    // The tape view and the meters have no place in the compact layout and are hidden, not
    // removed, so the return to full size below can show them again.
    EXPECT_FALSE (editor->getTapeView().isVisible());
    EXPECT_FALSE (editor->getMeter (0).isVisible());
    EXPECT_FALSE (editor->getMeter (1).isVisible());

    editor->setSize (667, 300);
    EXPECT_TRUE (editor->getTapeView().isVisible());
    EXPECT_EQ (browser.bar.getBounds(), R (78, 49, 154, 16));
}

//==============================================================================
// The mouse on every kind of control.

TEST_F (EditorFixture, DragsMoveEachKindOfControlByItsOwnTravel)
{
    editor->openSettings();
    paint();
    struct Case
    {
        int index;
        float perPixel;     // the value a pixel of drag moves
        float altPerPixel;  // with Alt
    };
    // The travel scales with the control's height. Ten pixels up from 0.5 take a 112-high knob to
    // 0.5 + 10 * 0.45 / 112 = 0.5402, or 0.5040 with Alt. The fader goes to 0.5915, or 0.5070 with
    // Alt: its fine step is a thirteenth of the normal one, where the others use a tenth.
    const Case cases[] = {
        { tapeQualityIndex, 0.45f / 112.0f, 0.045f / 112.0f },  // image knob, 112 high
        { crossbleedIndex, 0.45f / 112.0f, 0.045f / 112.0f },
        { inputGainIndex, 0.45f / 84.0f, 0.045f / 84.0f },      // drawn knob, 84 high
        { noiseLevelIndex, 0.45f / 84.0f, 0.045f / 84.0f },
        { eqBand1GainIndex, 0.65f / 71.0f, 0.05f / 71.0f },     // EQ fader: 79 high less the handle
        { eqBand4GainIndex, 0.65f / 71.0f, 0.05f / 71.0f },
        { headTiltIndex, 0.45f / 92.0f, 0.045f / 92.0f },       // the tilt, 92 high
    };
    for (const auto& c : cases)
    {
        for (const bool withAlt : { false, true })
        {
            // Both passes start again from 0.5, and the tick hands that value to the control
            // before the press, so the drag begins from it.
            set (c.index, 0.5f);
            editor->update();
            auto* control = editor->getControlFor (c.index);
            ASSERT_NE (control, nullptr);
            const juce::Point<float> start (control->getWidth() / 2.0f, 40.0f);
            ts::pressAt (*control, start);
            // Screen y grows downwards, so a negative offset raises the value.
            ts::dragTo (*control, start.translated (0.0f, -10.0f), withAlt ? ts::alt : juce::ModifierKeys());
            ts::releaseAt (*control, start.translated (0.0f, -10.0f));
            const float expected = 0.5f + 10.0f * (withAlt ? c.altPerPixel : c.perPixel);
            EXPECT_NEAR (value (c.index), expected, 1.0e-5f) << "parameter " << c.index << (withAlt ? " with Alt" : "");
            EXPECT_NEAR (control->getValue(), expected, 1.0e-5f) << c.index;
        }
    }
}

TEST_F (EditorFixture, ValuesClampWheelStepsAddAndDoubleClicksReset)
{
    editor->openSettings();
    paint();
    for (const int index : { tapeQualityIndex, inputGainIndex, eqBand2GainIndex, headTiltIndex })
    {
        auto* control = editor->getControlFor (index);
        const juce::Point<float> start (control->getWidth() / 2.0f, 40.0f);
        ts::pressAt (*control, start);
        // Far beyond the full travel: even the slowest control here, at 0.45 / 112 a pixel, would
        // move by about 8. The result must be the exact end of the range, hence EXPECT_EQ.
        ts::dragTo (*control, start.translated (0.0f, -2000.0f));
        EXPECT_EQ (value (index), 1.0f) << index;
        ts::dragTo (*control, start.translated (0.0f, 2000.0f));
        EXPECT_EQ (value (index), 0.0f) << index;
        ts::releaseAt (*control, start);

        // The drag left the value at 0, so the wheel steps get a start from which neither end of
        // the range can clip them.
        set (index, 0.3f);
        editor->update();
        // A wheel delta of 0.1 adds 0.02 on all four kinds of control, whatever their height; with
        // Alt it adds 0.002, on top of the first step.
        ts::wheel (*control, 0.1f);
        EXPECT_NEAR (value (index), 0.32f, 1.0e-6f) << index;
        ts::wheel (*control, 0.1f, ts::alt);
        EXPECT_NEAR (value (index), 0.322f, 1.0e-6f) << index;

        ts::doubleClickAt (*control, start);
        EXPECT_NEAR (value (index), defaultNormalisedValue (index), 1.0e-6f) << index;
    }
    // The loop compares the reset with the parameter table's own default; this line ties that
    // default to a fixed number, (0 + 48) / 72 = 0.6667.
    EXPECT_NEAR (value (inputGainIndex), 48.0f / 72.0f, 1.0e-6f); // 0 dB of -48..24
}

TEST_F (EditorFixture, SwitchClicksSetTheirThreePositions)
{
    paint(); // the switches lay out their segments when painted
    for (auto* control : { &editor->getTapeSwitch(), &editor->getNoiseSwitch() })
    {
        const int index = control->getParameterIndex();
        // From the second click on, each position differs from the one before, so a switch that
        // ignored a click would fail.
        for (const int position : { 2, 0, 1, 2 })
        {
            const auto centre = control->getHitRectangle (position).getCentre();
            ts::pressAt (*control, centre);
            ts::releaseAt (*control, centre);
            EXPECT_NEAR (value (index), switchPositions[position], 1.0e-6f) << "parameter " << index << " position " << position;
            // The click sets the parameter at once; the position is read after a tick, when the
            // switch has caught up with it.
            editor->update();
            EXPECT_EQ (control->getPosition(), position);
        }
    }
}

TEST_F (EditorFixture, TheHostSeesEveryChangeInsideExactlyOneGesture)
{
    editor->openSettings();
    paint();
    // The recorder writes one word per event: b, v or e for begin, value or end, followed by the
    // parameter's index. Its shape shows order and nesting, not the values sent.
    HostRecorder host (processor);

    // A knob's drag: one gesture from press to release.
    auto& knob = *editor->getControlFor (tapeQualityIndex);
    // The press sends no value, so two drags give two v's between one b and one e.
    ts::pressAt (knob, { 56.0f, 44.0f });
    ts::dragTo (knob, { 56.0f, 40.0f });
    ts::dragTo (knob, { 56.0f, 30.0f });
    ts::releaseAt (knob, { 56.0f, 30.0f });
    EXPECT_EQ (host.shape(), "b5 v5 v5 e5");

    // A wheel step and a knob's double-click reset come with no press: each is its own gesture.
    host.events.clear();
    ts::wheel (knob, 0.1f);
    ts::doubleClickAt (knob, { 56.0f, 44.0f });
    EXPECT_EQ (host.shape(), "b5 v5 e5 b5 v5 e5");

    // A fader's double-click brings its own gesture, which joins one still open.
    host.events.clear();
    auto& fader = *editor->getControlFor (eqBand3GainIndex);
    // Without a press the reset opens and closes its own gesture. Inside a press it must not begin
    // a second one, so the press supplies b11 and the release e11. The value already stands at its
    // default by then, yet the reset still sends v11.
    ts::doubleClickAt (fader, { 6.0f, 40.0f });
    ts::pressAt (fader, { 6.0f, 40.0f });
    ts::doubleClickAt (fader, { 6.0f, 40.0f });
    ts::releaseAt (fader, { 6.0f, 40.0f });
    EXPECT_EQ (host.shape(), "b11 v11 e11 b11 v11 e11");

    // A switch click, and a full double-click run on a knob as the framework delivers it.
    editor->closeSettings();
    paint(); // the switch lays out its segments when painted, and the back panel hid it
    host.events.clear();
    auto& tape = editor->getTapeSwitch();
    const auto metal = tape.getHitRectangle (2).getCentre();
    ts::pressAt (tape, metal);
    ts::releaseAt (tape, metal);
    auto& gain = *editor->getControlFor (inputGainIndex);
    // Each plain press and release yields an empty gesture, b0 e0. The double-click call that
    // follows comes after the last release, so the reset has to bring its own b0 v0 e0.
    for (int click = 0; click < 2; ++click)
    {
        ts::pressAt (gain, { 42.0f, 40.0f });
        ts::releaseAt (gain, { 42.0f, 40.0f });
    }
    ts::doubleClickAt (gain, { 42.0f, 40.0f });
    EXPECT_TRUE (host.everyChangeInsideAGesture()) << host.shape();
    EXPECT_EQ (host.shape(), "b7 v7 e7 b0 e0 b0 e0 b0 v0 e0");
}

TEST_F (EditorFixture, AnEditorClosedMidDragEndsTheGestureItHolds)
{
    paint();
    HostRecorder host (processor);
    auto& knob = *editor->getControlFor (mixIndex);
    ts::pressAt (knob, { 42.0f, 40.0f });
    ts::dragTo (knob, { 42.0f, 30.0f });
    // No release ever arrives, so the editor's destruction has to end the gesture, or the host
    // would be left with parameter 2 held. The knob reference dangles from here on; only the
    // recorder is used.
    editor.reset();
    EXPECT_EQ (host.shape(), "b2 v2 e2");
}

TEST_F (EditorFixture, OutOfRangeIndicesAnswerNothingAndSetNothing)
{
    HostRecorder host (processor);
    // Both sides of the valid range, with numParameters as the first index past its end.
    for (const int index : { -1, -100, (int) numParameters, 1000 })
    {
        EXPECT_EQ (editor->getDefaultValue (index), 0.0f) << index;
        EXPECT_EQ (editor->getValue (index), 0.0f) << index;
        EXPECT_EQ (editor->getParameterLabel (index), "") << index;
        editor->valueChanged (nullptr, index, 0.5f);
        editor->beginGesture (nullptr, index);
        editor->endGesture (nullptr, index);
        // Passes a real control, so that the bad index alone has to stop the press.
        editor->mousePressed (editor->getControlFor (0), index, {});
        editor->mouseReleased (nullptr, index);
    }
    EXPECT_TRUE (host.events.empty());
}

TEST_F (EditorFixture, CaptionsAreTheParameterNamesWithTwoShorterOnesOnTheBack)
{
    // Walks the whole table, so a renamed parameter carries its caption along; the two noise
    // captions are fixed text and do not follow it.
    for (int i = 0; i < numParameters; ++i)
    {
        const juce::String expected = i == noiseTypeIndex ? "WHITE / PINK" : i == noiseLevelIndex ? "GAIN" : parameterTable[(size_t) i].name;
        EXPECT_EQ (editor->getParameterLabel (i), expected) << i;
        EXPECT_FLOAT_EQ (editor->getDefaultValue (i), defaultNormalisedValue (i)) << i;
    }
}

//==============================================================================
TEST_F (EditorFixture, APressShowsTheValueOnThePanelItBelongsTo)
{
    editor->openSettings();
    paint();
    struct Case
    {
        int index;
        float value;
        const char* text;
        R bounds;
    };
    // The read-out sits directly above its control, 14 high and centred: INPUT GAIN at x 370, y
    // 211, width 84 gives x 370 + 42 - 21 = 391 and y 211 - 14 = 197. Decibel and tilt texts get a
    // width of 42, the other percentages 30. Input gain 0.5 reads -48 + 0.5 * 72 = -12.0 dB; tilt
    // 0.75 is half way from centre to right, R50%.
    const Case cases[] = {
        { headTiltIndex, 0.0f, "L100%", { 504, 38, 42, 14 } },
        { headTiltIndex, 0.5f, "NONE", { 504, 38, 42, 14 } },
        { headTiltIndex, 0.75f, "R50%", { 504, 38, 42, 14 } },
        { noiseTypeIndex, 0.0f, "WHT", { 156, 184, 30, 14 } },
        { noiseTypeIndex, 0.5f, "50%", { 156, 184, 30, 14 } },
        { noiseTypeIndex, 1.0f, "PINK", { 156, 184, 30, 14 } },
        { crossbleedIndex, 0.0f, "OFF", { 116, 39, 30, 14 } },
        { crossbleedIndex, 0.25f, "25%", { 116, 39, 30, 14 } },
        { eqBand1GainIndex, 0.75f, "6.00 dB", { 443, 174, 42, 14 } },
        { noiseLevelIndex, 0.0f, "-12.0 dB", { 70, 184, 42, 14 } },
        { inputGainIndex, 0.5f, "-12.0 dB", { 391, 197, 42, 14 } },
        { outputGainIndex, 0.25f, "-30.0 dB", { 481, 197, 42, 14 } },
        { tapeQualityIndex, 0.7f, "70%", { 44, 169, 30, 14 } },
        { motorQualityIndex, 1.0f, "100%", { 244, 169, 30, 14 } },
    };
    for (const auto& c : cases)
    {
        // The tick brings the control to the value before the press, which must show that value
        // without changing it.
        set (c.index, c.value);
        editor->update();
        auto* control = editor->getControlFor (c.index);
        auto& readOut = editor->readOutFor (c.index);
        // Tells the panels apart by parameter order: the back-panel cases have indices from
        // crossbleedIndex up, the front ones lie below. Reordering the parameters would break this
        // test.
        EXPECT_EQ (readOut.getParentComponent(), c.index >= crossbleedIndex ? (juce::Component*) &editor->getSettingsView()
                                                                            : (juce::Component*) editor.get());
        ts::pressAt (*control, { control->getWidth() / 2.0f, 40.0f });
        EXPECT_EQ (readOut.getText(), c.text) << c.index << " at " << c.value;
        EXPECT_EQ (readOut.getBounds(), c.bounds) << c.index;
        // The suffix is the same for percentages, so it says nothing about the unit shown; the
        // text checked above is already complete.
        EXPECT_EQ (readOut.getSuffix(), "dB");
        EXPECT_TRUE (readOut.isActive);
        ts::releaseAt (*control, { control->getWidth() / 2.0f, 40.0f });
        EXPECT_FALSE (readOut.isActive);
    }
}

TEST_F (EditorFixture, TheReadOutFadesInWhileHeldAndOutAfterwards)
{
    paint();
    auto& knob = *editor->getControlFor (inputGainIndex);
    auto& readOut = editor->getValueView();
    ts::pressAt (knob, { 42.0f, 40.0f });
    // Twelve ticks of 0.08 reach 0.96. The thirteenth would give 1.04 and is held at exactly 1,
    // which the check after the loop relies on.
    for (int tick = 1; tick <= 12; ++tick)
    {
        editor->update();
        EXPECT_NEAR (readOut.getFadeAlpha(), 0.08f * tick, 1.0e-5f) << tick;
    }
    editor->update();
    EXPECT_EQ (readOut.getFadeAlpha(), 1.0f);
    ts::dragTo (knob, { 42.0f, 30.0f });
    // The text changes with the drag itself; no tick lies between the two.
    EXPECT_EQ (readOut.getText(), "3.86 dB"); // follows the drag: 0 dB + 10 * 0.45 / 84 of 72 dB
    ts::releaseAt (knob, { 42.0f, 30.0f });
    // Thirteen ticks again: at 0.08 a tick, twelve would still leave 0.04.
    for (int tick = 0; tick < 13; ++tick)
        editor->update();
    EXPECT_EQ (readOut.getFadeAlpha(), 0.0f);
}
} // namespace
} // namespace quillon::test
