// Lumeno's editor as a user and a host meet it: where everything sits, what the mouse does
// through the editor and the gestures a host sees, the value tooltip and its texts, host
// automation and state loads, the displays following audio, the solo look, a mono output, the
// preset bar and browser, and the editor without its archive.
#include "LumenoEditorTestSupport.h"

#include <EditorSnapshot.h>

#include <cmath>
#include <thread>

namespace lumeno::test
{
namespace
{
using harvelin::testsupport::HostRecorder;

// The point is in the component's own coordinates, which the press, drag and release helpers are
// given along with the same component.
juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); }

void click (juce::Component& c, juce::Point<float> at)
{
    ts::pressAt (c, at);
    ts::releaseAt (c, at);
}

/** A press on a control, a drag of dy pixels and the release. */
void drag (juce::Component& c, float dy)
{
    // The start is taken once and both moves are offset from it, so dy is the whole distance and
    // not a step. Positive dy goes down the screen, which lowers a value.
    const auto start = centreOf (c);
    ts::pressAt (c, start);
    // Stopping halfway makes two separate moves, so a recorded drag shows two value changes
    // between its begin and its end. The shape expected in the gesture test below depends on this.
    ts::dragTo (c, start + juce::Point<float> (0.0f, dy * 0.5f));
    ts::dragTo (c, start + juce::Point<float> (0.0f, dy));
    ts::releaseAt (c, start + juce::Point<float> (0.0f, dy));
}

// The rate has to match the 48000 Hz at which EditorRig prepares its processor, or the tone would
// play at another pitch than hz.
ts::TestSignal tone (float amplitude, double hz) { return ts::sineSignal (amplitude, hz, 48000.0); }
} // namespace

//==============================================================================
TEST (LumenoEditorLayout, EveryControlAndViewSitsWhereTheLayoutPutsIt)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1024, 335));
    EXPECT_FALSE (editor.isResizable());
    EXPECT_EQ (editor.getContent().getBounds(), editor.getLocalBounds());

    // The position in the table is the parameter index, so the rows must stay in parameter order.
    // Some boxes overlap: the one at x 405 is 98 wide and ends at 503, past its neighbour's start
    // at 461.
    const juce::Rectangle<int> controls[numParameters] = {
        { 349, 184, 42, 42 }, { 349, 256, 42, 42 }, { 328, 18, 36, 149 }, { 382, 18, 36, 149 }, { 92, 3, 50, 26 },
        { 405, 27, 98, 145 }, { 461, 27, 98, 145 }, { 566, 16, 42, 42 },  { 566, 88, 42, 42 },  { 652, 88, 42, 42 },
        { 816, 18, 36, 149 }, { 405, 196, 98, 145 }, { 461, 196, 98, 145 }, { 652, 256, 42, 42 }, { 728, 256, 42, 42 },
        { 537, 216, 98, 124 }, { 816, 186, 36, 149 }, { 968, 256, 42, 42 } };
    for (int i = 0; i < numParameters; ++i)
    {
        // Three things are tied together here: the lookup by index, the index the control itself
        // holds and its place in the table. A swapped pair fails even if both controls have the
        // right size.
        auto& control = rig.control (i);
        EXPECT_EQ (control.getBounds(), controls[i]) << i;
        EXPECT_EQ (control.getParameterIndex(), i);
        EXPECT_EQ (control.getParentComponent(), &editor.getContent()) << i;
        EXPECT_TRUE (control.isVisible()) << i;
    }

    // It holds a reference, so views of different classes fit in one table and are compared where
    // they live in the editor. The rig must outlive the table.
    struct View
    {
        juce::Component& view;
        juce::Rectangle<int> bounds;
    };
    // The bounds are relative to the content component, which is why the loop also checks each
    // view's parent. Both histographs have the same rectangle on purpose, as they are drawn as
    // layers.
    const View views[] = {
        { editor.getWidthMeter(), { 542, 197, 86, 18 } },        { editor.getOutputMeter(), { 937, 251, 18, 73 } },
        { editor.getOscillatorLevelMeter(), { 789, 34, 12, 133 } }, { editor.getNoiseLevelMeter(), { 789, 202, 12, 133 } },
        { editor.getLockButton(), { 858, 111, 95, 18 } },         { editor.getInputHistograph(), { 0, 34, 300, 116 } },
        { editor.getTriggerHistograph(), { 0, 34, 300, 116 } },   { editor.getSpectrum(), { 0, 168, 322, 167 } },
        { editor.getOscillatorFilterCurve(), { 648, 2, 122, 70 } }, { editor.getNoiseFilterCurve(), { 648, 170, 122, 70 } },
        { editor.getOscilloscope(), { 844, 0, 180, 335 } },       { editor.getPresetController().view.bar, { 859, 88, 150, 20 } },
        { editor.getScaleView(), { 6, 176, 316, 11 } }, // half of the 632 x 22 scale
    };
    for (const auto& v : views)
    {
        EXPECT_EQ (v.view.getBounds(), v.bounds) << v.bounds.toString();
        EXPECT_EQ (v.view.getParentComponent(), &editor.getContent()) << v.bounds.toString();
    }
    // The trigger history is drawn over the input history, the scope over the column.
    auto& content = editor.getContent();
    // JUCE paints children in index order, so the higher index ends up on top. With the order
    // reversed, the input history would cover the trigger history.
    EXPECT_GT (content.getIndexOfChildComponent (&editor.getTriggerHistograph()), content.getIndexOfChildComponent (&editor.getInputHistograph()));
    EXPECT_EQ (editor.getInputHistograph().getFillColour(), juce::Colour (0xff1b698c));
    EXPECT_EQ (editor.getTriggerHistograph().getFillColour(), juce::Colour (0xffede6d9));

    // The panel opens at (654, 35).
    click (editor.getPresetController().view.bar, { 75.0f, 10.0f });
    // The click lands in the middle of the 150 x 20 bar. The opened panel ends at 654 + 370 =
    // 1024, flush with the editor's right edge.
    ASSERT_TRUE (editor.getPresetController().view.isOpen());
    EXPECT_EQ (editor.getPresetController().view.getBounds(), juce::Rectangle<int> (654, 35, 370, 270));
}

TEST (LumenoEditorLayout, TheBackgroundCarriesThePanelThePlateAndTheHeader)
{
    EditorRig rig;
    auto& background = rig.editor->getBackground();
    // The size must be twice the editor's 1024 x 335, and the header's rectangle below is scaled
    // by the same 2. A change of render scale has to change both.
    ASSERT_TRUE (background.renderedImage.isValid());
    EXPECT_EQ (background.renderedImage.getWidth(), 2048);
    EXPECT_EQ (background.renderedImage.getHeight(), 670);
    EXPECT_TRUE (background.backgroundImage.isValid());

    // The header's words in cream at the top right of the column, right-aligned before x 1012.
    const auto header = background.renderedImage.getClippedImage ({ 2 * 844, 2 * 30, 2 * 180, 2 * 13 });
    // The pixels near the cream colour are counted instead of comparing a picture, so small
    // differences in how the glyphs are drawn do not matter as long as over 100 of them match
    // within the tolerance of 30.
    int creamPixels = 0;
    for (int y = 0; y < header.getHeight(); ++y)
        for (int x = 0; x < header.getWidth(); ++x)
            creamPixels += ts::closeTo (header.getPixelAt (x, y), juce::Colour (0xffede6d9), 30) ? 1 : 0;
    EXPECT_GT (creamPixels, 100);
}

//==============================================================================
TEST (LumenoEditorMouse, ADragOnEachKindOfControlSetsItsParameterInsideOneGesture)
{
    // Each index gets a new rig, so it starts from the default value and the recorder holds events
    // of that one control only.
    for (const int index : { trigFrequencyIndex, trigFloorIndex, oscillatorAttackIndex, noiseStereoWidthIndex, outputGainIndex })
    {
        EditorRig rig;
        HostRecorder host (*rig.processor);
        const auto before = rig.value (index);
        // The drag goes towards the half with more room, so the value cannot already sit at the
        // end it moves to. A value of exactly 0.5 counts as not below and is dragged down.
        const auto up = before < 0.5f;
        drag (rig.control (index), up ? -20.0f : 20.0f);
        EXPECT_NE (rig.value (index), before) << index;
        EXPECT_EQ (rig.value (index) > before, up) << index;
        EXPECT_EQ (rig.value (index), rig.control (index).getValue()) << index;
        EXPECT_TRUE (host.everyChangeInsideAGesture()) << host.shape();
        const auto i = std::to_string (index);
        // In the shape, b is a gesture's begin, v a value change and e its end, each followed by
        // the parameter index. For index 17 the text is "b17 v17 v17 e17"; the release at the last
        // drag point must add no third v.
        EXPECT_EQ (host.shape(), "b" + i + " v" + i + " v" + i + " e" + i);
        EXPECT_EQ (rig.editor->getOpenGestures (index), 0);
    }
}

// One rig serves the whole test, so each step starts from the value the step before it left: 1,
// then 0, then the default 0.5, then 0.55.
TEST (LumenoEditorMouse, EndsClampDoubleClickResetsAndTheWheelIsAGestureOfItsOwn)
{
    EditorRig rig;
    auto& knob = rig.control (outputGainIndex);
    // Both distances are far longer than the 42-pixel knob, so the value has to stop exactly at 1
    // and at 0, without overshoot or wrapping round.
    drag (knob, -400.0f);
    EXPECT_EQ (rig.value (outputGainIndex), 1.0f);
    drag (knob, 800.0f);
    EXPECT_EQ (rig.value (outputGainIndex), 0.0f);

    // The recorder is attached after the two drags, so the shape holds the double click alone: a
    // single value change in a single gesture, although two presses are made.
    HostRecorder host (*rig.processor);
    ts::doubleClickAt (knob, centreOf (knob));
    EXPECT_EQ (rig.value (outputGainIndex), 0.5f);
    EXPECT_EQ (host.shape(), "b17 v17 e17");

    // Without clearing, the double click's events would still stand in front of the wheel's. A
    // wheel step of 0.25 adds 0.05, from 0.5 to 0.55.
    host.events.clear();
    ts::wheel (knob, 0.25f);
    EXPECT_NEAR (rig.value (outputGainIndex), 0.55f, 1e-6);
    EXPECT_EQ (host.shape(), "b17 v17 e17");
    EXPECT_TRUE (host.everyChangeInsideAGesture());
}

TEST (LumenoEditorMouse, TheSoloSwitchSetsOneOrZeroInsideOneGesture)
{
    EditorRig rig;
    // The mouse goes to the switch inside the control, not to the control itself. The cast is to a
    // reference, so a control of another type throws and fails the test instead of giving a null
    // pointer.
    auto& solo = dynamic_cast<pw::HVCheckbox&> (rig.control (trigSoloIndex)).getSwitchButton();
    HostRecorder host (*rig.processor);
    click (solo, centreOf (solo));
    EXPECT_EQ (rig.value (trigSoloIndex), 1.0f);
    EXPECT_EQ (host.shape(), "b4 v4 e4");
    // No tick runs between the click and this check, so the look has to follow the click itself
    // and not the timer.
    EXPECT_TRUE (rig.editor->isSoloLookShown());
    click (solo, centreOf (solo));
    EXPECT_EQ (rig.value (trigSoloIndex), 0.0f);
    // The recorder keeps adding, so the second click's gesture is expected after the first one's.
    EXPECT_EQ (host.shape(), "b4 v4 e4 b4 v4 e4");
    EXPECT_FALSE (rig.editor->isSoloLookShown());
}

TEST (LumenoEditorMouse, AWindowClosedMidDragEndsTheGestureItHolds)
{
    EditorRig rig;
    // Declared after the rig, the recorder is destroyed before it and so does not outlive the
    // processor it was given.
    HostRecorder host (*rig.processor);
    auto& fader = rig.control (oscillatorReleaseIndex);
    ts::pressAt (fader, centreOf (fader));
    ts::dragTo (fader, centreOf (fader) + juce::Point<float> (0.0f, 8.0f));
    // The button is still held here, so exactly one gesture is open; this is the state in which
    // the editor is destroyed.
    EXPECT_EQ (rig.editor->getOpenGestures (oscillatorReleaseIndex), 1);
    // The fader belongs to the editor, so its reference must not be used after this. The processor
    // and the recorder live on, which lets the final "e6" be seen. Without that end, a host would
    // take the parameter as still being touched.
    rig.editor.reset();
    EXPECT_EQ (host.shape(), "b6 v6 e6");
    EXPECT_TRUE (host.everyChangeInsideAGesture());
}

//==============================================================================
TEST (LumenoEditorTooltip, ShowsAboveTheHeldControlWithTheRowsWidthOffsetAndText)
{
    EditorRig rig;
    auto& tooltip = rig.editor->getTooltip();
    auto& knob = rig.control (trigFrequencyIndex);
    ts::pressAt (knob, centreOf (knob));
    // The press alone has to show the tooltip with the current value; no drag and no tick comes
    // first.
    EXPECT_TRUE (tooltip.showing);
    EXPECT_EQ (tooltip.getText(), "400.0 Hz");
    // The bounds below are relative to this parent. They come to (335, 152, 70, 20): x is 349 + 21
    // - 35, and withY replaces the y summed in the constructor with 184 - 12 - 20, so the bottom
    // edge lies at 172.
    EXPECT_EQ (tooltip.getParentComponent(), &rig.editor->getContent());
    // Width 70, height 20, centred over the knob's centre moved by (0, -12), its bottom there.
    EXPECT_EQ (tooltip.getBounds(), juce::Rectangle<int> (349 + 21 - 35, 184 + 21 - 12 - 21 - 20 + 21 - 21 + 0, 70, 20)
                                        .withY (184 - 12 - 20));
    ts::releaseAt (knob, centreOf (knob));
    // This flag drops at the release, while the level falls afterwards through the tooltip's own
    // timer. No message loop runs here, so the test calls that timer's callback by hand.
    EXPECT_FALSE (tooltip.showing);

    // It fades out after the release: fully visible for a few ticks, then gone.
    for (int i = 0; i < 20; ++i)
        tooltip.timerCallback();
    EXPECT_EQ (tooltip.getLevel(), 0.0f);
}

TEST (LumenoEditorTooltip, ALevelSliderNearItsTopPushesItsTooltipUpToThirtyPixelsLeft)
{
    EditorRig rig;
    auto& tooltip = rig.editor->getTooltip();
    auto& slider = rig.control (oscillatorGainIndex);
    // 0.9 is below 0.95, where the push to the left begins, so the place recorded after the press
    // is the unshifted one: x 784, y 5.
    rig.hostSet (oscillatorGainIndex, 0.9f);
    // The tick brings the value set by the host to the slider, so that the drag starts from 0.9
    // and not from the default.
    rig.tick();
    ts::pressAt (slider, centreOf (slider));
    const auto place = tooltip.getBounds();
    // Width 68, centred over the slider's centre moved by (-16, 7).
    EXPECT_EQ (place, juce::Rectangle<int> ((int) (816 + 18 - 16 - 34), 18 + 7 - 20, 68, 20));

    ts::dragTo (slider, centreOf (slider) - juce::Point<float> (0.0f, 1.0f * 149.0f * 0.075f)); // to about 0.975
    // The value is read back and the expected shift is worked out from it, so the test does not
    // depend on how many pixels make up the slider's travel.
    const auto v = rig.value (oscillatorGainIndex);
    EXPECT_GT (v, 0.96f);
    // The shift grows from 0 at 0.95 to 30 at 1 and is cut to whole pixels: 0.972 gives 0.022 /
    // 0.05 * 30 = 13.2, so 13. The odd divisor is 1 - 0.95 in float arithmetic, which makes the
    // quotient exactly 1 at the top; a rounder number could lose the last pixel.
    EXPECT_EQ (tooltip.getX(), place.getX() - (int) ((v - 0.95f) / 0.050000012f * 30.0f));
    // The offset is again from the press point, not from the previous move. It runs past the end
    // of the travel, so the value stops at 1 and the shift at its full 30.
    ts::dragTo (slider, centreOf (slider) - juce::Point<float> (0.0f, 100.0f)); // to the top
    EXPECT_EQ (tooltip.getX(), place.getX() - 30);
    ts::releaseAt (slider, centreOf (slider));

    // A wheel step comes without a gesture and leaves the tooltip where it is.
    const auto after = tooltip.getBounds();
    ts::wheel (slider, -1.0f);
    EXPECT_EQ (tooltip.getBounds(), after);
}

TEST (LumenoEditorTooltip, TheValueTextsOfEveryRow)
{
    struct Case
    {
        int index;
        float real; // in the row's unit; -1000 for the normalised value 0
        const char* text;
    };
    // The cases show where the format changes: 5 ms has one decimal, 260 ms has none and 1000 ms
    // turns into seconds. Decibels have two decimals at 0 and 6 but one at -12 and -80. Percent
    // rows take fractions, so 0.45 reads "45%", and the solo switch has no text.
    const Case cases[] = {
        { trigFrequencyIndex, 400.0f, "400.0 Hz" },     { noiseHighCutIndex, 12000.0f, "12.0 kHz" },
        { oscillatorGainIndex, -80.0f, "-80.0 dB" },    { trigLevelIndex, -12.0f, "-12.0 dB" },
        { outputGainIndex, 0.0f, "0.00 dB" },           { oscillatorAttackIndex, 5.0f, "5.0 ms" },
        { oscillatorReleaseIndex, 260.0f, "260 ms" },   { oscillatorReleaseIndex, 1000.0f, "1.000 s" },
        { trigWidthIndex, 800.0f, "800 Cents" },        { oscillatorPitchDropIndex, 0.45f, "45%" },
        { noiseStereoWidthIndex, 1.0f, "100%" },        { trigFloorIndex, 0.0f, "0.00%" },
        { trigSoloIndex, 1.0f, "" },                    { noiseGainIndex, 6.0f, "6.00 dB" },
    };
    // Each real value is normalised and then turned into text, so the whole way there and back is
    // tested. The rounding error of that trip has to stay below the last digit printed.
    for (const auto& c : cases)
        EXPECT_EQ (Editor::getValueText (c.index, normalisedFromReal (c.index, c.real)), c.text) << c.index << " " << c.real;

    // No row reaches the formatter's silence, which meters show.
    EXPECT_EQ (formatDecibels (-100.0f), "-inf dB");

    // The widths are in parameter order. The 0 at index 4 is the solo switch, whose text is empty.
    const int widths[numParameters] = { 70, 102, 68, 68, 0, 64, 67, 66, 51, 70, 68, 71, 64, 70, 70, 51, 68, 68 };
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (Editor::getTooltipWidth (i), widths[i]) << i;
    // An index that names no parameter has to give 0 without reading the table of rows.
    EXPECT_EQ (Editor::getTooltipWidth (-1), 0);
}

//==============================================================================
TEST (LumenoEditorHost, ValuesSetFromAnotherThreadShowOnEveryControlAfterOneTick)
{
    EditorRig rig;
    // The values run from 0.03 to 0.54 and differ for each parameter apart from the switch's 1, so
    // a control that follows the wrong parameter shows up.
    std::thread host ([&rig]
    {
        for (int i = 0; i < numParameters; ++i)
            rig.processor->getParameterAt (i).setValueNotifyingHost (i == trigSoloIndex ? 1.0f : 0.03f * (float) (i + 1));
    });
    // The join comes before the tick, so all values are written when the editor reads them and the
    // two threads do not overlap. It also keeps the captured reference to the rig valid.
    host.join();
    rig.tick();
    for (int i = 0; i < numParameters; ++i)
        EXPECT_EQ (rig.control (i).getValue(), rig.value (i)) << i;
}

TEST (LumenoEditorHost, AStateLoadUpdatesTheBarTheWidthMeterAndTheCurvesBeforeAnyTick)
{
    EditorRig rig;
    auto& library = rig.processor->getPresetLibrary();
    // The "Snare" preset "Body Boost": a 90 Hz oscillator low cut, noise from 800 Hz to 11 kHz.
    juce::MemoryBlock state;
    const auto& preset = factoryPresets[4];
    const auto presetState = makeFactoryPresetState (preset);
    rig.processor->readState (presetState.getData(), (int) presetState.getSize(), true);
    juce::ignoreUnused (library);
    // This comes after the load, as the preset's state would otherwise replace the 0.3 that the
    // width meter is checked for.
    rig.hostSet (noiseStereoWidthIndex, 0.3f);
    // Only the change messages are delivered and tick() is not called in this test, so the bar,
    // meter and curves must update from the messages alone.
    rig.deliverChangeMessages();

    // Cutoffs are compared with tolerances that widen with the frequency, from 0.05 at 90 Hz to 2
    // at 11000 Hz, as they are not expected to come back exactly.
    EXPECT_NEAR (rig.editor->getOscillatorFilterCurve().getCutoff(), 90.0, 0.05);
    EXPECT_NEAR (rig.editor->getNoiseFilterCurve().getLowCut(), 800.0, 0.2);
    EXPECT_NEAR (rig.editor->getNoiseFilterCurve().getHighCut(), 11000.0, 2.0);
    EXPECT_NEAR (rig.editor->getWidthMeter().getValue(), 0.3f, 1e-6);
}

TEST (LumenoEditorHost, TheLockButtonFollowsTheProcessorAndAClickSetsIt)
{
    EditorRig rig;
    auto& lock = rig.editor->getLockButton();
    EXPECT_FALSE (lock.getState());
    rig.processor->setTriggerLock (true);
    // A lock set on the processor reaches the button with the tick. The other way needs none: the
    // clicks below are seen in the processor at once.
    rig.tick();
    EXPECT_TRUE (lock.getState());
    click (lock, centreOf (lock));
    EXPECT_FALSE (rig.processor->getTriggerLock());
    click (lock, centreOf (lock));
    EXPECT_TRUE (rig.processor->getTriggerLock());
}

//==============================================================================
TEST (LumenoEditorMeters, ATonesDisplaysMoveAndFallBackAfterItStops)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    // The newest history entry is kept before any audio, so the comparison after the tick does not
    // depend on what an idle display holds.
    const auto inputBefore = editor.getInputHistograph().getHistory().back();
    // 9600 samples are 0.2 seconds. The tone's 400 Hz is also the default trigger frequency, as
    // the tooltip test shows, so the trigger history moves along with the input.
    ts::processSignal (*rig.processor, tone (0.8f, 400.0), 9600);
    rig.tick();
    EXPECT_GT (editor.getInputHistograph().getHistory().back(), inputBefore);
    EXPECT_GT (editor.getTriggerHistograph().getHistory().back(), -80.0f);
    EXPECT_FALSE (editor.getSpectrum().getAnalyzer().getCurrentPoints().empty());
    EXPECT_GT (editor.getOutputMeter().getValue(), -20.0f);
    EXPECT_GT (editor.getOscillatorLevelMeter().getTargetLevel(), -80.0f);
    EXPECT_TRUE (editor.getOscilloscope().isMoving());

    // Silence: the output meter falls by 1 dB per tick; a history from -1 dB reaches the floor in 17.
    const auto top = editor.getOutputMeter().getValue();
    // No audio is processed from here on, so each tick only lets the displays fall. After i ticks
    // the meter must be i dB below the level it had after the first tick.
    for (int i = 1; i <= 10; ++i)
    {
        rig.tick();
        EXPECT_NEAR (editor.getOutputMeter().getValue(), top - (float) i, 1e-4) << i;
    }
    // With the ten above this makes 50 ticks, well over the 17 that a history needs to reach its
    // floor of -80.
    for (int i = 0; i < 40; ++i)
        rig.tick();
    EXPECT_EQ (editor.getInputHistograph().getHistory().back(), -80.0f);
}

TEST (LumenoEditorMeters, TheOutputMeterFallsFromZeroToMinusEightyInEightyTicks)
{
    EditorRig rig;
    auto& meter = rig.editor->getOutputMeter();
    // A power of 1 is 0 dB. Raising the peak directly starts the fall from exactly 0, without
    // audio and without a level that depends on a signal.
    rig.processor->outputPowerPeak.raise (1.0f);
    rig.tick();
    EXPECT_EQ (meter.getValue(), 0.0f);
    for (int i = 0; i < 80; ++i)
        rig.tick();
    // Eighty steps of 1 dB are whole numbers, which float holds exactly, so an exact comparison
    // works here.
    EXPECT_EQ (meter.getValue(), -80.0f);
}

TEST (LumenoEditorMeters, TheLevelMetersMarkerSitsAtTheGainSlidersCapCentre)
{
    EditorRig rig;
    rig.hostSet (noiseGainIndex, 0.5f);
    rig.tick();
    // The noise gain slider (816, 186, 36 x 149, a 20-pixel cap) beside the meter at y 202.
    auto& meter = rig.editor->getNoiseLevelMeter();
    // The cap travels 149 - 20 pixels and its centre lies 10 below its top; subtracting 202 - 186
    // changes from the slider's coordinates to the meter's. At 0.5 that is 64.5 + 10 - 16 = 58.5.
    EXPECT_NEAR (meter.getMarkerY(), (149.0f - 20.0f) * (1.0f - rig.value (noiseGainIndex)) + 10.0f - (202.0f - 186.0f), 1e-4);
    EXPECT_EQ (meter.getMarkerValue(), rig.value (noiseGainIndex));
}

TEST (LumenoEditorMeters, WithTrigSoloTheSoloLookShowsAndTheScopeIsFlat)
{
    EditorRig rig;
    rig.hostSet (trigSoloIndex, 1.0f);
    ts::processSignal (*rig.processor, tone (0.8f, 400.0), 9600);
    rig.tick();
    auto& editor = *rig.editor;
    EXPECT_TRUE (editor.isSoloLookShown());
    // The same blue as the normal fill in the layout test, with the alpha lowered from ff to 40,
    // about a quarter. The level bars keep about half with 80.
    EXPECT_EQ (editor.getSpectrum().getAnalyzer().getColour(), juce::Colour (0x401b698c));
    EXPECT_EQ (editor.getInputHistograph().getFillColour(), juce::Colour (0x401b698c));
    EXPECT_EQ (editor.getOscillatorLevelMeter().getBarColour(), juce::Colour (0x80ede6d9));
    EXPECT_EQ (editor.getNoiseLevelMeter().getBarColour(), juce::Colour (0x80ede6d9));

    auto& scope = editor.getOscilloscope();
    // A fixed seed makes the scope's random numbers the same on each run, so the pixels checked
    // below can be repeated.
    scope.getRandom().setSeed (1);
    // Ticks and paints have to alternate, as the scope's glides advance per paint; ticks alone
    // would leave it short of its resting picture. The comma puts both calls in the loop's body.
    for (int i = 0; i < 6; ++i)
        rig.tick(), ts::paintOnly (scope, juce::Colours::black);
    const auto image = ts::paintOnly (scope, juce::Colours::black);
    // Column 90 is the middle of the 180-pixel scope, and row 167 is the middle of its 335 rows,
    // where the flat line runs. That row is left out and the others must keep the black
    // background.
    for (int y = 0; y < image.getHeight(); ++y)
        if (y != 167)
        {
            EXPECT_EQ (image.getPixelAt (90, y), juce::Colours::black) << y;
        }
}

//==============================================================================
TEST (LumenoEditorMono, AMonoOutputDimsTheWidthSliderDisablesTheMeterAndShowsNoTooltip)
{
    // The argument sets both the input and the output to one channel; the archive is still used.
    EditorRig rig (1);
    auto& editor = *rig.editor;
    EXPECT_TRUE (editor.getStereoWidthSlider().isDimmed());
    EXPECT_FALSE (editor.getWidthMeter().isEnabled());
    EXPECT_FALSE (editor.isTooltipEnabled (noiseStereoWidthIndex));
    auto& fader = rig.control (noiseStereoWidthIndex);
    // The same press shows a tooltip on a control that has one enabled, so this checks that the
    // disabled state is respected by the mouse handling and not just reported.
    ts::pressAt (fader, centreOf (fader));
    EXPECT_FALSE (editor.getTooltip().showing);
    ts::releaseAt (fader, centreOf (fader));
}

TEST (LumenoEditorMono, AChangeOfLayoutWhileOpenRendersTheBackgroundAgain)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    // The first tick settles what is still pending from opening, so the count read next is a
    // stable base.
    rig.tick();
    const auto renders = editor.getBackgroundRenders();
    rig.tick();
    EXPECT_EQ (editor.getBackgroundRenders(), renders);

    // The processor is released first and then prepared with the new buses while the editor stays
    // open, the order in which a host changes a layout.
    rig.processor->releaseResources();
    // If the mono layout were refused, the checks below would fail for an unrelated reason, so the
    // test stops here.
    ASSERT_TRUE (harvelin::testsupport::prepare (*rig.processor, 48000.0, 512, harvelin::testsupport::mainBuses (1, 1)));
    rig.tick();
    EXPECT_EQ (editor.getBackgroundRenders(), renders + 1);
    EXPECT_TRUE (editor.getStereoWidthSlider().isDimmed());
    EXPECT_FALSE (editor.getWidthMeter().isEnabled());
    rig.tick();
    // The new layout is rendered once and then remembered; a second render would mean that the
    // background is drawn again on each tick.
    EXPECT_EQ (editor.getBackgroundRenders(), renders + 1);
}

//==============================================================================
TEST (LumenoEditorPresets, TheArrowsStepThroughPresetsKeepingSoloAndTheLockedTrigger)
{
    EditorRig rig;
    auto& bar = rig.editor->getPresetController().view.bar;
    EXPECT_EQ (bar.getPreset().name, "Default");

    // Solo is switched on before the step, so its value can only survive if loading a preset
    // leaves it alone.
    rig.hostSet (trigSoloIndex, 1.0f);
    click (bar.nextButton, centreOf (bar.nextButton));
    rig.deliverChangeMessages();
    EXPECT_EQ (bar.getPreset().name, "Gentle Lift");
    // The name alone could change without the values, so one parameter of the preset is checked
    // too.
    EXPECT_NEAR (rig.processor->getParameterRealValue (trigWidthIndex), 1200.0f, 0.5f);
    EXPECT_EQ (rig.value (trigSoloIndex), 1.0f);

    rig.processor->setTriggerLock (true);
    // These are copied after "Gentle Lift" has loaded, so the lock has to hold that preset's first
    // four parameters and not the defaults.
    const float locked[4] = { rig.value (0), rig.value (1), rig.value (2), rig.value (3) };
    click (bar.nextButton, centreOf (bar.nextButton));
    rig.deliverChangeMessages();
    EXPECT_EQ (bar.getPreset().name, "Sub Thump");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (rig.value (i), locked[i]) << i;
    // A parameter outside the locked four must still take the new preset's value, which shows that
    // the lock does not block the whole load.
    EXPECT_NEAR (rig.processor->getParameterRealValue (oscillatorReleaseIndex), 420.0f, 0.5f);

    click (bar.previousButton, centreOf (bar.previousButton));
    rig.deliverChangeMessages();
    EXPECT_EQ (bar.getPreset().name, "Gentle Lift");
}

TEST (LumenoEditorPresets, AClickOpensTheBrowserAndAPresetChosenInTheListLoads)
{
    EditorRig rig;
    auto& view = rig.editor->getPresetController().view;
    click (view.bar, { 75.0f, 10.0f });
    ASSERT_TRUE (view.isOpen());

    // Items count from 0. The category has to be chosen first, as it decides what the preset list
    // holds when its row is fetched.
    click (*view.categoryList.getItem (2), { 20.0f, 5.0f }); // "Snare"
    auto* row = view.presetList.getItem (1);                  // "Crisp Snap"
    ASSERT_NE (row, nullptr);
    click (*row, { 20.0f, 5.0f });
    rig.deliverChangeMessages();
    EXPECT_EQ (view.bar.getPreset().name, "Crisp Snap");
    EXPECT_NEAR (rig.processor->getParameterRealValue (oscillatorFrequencyIndex), 200.0f, 0.1f);
    // The editor's controls take over the loaded value with the tick, so the exact comparison has
    // to come after it.
    rig.tick();
    EXPECT_EQ (rig.control (oscillatorFrequencyIndex).getValue(), rig.value (oscillatorFrequencyIndex));
}

//==============================================================================
TEST (LumenoEditorArchive, WithoutAnArchiveTheEditorOpensWithPlaceholdersPaintsAndCloses)
{
    EditorRig rig (2, false);
    // The signal gives the displays something to draw, so painting without images is also tried
    // with moving meters and not just at rest.
    ts::processSignal (*rig.processor, tone (0.5f, 200.0), 4800);
    for (int i = 0; i < 3; ++i)
        rig.tick();
    const auto image = ts::paintWithChildren (*rig.editor);
    EXPECT_FALSE (ts::isSingleColour (image));
    // The pixel checked below, (330, 5), lies outside all the control and view bounds of the
    // layout test, so nothing but the background can colour it.
    EXPECT_FALSE (rig.editor->getBackground().backgroundImage.isValid());
    // The panel colour fills the background.
    EXPECT_EQ (image.getPixelAt (330, 5), juce::Colour (0xffbdb76b));
    // Closing inside the body makes it part of the test while the processor is still alive.
    rig.editor.reset();
}

TEST (LumenoEditorArchive, TheProcessorCreatesTheEditorOnTheProductsArchive)
{
    FolderWithFactoryPresets presets;
    LumenoAudioProcessor processor (presets.temporary.folder);
    // The caller owns the editor that createEditor returns. Declared after the processor, the
    // pointer is destroyed first, so the editor is gone before the processor it works on.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<Editor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 1024, 335));
}
} // namespace lumeno::test
