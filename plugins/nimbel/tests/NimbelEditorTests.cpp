// Nimbel's editor as a user and a host meet it: where everything sits and what it is bound to,
// what the status line says, the gestures a host sees, what the timer follows, the preset
// buttons, and the editor without its artwork or after its processor.

#include "NimbelEditorTestSupport.h"
#include "NimbelPresetFile.h"
#include "NimbelTestSupport.h"
#include "ScriptedDialogs.h"
#include "ui/NimbelAudioProcessorEditor.h"

#include <UniqueTemporaryFolder.h>

#include <cmath>
#include <functional>

namespace nimbel
{
namespace
{
using namespace test;
using Editor = NimbelAudioProcessorEditor;

// Gives a test a processor with an open editor whose clock and file dialogs are under the test's
// control. The editor's timer work is run by calling tick, so a test decides when the display
// catches up with the processor. The processor is declared before the editor because the editor
// holds a reference to it.
struct NimbelEditorFixture : ::testing::Test
{
    // The member initialisers have run by now, so the processor and the clock value exist before
    // the editor is built on them.
    NimbelEditorFixture() { open (true); }
    // Closes the editor while the processor and the clock value that its callback reads are still
    // alive.
    ~NimbelEditorFixture() override { editor.reset(); }

    // Also replaces an editor that is already open, which lets a test prepare the processor first
    // and then see what a new editor shows.
    void open (bool withArchive)
    {
        // The old editor goes before the new one is built, so that two do not share the processor
        // here. The dialogs pointer dangles from this point until it is set again below.
        editor.reset();
        NimbelEditorSetup setup;
        setup.archiveFile = withArchive ? packedArchive() : juce::File();
        // Reads the member at the time of the call, so a test moves the editor's time by assigning
        // to now.
        setup.clock = [this] { return now; };
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The raw pointer is taken before ownership moves into the setup. It is valid as long as
        // the editor is, so tests must not use it after editor.reset().
        dialogs = scripted.get();
        setup.dialogs = std::move (scripted);
        editor = std::make_unique<Editor> (*processor, std::move (setup));
    }

    // Values are normalised, 0 to 1, here and in set and defaultOf.
    float value (int index) const { return processor->getNimbelParameter (index).getValue(); }
    void set (int index, float v) { processor->getNimbelParameter (index).setValueNotifyingHost (v); }
    float defaultOf (int index) const { return editorParameterTable[(size_t) index].defaultValue0to1(); }

    /** Blocks of quiet noise, as a running host sends them; the clock then reads their time. */
    void process (int samples)
    {
        // The two channels use different seeds, so left and right are not copies of each other.
        const std::vector<std::vector<float>> input { noise (samples, 0.05f, 3), noise (samples, 0.05f, 4) };
        test::processSignal (*processor, input, 512);
        // Sets the age of the last block to zero as the editor sees it, which also undoes any time
        // a test has added to now.
        now = processor->getLastBlockTime();
    }

    std::unique_ptr<NimbelAudioProcessor> processor = makeProcessor();
    juce::int64 now = juce::Time::currentTimeMillis();
    ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<Editor> editor;
};

//==============================================================================
TEST_F (NimbelEditorFixture, EveryPartSitsWhereTheLayoutPutsIt)
{
    EXPECT_EQ (editor->getWidth(), 1024);
    EXPECT_EQ (editor->getHeight(), 335);
    EXPECT_FALSE (editor->isResizable());

    struct Row
    {
        Editor::Part part;
        juce::Rectangle<int> bounds;
    };
    // Bounds are relative to the editor. Some parts overlap by design: the status line covers its
    // plate exactly, and the envelope editor lies inside the envelope plate, from x 33 to 359
    // within 16 to 376. The child order checked further down therefore matters.
    const Row rows[] = {
        { Editor::envelopePlate, { 16, 88, 360, 232 } },       { Editor::learnPlate, { 392, 88, 216, 232 } },
        { Editor::settingsPlate, { 624, 88, 384, 232 } },      { Editor::statusPlate, { 212, 16, 684, 56 } },
        { Editor::envelopeEditorPart, { 33, 128, 326, 167 } }, { Editor::lookaheadSwitchPart, { 336, 104, 24, 16 } },
        { Editor::learnButtonPart, { 400, 104, 200, 200 } },   { Editor::smoothKnobPart, { 652, 172, 64, 64 } },
        { Editor::hpfKnobPart, { 740, 172, 64, 64 } },         { Editor::trebleKnobPart, { 828, 172, 64, 64 } },
        { Editor::gainKnobPart, { 924, 136, 48, 48 } },        { Editor::mixKnobPart, { 924, 216, 48, 48 } },
        { Editor::statusLinePart, { 212, 16, 684, 56 } },      { Editor::productLogoPart, { 24, 24, 156, 44 } },
        { Editor::loadButtonPart, { 912, 16, 48, 32 } },       { Editor::saveButtonPart, { 960, 16, 48, 32 } },
        { Editor::makerLogoPart, { 940, 64, 40, 8 } },
    };
    for (const auto& row : rows)
    {
        auto& part = editor->getPart (row.part);
        EXPECT_EQ (part.getBounds(), row.bounds) << row.part;
        EXPECT_TRUE (part.isVisible()) << row.part;
        // A direct child's bounds are in the editor's own coordinates, which is what makes the
        // comparison above meaningful.
        EXPECT_EQ (part.getParentComponent(), editor.get()) << row.part;
    }

    // Children in the order they are built: plates, envelope editor, knobs, switch, learn
    // button, logos, preset buttons, status line on top.
    const std::vector<juce::Component*> order {
        &editor->getPart (Editor::envelopePlate),   &editor->getPart (Editor::learnPlate),
        &editor->getPart (Editor::settingsPlate),   &editor->getPart (Editor::statusPlate),
        &editor->getEnvelopeEditor(),               &editor->getKnob (smoothIndex),
        &editor->getKnob (hpfIndex),                &editor->getKnob (trebleIndex),
        &editor->getKnob (gainIndex),               &editor->getKnob (mixIndex),
        &editor->getLookaheadSwitch(),              &editor->getLearnButton(),
        &editor->getProductLogo(),                  &editor->getMakerLogo(),
        &editor->getLoadButton(),                   &editor->getSaveButton(),
        &editor->getStatusLine(),
    };
    // Checked with ASSERT before the loop, so an added or lost child stops the test here and does
    // not show up as a row of shifted mismatches. JUCE paints later children over earlier ones.
    ASSERT_EQ (editor->getNumChildComponents(), (int) order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ (editor->getChildComponent ((int) i), order[i]) << i;
}

TEST_F (NimbelEditorFixture, ControlsAreBoundToTheirParameters)
{
    auto& envelope = editor->getEnvelopeEditor();
    // One component carries three parameters, one per handle. The expected indices are literals,
    // so reordering the parameter enum fails here even though the editor and the tests use the
    // same names.
    EXPECT_EQ (envelope.getHandleParameter (HVAtkRelThres::attackHandle), 1);
    EXPECT_EQ (envelope.getHandleParameter (HVAtkRelThres::releaseHandle), 2);
    EXPECT_EQ (envelope.getHandleParameter (HVAtkRelThres::thresholdHandle), 0);

    struct Row
    {
        HVParameterComponent* control;
        int index;
    };
    const Row rows[] = {
        { &editor->getKnob (smoothIndex), 3 }, { &editor->getKnob (hpfIndex), 5 }, { &editor->getKnob (trebleIndex), 4 },
        { &editor->getKnob (gainIndex), 9 },   { &editor->getKnob (mixIndex), 7 }, { &editor->getLookaheadSwitch(), 6 },
        { &editor->getLearnButton(), 8 },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.control->getParameterIndex(), row.index);
        // The editor itself is the delegate, so what a control reports arrives in the methods that
        // later tests call directly.
        EXPECT_EQ (row.control->getDelegate(), editor.get());
    }
    // The sidechain high-pass knob has a class of its own; a plain knob in its place would pass
    // the other checks.
    EXPECT_NE (dynamic_cast<NimbelKnobSCHPF*> (&editor->getKnob (hpfIndex)), nullptr);

    for (const auto& binding : Editor::knobBindings)
    {
        auto& knob = editor->getKnob (binding.parameterIndex);
        EXPECT_FLOAT_EQ (knob.getMaxAngle(), 2.4033184f);
        EXPECT_EQ (knob.getBackOffset (NimbelKnob::large), juce::Point<float> (0.0f, -6.0f));
        EXPECT_EQ (knob.getBackOffset (NimbelKnob::small), juce::Point<float> (0.0f, -4.0f));
        EXPECT_EQ (knob.getBackOffset (NimbelKnob::extraSmall), juce::Point<float> (0.0f, -2.0f));
        ASSERT_TRUE (knob.getKnobImage().isValid());
        // Comparing two juce::Image objects asks whether they share the same pixel data, not
        // whether they look alike, so this fails for a second decoded copy.
        EXPECT_EQ (knob.getKnobImage(), knob.getElementImage()); // the face is both
        // Twice the 64 pixel size of the larger knobs.
        EXPECT_EQ (knob.getKnobImage().getBounds(), juce::Rectangle<int> (128, 128));
        // The cast relies on the three back sizes being numbered 0 to 2.
        for (int size = 0; size < 3; ++size)
            EXPECT_TRUE (knob.getBackImage ((NimbelKnob::BackSize) size).isValid()) << size;
    }
}

TEST_F (NimbelEditorFixture, LabelsCarryTheirTextsAndStyles)
{
    struct Row
    {
        // The common base of these controls and the logo, through which their label text and style
        // are read.
        harvelin::parameter_widgets::HVBackgroundElement* element;
        const char* text;
        juce::uint32 colour;
        int placement;
        juce::Point<float> offset;
    };
    const Row rows[] = {
        { &editor->getEnvelopeEditor(), "ATTACK - THRESHOLD - RELEASE", 0xffeeedeb, 2, { 0, 4 } },
        { &editor->getKnob (smoothIndex), "SMOOTH", 0xffeeedeb, 2, { 0, 14 } },
        { &editor->getKnob (hpfIndex), "SC HPF", 0xffeeedeb, 2, { 0, 14 } },
        { &editor->getKnob (trebleIndex), "TREBLE", 0xffeeedeb, 2, { 0, 14 } },
        { &editor->getKnob (gainIndex), "GAIN", 0xffeeedeb, 2, { 0, 14 } },
        { &editor->getKnob (mixIndex), "MIX", 0xffeeedeb, 2, { 0, 14 } },
        { &editor->getLookaheadSwitch(), "LOOKAHEAD", 0xffeeedeb, 3, { -10, 0 } },
        { &editor->getLearnButton(), "LEARN", 0xffeeedeb, 2, { 0, -14 } },
        { &editor->getProductLogo(), "v1.2.1", 0xffeaeaeb, 6, { 0, -20 } },
    };
    for (const auto& row : rows)
    {
        const auto& style = row.element->getLabelStyle();
        EXPECT_EQ (row.element->getLabelText(), row.text);
        EXPECT_EQ (style.textColour, juce::Colour (row.colour)) << row.text;
        EXPECT_EQ (style.placement, row.placement) << row.text;
        EXPECT_EQ (style.labelOffset, row.offset) << row.text;
        EXPECT_FLOAT_EQ (style.fontHeight, 22.0f) << row.text;
    }
    // The labels' face is League Spartan standing in for Moon-Bold; the version's is Overpass.
    EXPECT_TRUE (editor->getKnob (mixIndex).getLabelStyle().font.getTypefaceName().containsIgnoreCase ("League Spartan"));
    // Matches part of the typeface name and ignores case, so a style suffix in the name does not
    // matter.
    EXPECT_TRUE (editor->getProductLogo().getLabelStyle().font.getTypefaceName().containsIgnoreCase ("Overpass"));
}

TEST_F (NimbelEditorFixture, KnobArtAndTheLabelFontAreSharedByOpenEditors)
{
    // A lambda called on the spot fills in the setup, because the editor takes it by value at
    // construction. The second editor is a local, so it closes before the fixture's own.
    Editor second (*processor, [this] {
        NimbelEditorSetup setup;
        setup.archiveFile = packedArchive();
        setup.clock = [this] { return now; };
        setup.dialogs = std::make_unique<ScriptedDialogs>();
        return setup;
    }());
    // Compares addresses: both editors must hold the very same art object, not equal ones.
    EXPECT_EQ (&second.getSharedArt(), &editor->getSharedArt());
    // Takes different knobs in the two editors, so it covers sharing between knobs as well as
    // between editors.
    EXPECT_EQ (second.getKnob (gainIndex).getKnobImage(), editor->getKnob (mixIndex).getKnobImage());
}

//==============================================================================
TEST_F (NimbelEditorFixture, TheStatusLineNamesTheControlUnderTheMouse)
{
    process (512);
    editor->tick(); // input active
    struct Case
    {
        int index;
        float value; // < 0: the default
        const char* title;
        const char* text;
        const char* measure;
        const char* description; // null: the table's
    };
    // The texts follow from the normalised values. Gain spans 24 dB around 0.5, so 1.0 reads
    // 12.0dB and 0.498 is 24 * -0.002 = -0.048 dB. Threshold runs from -100% at 0 to 0% at 0.5.
    const Case cases[] = {
        { gainIndex, 0.5f, "Gain:", "0.0dB", "-120dB", nullptr },
        { gainIndex, 1.0f, "Gain:", "12.0dB", "-120dB", nullptr },
        { gainIndex, 0.498f, "Gain:", "0.0dB", "-120dB", nullptr }, // -0.048 dB: no "-0.0"
        { attackIndex, -1.0f, "Attack:", "10ms", "800ms", nullptr },
        { releaseIndex, -1.0f, "Release:", "100ms", "800ms", nullptr },
        { thresholdIndex, 0.5f, "Threshold:", "0%", "100%", nullptr },
        { thresholdIndex, 0.0f, "Threshold:", "-100%", "100%", nullptr },
        { trebleIndex, -1.0f, "Treble:", "1.5dB", "6dbdB", nullptr },
        { hpfIndex, -1.0f, "HPF:", "50Hz", "200Hz", nullptr },
        { mixIndex, -1.0f, "Mix:", "100%", "100%", nullptr },
        { smoothIndex, 0.25f, "Smooth:", "25%", "100%", nullptr },
        { lookaheadIndex, -1.0f, "Lookahead:", "On", "Off", Editor::lookaheadDescription },
        { lookaheadIndex, 0.0f, "Lookahead:", "Off", "Off", Editor::lookaheadDescription },
    };
    auto& line = editor->getStatusLine();
    for (const auto& c : cases)
    {
        const float v = c.value < 0.0f ? defaultOf (c.index) : c.value;
        set (c.index, v);
        // Lets the controls take over the new value before the pointer arrives.
        editor->tick();
        // Indices 0 to 2 belong to the envelope editor's three handles, so the comparison with
        // releaseIndex depends on the parameter order. The casts give the branches one common
        // pointer type.
        auto* source = c.index <= releaseIndex ? static_cast<HVParameterComponent*> (&editor->getEnvelopeEditor())
                     : c.index == lookaheadIndex ? static_cast<HVParameterComponent*> (&editor->getLookaheadSwitch())
                                                 : static_cast<HVParameterComponent*> (&editor->getKnob (c.index));
        // Calls the delegate method directly; no mouse event is involved.
        editor->mouseEntered (source, c.index);
        EXPECT_EQ (line.getTitle(), c.title) << c.index;
        EXPECT_EQ (line.getValueText(), c.text) << c.index << " at " << v;
        EXPECT_EQ (line.getMeasure(), c.measure) << c.index;
        EXPECT_EQ (line.getDescription(), c.description != nullptr ? c.description : editorParameterTable[(size_t) c.index].description);
        EXPECT_EQ (line.getParameterIndex(), c.index);
        EXPECT_FLOAT_EQ (line.getNormalisedValue(), v);
    }

    // The loop ends on the look-ahead switch, so gain is set to a known value and shown again
    // before its bar is measured.
    set (gainIndex, 0.5f);
    editor->tick();
    editor->mouseEntered (&editor->getKnob (gainIndex), gainIndex);
    EXPECT_FLOAT_EQ (line.getAreas().bar.getWidth(), 330.0f);

    editor->mouseExited (&editor->getKnob (gainIndex), gainIndex);
    EXPECT_FALSE (line.isShowing());
    // -1 stands for no parameter.
    EXPECT_EQ (line.getParameterIndex(), -1);
}

TEST_F (NimbelEditorFixture, TheStatusLineTellsWhatTheLearnButtonDoes)
{
    process (512);
    editor->tick();
    // Without active input the learn button's text is "No input", and the texts below could not
    // appear.
    ASSERT_TRUE (editor->getInputActiveFlag());
    struct Case
    {
        int state;
        const char* title;
        const char* text;
    };
    // These are the numbers showLearnInfo takes, which differ from the processor's learn states:
    // learning is 1 here and 2 in LearnSequence.
    const Case cases[] = {
        { 0, "Idle:", "Hold to create noise profile" },
        { 1, "Learning:", "Release to stop" },
        { 2, "Processing:", "Hold to clear memory and learn again" },
    };
    auto& line = editor->getStatusLine();
    for (const auto& c : cases)
    {
        editor->showLearnInfo (c.state);
        EXPECT_EQ (line.getTitle(), c.title);
        EXPECT_EQ (line.getValueText(), c.text);
        EXPECT_TRUE (line.getDescription().isEmpty());
        EXPECT_TRUE (line.getMeasure().isEmpty()); // no bar
        EXPECT_EQ (line.getParameterIndex(), learnIndex);
    }
    // A state outside the table hides the line and leaves no earlier text standing.
    editor->showLearnInfo (7);
    EXPECT_FALSE (line.isShowing());

    // The pointer rests on the learn button; the host stops sending blocks.
    editor->mouseEntered (&editor->getLearnButton(), learnIndex);
    EXPECT_EQ (line.getValueText(), "Hold to create noise profile");
    // The limit is exclusive. A block exactly 500 ms old still counts as input; one more
    // millisecond, 501, does not.
    now += 500;
    editor->tick();
    EXPECT_EQ (line.getValueText(), "Hold to create noise profile");
    now += 1;
    editor->tick(); // the first tick after 500 ms without a block
    EXPECT_EQ (line.getTitle(), "Idle:");
    EXPECT_EQ (line.getValueText(), "No input");
    // A new block brings the clock back to that block's time, so the next tick finds input again
    // without the pointer moving.
    process (512);
    editor->tick();
    EXPECT_EQ (line.getValueText(), "Hold to create noise profile");
}

TEST_F (NimbelEditorFixture, TheInputActiveFlagStartsFromTheHostPlayingFlag)
{
    // No block has come with a playing transport.
    EXPECT_FALSE (processor->isHostPlaying());
    // No tick has run yet, so this is the value the editor took when it was built.
    EXPECT_FALSE (editor->getInputActiveFlag());
    editor->mouseEntered (&editor->getLearnButton(), learnIndex);
    EXPECT_EQ (editor->getStatusLine().getValueText(), "No input");
}

TEST_F (NimbelEditorFixture, MovingAControlSetsTheParameterAndTheStatusLineAtOnce)
{
    auto& knob = editor->getKnob (gainIndex);
    ts::pressAt (knob, { 24, 24 });
    ts::dragTo (knob, { 24, 14 });
    // Ten pixels upwards add 10 * 0.45 / 60 = 0.075, giving 0.575. On the 24 dB gain range that is
    // 24 * 0.575 - 12 = 1.8 dB, the text expected below.
    EXPECT_NEAR (value (gainIndex), 0.5f + 10.0f * 0.45f / 60.0f, 1e-6f);
    // No tick comes between the drag and this check, so the line has to be updated by the
    // control's own report.
    EXPECT_EQ (editor->getStatusLine().getTitle(), "Gain:");
    EXPECT_EQ (editor->getStatusLine().getValueText(), "1.8dB");
    ts::releaseAt (knob, { 24, 14 });
}

TEST_F (NimbelEditorFixture, AnIndexOutsideTheTableDoesNothing)
{
    HostRecorder host (*processor);
    auto& line = editor->getStatusLine();
    // One below the first index, one past the last, and one far outside.
    for (const int index : { -1, (int) numParameters, 99 })
    {
        editor->valueChanged (&editor->getKnob (mixIndex), index, 0.3f);
        editor->mouseEntered (&editor->getKnob (mixIndex), index);
        editor->showParameterInfo (index, 0.3f);
        // The control pointer may be null: gestures are identified by the parameter index.
        editor->beginGesture (nullptr, index);
        editor->endGesture (nullptr, index);
        EXPECT_EQ (editor->getParameterLabel (index), "");
        EXPECT_EQ (editor->getDefaultValue (index), 0.0f);
        EXPECT_EQ (editor->getValue (index), 0.0f);
    }
    EXPECT_TRUE (host.events.empty());
    EXPECT_FALSE (line.isShowing());
    // Valid indices still get real answers, so the empty and zero results above do not come from
    // getters that return nothing for everything.
    EXPECT_EQ (editor->getParameterLabel (smoothIndex), "Smooth");
    EXPECT_FLOAT_EQ (editor->getDefaultValue (lookaheadIndex), 1.0f);
    // The normalised default of 10 ms in a range of 0.1 to 800 ms: 9.9 / 799.9, about 0.0124.
    EXPECT_FLOAT_EQ (editor->getDefaultValue (attackIndex), (10.0f - 0.1f) / (800.0f - 0.1f));
}

//==============================================================================
TEST_F (NimbelEditorFixture, EveryControlTalksToTheHostInsideGestures)
{
    HostRecorder host (*processor);
    auto& envelope = editor->getEnvelopeEditor();
    // In the expected strings b opens a gesture, v is a value and e closes the gesture, followed
    // by the parameter index. A host needs the values between b and e to treat them as one user
    // action.
    const ts::GestureStep steps[] = {
        { "knob drag", [&] {
              auto& knob = editor->getKnob (smoothIndex);
              // Two drag steps give two values inside a single gesture.
              ts::pressAt (knob, { 32, 32 }); ts::dragTo (knob, { 32, 22 }); ts::dragTo (knob, { 32, 12 }); ts::releaseAt (knob, { 32, 12 }); },
          "b3 v3 v3 e3" },
        { "knob wheel", [&] { ts::wheel (editor->getKnob (mixIndex), -0.1f); }, "b7 v7 e7" },
        { "knob double-click", [&] {
              auto& knob = editor->getKnob (hpfIndex);
              // The first click opens and closes a gesture without a value, since the knob does
              // not move; the double-click then sends a gesture of its own.
              ts::pressAt (knob, { 32, 32 }); ts::releaseAt (knob, { 32, 32 }); ts::doubleClickAt (knob, { 32, 32 }); },
          "b5 e5 b5 v5 e5" },
        { "threshold drag", [&] {
              // The handle's position is read once, before the press, because the handle moves
              // with the threshold during the drag.
              const auto p = envelope.getHandlePosition (HVAtkRelThres::thresholdHandle);
              ts::pressAt (envelope, p); ts::dragTo (envelope, p + juce::Point<float> (0, -10)); ts::releaseAt (envelope, p + juce::Point<float> (0, -10)); },
          "b0 v0 e0" },
        { "release double-click", [&] { ts::doubleClickAt (envelope, envelope.getHandlePosition (HVAtkRelThres::releaseHandle)); }, "b2 v2 e2" },
        { "switch click", [&] {
              auto& button = editor->getLookaheadSwitch();
              ts::pressAt (button, { 3, 3 }); ts::releaseAt (button, { 3, 3 }); },
          "b6 v6 e6" },
        { "learn hold", [&] {
              auto& button = editor->getLearnButton();
              // Press and release are one gesture with two values, so the host sees Learn go down
              // and up as a single action.
              ts::pressAt (button, { 100, 100 }); ts::releaseAt (button, { 100, 100 }); },
          "b8 v8 v8 e8" },
    };
    ts::expectGestureSteps (host, steps);
    // The event string does not show the values themselves; this pins that the press sends 1 and
    // the release 0.
    EXPECT_EQ (host.valuesOf (learnIndex), (std::vector<float> { 1.0f, 0.0f }));
}

TEST_F (NimbelEditorFixture, AChangeWithNoGestureOpenIsBracketedByTheEditor)
{
    HostRecorder host (*processor);
    editor->valueChanged (&editor->getKnob (mixIndex), mixIndex, 0.25f);
    // With no gesture open, the editor adds the begin and the end around the single value.
    EXPECT_EQ (host.shape(), "b7 v7 e7");
    editor->beginGesture (nullptr, mixIndex);
    editor->beginGesture (nullptr, mixIndex); // a second press joins the gesture
    editor->valueChanged (nullptr, mixIndex, 0.5f);
    editor->endGesture (nullptr, mixIndex);
    editor->endGesture (nullptr, mixIndex);
    // Two begins and three ends must reach the host as one begin and one end. The string checked
    // below still contains the first change, because the recorder keeps adding to it.
    editor->endGesture (nullptr, mixIndex); // nothing open: nothing sent
    EXPECT_EQ (host.shape(), "b7 v7 e7 b7 v7 e7");
}

TEST_F (NimbelEditorFixture, ClosingTheEditorWhileAControlIsHeldEndsItsGesture)
{
    HostRecorder host (*processor);
    auto& knob = editor->getKnob (trebleIndex);
    // Two controls are left held on purpose: the knob has been dragged, while the attack handle
    // has been pressed but not moved and so sends no value.
    ts::pressAt (knob, { 32, 32 });
    ts::dragTo (knob, { 32, 22 });
    auto& envelope = editor->getEnvelopeEditor();
    ts::pressAt (envelope, envelope.getHandlePosition (HVAtkRelThres::attackHandle));
    editor.reset();
    // Both open gestures are closed by the editor's destruction, the attack's inside the treble's.
    EXPECT_EQ (host.shape(), "b4 v4 b1 e1 e4");
    EXPECT_TRUE (host.everyChangeInsideAGesture());
}

TEST_F (NimbelEditorFixture, ClosingTheEditorWhileLearnIsHeldReleasesLearn)
{
    HostRecorder host (*processor);
    ts::pressAt (editor->getLearnButton(), { 100, 100 });
    // Learning starts only when a block is processed: the press is picked up at the start of a
    // block, not when the parameter changes.
    process (2048); // learning
    EXPECT_EQ (processor->getLearnState(), LearnSequence::learning);
    editor.reset();
    // The second value is the release that closing must send before it ends the gesture. Without
    // it Learn would stay pressed and the learning pass would go on with no button to end it.
    EXPECT_EQ (host.shape(), "b8 v8 v8 e8");
    EXPECT_EQ (host.valuesOf (learnIndex), (std::vector<float> { 1.0f, 0.0f }));
    // The processor outlives the editor, and one block is enough: finishing and applying the
    // profile happen within the block that sees the release.
    process (512); // the release ends the learning pass
    EXPECT_TRUE (processor->isLearned());
}

//==============================================================================
TEST_F (NimbelEditorFixture, HostAutomationMovesEveryControlWithinOneTick)
{
    struct Row
    {
        int index;
        HVParameterComponent* control;
    };
    const Row rows[] = {
        { thresholdIndex, &editor->getEnvelopeEditor() }, { attackIndex, &editor->getEnvelopeEditor() },
        { releaseIndex, &editor->getEnvelopeEditor() },   { smoothIndex, &editor->getKnob (smoothIndex) },
        { trebleIndex, &editor->getKnob (trebleIndex) },  { hpfIndex, &editor->getKnob (hpfIndex) },
        { lookaheadIndex, &editor->getLookaheadSwitch() }, { mixIndex, &editor->getKnob (mixIndex) },
        { learnIndex, &editor->getLearnButton() },         { gainIndex, &editor->getKnob (gainIndex) },
    };
    for (const auto& row : rows)
    {
        // Picks a value on the other side of the middle, at least 0.375 away from the present one,
        // so a control that does not move cannot pass. The switch and the learn button are also
        // expected to hold the raw value, not a rounded 0 or 1.
        const float v = value (row.index) > 0.5f ? 0.125f : 0.875f;
        set (row.index, v);
        editor->tick();
        EXPECT_FLOAT_EQ (row.control->getValueFor (row.index), v) << row.index;
    }
}

TEST_F (NimbelEditorFixture, TheLearnDisplayFollowsTheProcessor)
{
    auto& button = editor->getLearnButton();
    EXPECT_EQ (button.getLearnState(), HVLearnButton::idleState);

    // A host holds Learn while audio runs: learning; it lets go: learned.
    set (learnIndex, 1.0f);
    // The parameter alone does not change the learn state; the blocks do, and the tick after them
    // brings the button in line.
    process (2048);
    editor->tick();
    EXPECT_EQ (processor->getLearnState(), LearnSequence::learning);
    EXPECT_EQ (button.getLearnState(), HVLearnButton::learningState);
    set (learnIndex, 0.0f);
    process (512);
    editor->tick();
    EXPECT_TRUE (processor->isLearned());
    EXPECT_EQ (button.getLearnState(), HVLearnButton::learnedState);

    // A state without a profile makes it idle; one with a profile, loaded while the editor is
    // open, shows the learned state again.
    juce::MemoryBlock learned;
    // Saved after the release, so this state holds a profile and Learn is not pressed.
    processor->getStateInformation (learned);
    auto unlearned = learned;
    // Clearing the first byte is what makes the copy a state without a profile; the rest is
    // unchanged.
    unlearned[0] = 0;
    processor->setStateInformation (unlearned.getData(), (int) unlearned.getSize());
    // No block runs between restoring and ticking, so the display has to follow the restored state
    // itself, not a later learn step.
    editor->tick();
    EXPECT_EQ (button.getLearnState(), HVLearnButton::idleState);
    processor->setStateInformation (learned.getData(), (int) learned.getSize());
    editor->tick();
    EXPECT_EQ (button.getLearnState(), HVLearnButton::learnedState);
}

TEST_F (NimbelEditorFixture, AnEditorOpenedOnALearnedProcessorShowsTheLearnedState)
{
    const std::vector<std::vector<float>> input { noise (4096, 0.1f, 1), noise (4096, 0.1f, 2) };
    learnNoise (*processor, input, 512);
    ASSERT_TRUE (processor->isLearned());
    // Reopened after learning, so the new editor has seen no change of state and must read the
    // present one while it is being built.
    open (true);
    EXPECT_EQ (editor->getLearnButton().getLearnState(), HVLearnButton::learnedState);
    editor->tick();
    // Checked again after a tick, because the timer must not take the button back to idle.
    EXPECT_EQ (editor->getLearnButton().getLearnState(), HVLearnButton::learnedState);
}

//==============================================================================
struct NimbelEditorPresetButtons : NimbelEditorFixture
{
    // A separate fixture keeps the folder to the tests that handle files. It starts empty, which
    // the cancelling test relies on when it counts the files.
    harvelin::testing::TemporaryFolder folder { "nimbel-editor-presets" };
};

TEST_F (NimbelEditorPresetButtons, ARefusedFileShowsLoadingFailed)
{
    const auto file = folder.folder.getChildFile ("broken.nblpreset");
    ASSERT_TRUE (file.replaceWithText ("not a preset"));
    // A marker value that differs from the default, so that a refused file which still changed
    // parameters would be noticed.
    set (mixIndex, 0.3f);
    // Calling an empty std::function throws, so the handler is checked first.
    ASSERT_TRUE (editor->getLoadButton().onClick != nullptr);
    editor->getLoadButton().onClick();
    ASSERT_TRUE (dialogs->pending.has_value());
    EXPECT_EQ (dialogs->pending->title, "Load Preset");
    EXPECT_EQ (dialogs->pending->pattern, "*.nblpreset");
    // The click only opens the request. Loading happens when the scripted dialog is answered, as
    // it would after a real file chooser returns.
    dialogs->answer (file);
    ASSERT_EQ (dialogs->messages.size(), 1u);
    EXPECT_EQ (dialogs->messages[0].first, "Loading failed");
    EXPECT_EQ (dialogs->messages[0].second, "The preset is invalid.");
    EXPECT_FLOAT_EQ (value (mixIndex), 0.3f);
}

TEST_F (NimbelEditorPresetButtons, ASavedFileLoadsBackAndTheControlsFollowWithinOneTick)
{
    const auto file = folder.folder.getChildFile ("mine.nblpreset");
    set (mixIndex, 0.3f);
    set (gainIndex, 0.75f);
    set (thresholdIndex, 0.2f);
    editor->savePresetFile();
    ASSERT_TRUE (dialogs->pending.has_value());
    EXPECT_EQ (dialogs->pending->title, "Save Preset");
    EXPECT_TRUE (dialogs->pending->forSaving);
    dialogs->answer (file);
    ASSERT_TRUE (file.existsAsFile());
    // Pins the length of the file, so a change to the preset format shows up here even if saving
    // and loading still agree with each other.
    EXPECT_EQ (file.getSize(), 182);

    // Moves the three parameters away from the saved values and ticks, so that the controls show
    // something else before loading. Otherwise the checks at the end would pass without a load.
    set (mixIndex, 0.9f);
    set (gainIndex, 0.1f);
    set (thresholdIndex, 0.9f);
    editor->tick();
    editor->loadPresetFile();
    dialogs->answer (file);
    EXPECT_TRUE (dialogs->messages.empty());
    editor->tick();
    // Reads the controls, not the parameters, so it covers the way from the loaded file through
    // the processor to the display.
    EXPECT_FLOAT_EQ (editor->getKnob (mixIndex).getValue(), 0.3f);
    EXPECT_FLOAT_EQ (editor->getKnob (gainIndex).getValue(), 0.75f);
    EXPECT_FLOAT_EQ (editor->getEnvelopeEditor().getValueFor (thresholdIndex), 0.2f);
}

TEST_F (NimbelEditorPresetButtons, CancellingDoesNothing)
{
    set (mixIndex, 0.4f);
    // Attached after mixIndex is set, so that change is not among the recorded events.
    HostRecorder host (*processor);
    for (auto* button : { &editor->getLoadButton(), &editor->getSaveButton() })
    {
        button->onClick();
        // An empty file is what a cancelled dialog returns.
        dialogs->answer ({});
    }
    EXPECT_TRUE (dialogs->messages.empty());
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (folder.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

//==============================================================================
TEST_F (NimbelEditorFixture, OnceTheProcessorIsGoneTheTimerDoesNothing)
{
    // Set without a tick, so the knob still shows its default of 100% and the change is waiting to
    // be picked up.
    set (mixIndex, 0.2f);
    // Only the notice is sent; the processor in fact still exists. An editor that went on reading
    // it would therefore show 0.2 and fail the last check, not crash.
    editor->processorDestroyed();
    EXPECT_TRUE (editor->isProcessorGone());
    editor->tick();
    EXPECT_NE (editor->getKnob (mixIndex).getValue(), 0.2f);
}

TEST_F (NimbelEditorFixture, WithoutAnArchiveTheEditorOpensPaintsTicksAndCloses)
{
    open (false);
    EXPECT_FALSE (editor->getKnob (mixIndex).getKnobImage().isValid());
    EXPECT_FALSE (editor->getBackground().backgroundImage.isValid());
    EXPECT_EQ (editor->getLearnButton().getFrameCount(), 0);
    process (512);
    // Pressing with zero frames in the strip takes the learn button through its states and ticks
    // with nothing to animate.
    for (int i = 0; i < 3; ++i)
    {
        ts::pressAt (editor->getLearnButton(), { 100, 100 });
        editor->tick();
        ts::releaseAt (editor->getLearnButton(), { 100, 100 });
        editor->tick();
    }
    const auto image = ts::paintWithChildren (*editor);
    EXPECT_FALSE (ts::isSingleColour (image));
    // The panel's fill shows where the background image would be.
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (4, 330), juce::Colour (0xff7f7f7fu), 2));
    // Closed inside the test, so a crash while closing without artwork is reported under this
    // test's name.
    editor.reset();
}

TEST_F (NimbelEditorFixture, WithTheArchiveThePanelAndControlsAreDrawn)
{
    const auto image = ts::paintWithChildren (*editor);
    // The background image covers the fill everywhere: dark graphite, not the grey fill.
    for (const auto& p : { juce::Point<int> (4, 330), juce::Point<int> (1020, 4), juce::Point<int> (500, 80) })
        EXPECT_LT (image.getPixelAt (p.x, p.y).getBrightness(), 0.3f) << p.x << ", " << p.y;
    // The learn button's strip and the switch are there.
    EXPECT_EQ (editor->getLearnButton().getFrameCount(), 60);
    EXPECT_TRUE (editor->getMakerLogo().getImage().isValid());
    // The image is twice the size of the 156 x 44 part that shows it.
    EXPECT_EQ (editor->getProductLogo().getImage().getBounds(), juce::Rectangle<int> (312, 88));
}
} // namespace
} // namespace nimbel
