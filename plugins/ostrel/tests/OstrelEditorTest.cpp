// Ostrel's editor as a user and a host meet it: where every control sits, which page a control
// shows, what the radio groups and the page resets do, the gestures a host sees, what the timer
// shows and how a state restore reaches an open editor.

#include "OstrelProcessorFixture.h"
#include "ui/OstrelAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <HostRecorder.h>
#include <OstrelIdentity.h>
#include <SafeMediaData.h>
#include <WebPage.h>
#include <ostrel_artwork.h>
#include <widgets-legacy/EmbeddedImages.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ostrel
{
namespace
{
namespace ts = harvelin::testsupport;
using Editor = OstrelAudioProcessorEditor;

// Looks the name up in the product's own resource table. The tests compare its result with the
// images the editor shows, and juce::Image equality compares the shared pixel data, not the
// pixels, so those checks need the loader to hand out the same image for a name each time.
juce::Image resource (const char* name) { return harvelin::legacy_widgets::loadImageResource (name, &resources::getNamedResource); }

using ts::anotherThreadCanEnter;
using ts::HostRecorder;

// Gives each test a fresh processor with an open editor. Tests tick the editor by calling update()
// themselves, so control values change at known points and not when a timer happens to fire.
struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        // The processor is prepared before the editor is built on it. Tests that count samples
        // rely on this rate: at 48000 Hz and 120 beats per minute a beat is 24000 samples and the
        // default four-beat cycle 96000.
        test::prepare (processor, 48000.0, 512);
        editor = std::make_unique<Editor> (processor);
    }
    // The editor goes before the processor it was built on. A test may already have closed it, and
    // resetting an empty pointer does nothing.
    ~EditorFixture() override { editor.reset(); }

    // Returns the normalised value from 0 to 1, read through the base class, where getValue is
    // public.
    float value (int index) { return static_cast<juce::AudioProcessorParameter&> (processor.getOstrelParameter ((ParameterIndex) index)).getValue(); }
    // Takes a normalised value and opens no gesture, so it stands for a change that comes from the
    // host and not from a control.
    void set (int index, float v) { processor.getOstrelParameter ((ParameterIndex) index).setValueNotifyingHost (v); }
    // The default point lies inside even the smallest button clicked here, a grid key of 40 by 20
    // pixels.
    void click (juce::Component& c, juce::Point<float> at = { 4, 4 })
    {
        ts::pressAt (c, at);
        ts::releaseAt (c, at);
    }
    // Alt goes with the press alone; the release is given no modifier. A control therefore has to
    // recognise the reset at mouse-down.
    void altClick (juce::Component& c, juce::Point<float> at = { 4, 4 })
    {
        c.mouseDown (ts::mouseEventAt (c, at, ts::alt));
        ts::releaseAt (c, at);
    }
    // The tables are shared with the audio thread, so the write holds the callback lock. The lock
    // is given back on return, before a test goes on to paint or to check who can enter.
    void fill (int page, float v)
    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        processor.getTable (page).fill (v);
    }
    // Looks a knob up by parameter index, not by its place on the panel. The index is printed when
    // there is no such knob.
    EKnob& knob (int index)
    {
        auto* k = editor->getKnob (index);
        EXPECT_NE (k, nullptr) << index;
        return *k;
    }

    // Declared before the editor, so that it is built first and destroyed last.
    OstrelAudioProcessor processor;
    std::unique_ptr<Editor> editor;
};

//==============================================================================
TEST_F (EditorFixture, EveryControlSitsWhereTheLayoutPutsIt)
{
    EXPECT_EQ (editor->getWidth(), 853);
    EXPECT_EQ (editor->getHeight(), 600);
    EXPECT_FALSE (editor->isResizable());

    struct Row
    {
        const char* what;
        juce::Component* control;
        juce::Rectangle<int> bounds;
    };
    // The group sizes follow from their buttons: five pages at a pitch of 122 with a last width of
    // 56 make 544, eight lengths at a pitch of 35 with a last height of 25 make 270, and eight
    // grid keys of 40 make 320.
    std::vector<Row> rows {
        { "background", &editor->getBackground(), { 0, 0, 853, 600 } },
        { "envelope editor", &editor->getEnvelopeEditor(), { 90, 61, 736, 274 } },
        { "delay filter", &editor->getDelayFilterView(), { 673, 397, 154, 73 } },
        { "logo", &editor->getLogoButton(), { 764, 567, 81, 29 } },
        { "page group", &editor->getPageGroup(), { 89, 343, 4 * 122 + 56, 53 } },
        { "length group", &editor->getLengthGroup(), { 16, 64, 54, 7 * 35 + 25 } },
        { "grid group", &editor->getGridGroup(), { 506, 29, 320, 20 } },
    };
    // Each entry is a parameter index, the top left corner and the side of a square.
    const struct
    {
        int parameter, x, y, size;
    } knobs[] = { { 12, 88, 399, 59 }, { 8, 209, 399, 59 }, { 7, 215, 489, 46 }, { 10, 332, 399, 59 },
                  { 9, 337, 489, 46 }, { 11, 455, 399, 59 }, { 1, 575, 399, 59 }, { 2, 575, 479, 59 } };
    for (const auto& k : knobs)
        rows.push_back ({ "knob", &knob (k.parameter), { k.x, k.y, k.size, k.size } });

    for (const auto& row : rows)
    {
        // Positions in the editor: the groups' buttons sit inside their group.
        EXPECT_EQ (row.control->getBounds(), row.bounds) << row.what;
        // Bounds are relative to the parent, so the numbers are editor coordinates only while each
        // control is a direct child of the editor.
        EXPECT_EQ (row.control->getParentComponent(), editor.get()) << row.what;
        EXPECT_TRUE (editor->getLocalBounds().contains (row.control->getBounds())) << row.what;
    }
    // A button's bounds are relative to its group, so the group's corner is added. The last page
    // button ends at 89 + 488 + 56 = 633, the right edge of the group.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (editor->getPageGroup().getButton (i).getBounds() + juce::Point<int> (89, 343),
                   juce::Rectangle<int> (89 + 122 * i, 343, 56, 53)) << "page " << i;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (editor->getLengthGroup().getButton (i).getBounds() + juce::Point<int> (16, 64),
                   juce::Rectangle<int> (16, 64 + 35 * i, 54, 25)) << "length " << i;
        EXPECT_EQ (editor->getGridGroup().getButton (i).getBounds() + juce::Point<int> (506, 29),
                   juce::Rectangle<int> (506 + 40 * i, 29, 40, 20)) << "grid " << i;
    }
    EXPECT_EQ (knob (1).getSteps(), 8);

    // The title sits at (90, 35), sized to its image.
    const auto title = resource ("param_title_volume_png");
    EXPECT_EQ (editor->getTitle().getBounds(), juce::Rectangle<int> (90, 35, title.getWidth(), title.getHeight()));

    // The background ignores the mouse and lies over the envelope editor, which a click in the
    // window reaches.
    bool clicks = true, childClicks = true;
    // The call writes its answer into both flags. They start as true, so a false can only have
    // come from the background.
    editor->getBackground().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    // A child with a higher index is painted later and so lies on top.
    EXPECT_LT (editor->getIndexOfChildComponent (&editor->getEnvelopeEditor()),
               editor->getIndexOfChildComponent (&editor->getBackground()));
    // getComponentAt finds nothing in an invisible component, so the editor has to be visible
    // before the two lookups.
    editor->setVisible (true);
    EXPECT_EQ (editor->getComponentAt (300, 200), &editor->getEnvelopeEditor());
    EXPECT_EQ (editor->getComponentAt (120, 430), &knob (12));
}

TEST (OstrelArtwork, EveryImageIsEmbeddedAtItsSize)
{
    struct Row
    {
        juce::String name;
        int w, h;
    };
    std::vector<Row> rows { { "background_alt_png", 853, 600 }, { "envelope_off_png", 56, 53 },
                            { "envelope_on_png", 56, 53 },      { "btn_harv_empty_png", 81, 29 } };
    for (int beats = 1; beats <= 8; ++beats)
    {
        rows.push_back ({ "envlength_" + juce::String (beats) + "_png", 54, 25 });
        rows.push_back ({ "envlength_" + juce::String (beats) + "_active_png", 54, 25 });
    }
    for (const auto* cells : { "_off", "32", "24", "16", "12", "8", "6", "4" })
    {
        rows.push_back ({ juce::String ("grid") + cells + "_off_png", 40, 20 });
        rows.push_back ({ juce::String ("grid") + cells + "_on_png", 40, 20 });
    }
    // Four single images, 16 length keys and 16 grid keys make 36 rows; the five page titles
    // checked further down bring the set to 41.
    ASSERT_EQ (rows.size() + 5, 41u);
    for (const auto& row : rows)
    {
        int size = 0;
        const char* data = resources::getNamedResource (row.name.toRawUTF8(), size);
        ASSERT_NE (data, nullptr) << row.name;
        const auto image = harvelin::platform::decodePng (data, (size_t) size);
        EXPECT_EQ (image.getWidth(), row.w) << row.name;
        EXPECT_EQ (image.getHeight(), row.h) << row.name;
        // Dropping the four characters of "_png" and adding "2x_png" turns "envelope_on_png" into
        // "envelope_on2x_png", a name that must not be found.
        EXPECT_EQ (resources::getNamedResource ((row.name.dropLastCharacters (4) + "2x_png").toRawUTF8(), size), nullptr)
            << "single density only: " << row.name;
    }

    // The page titles share one height that fits between y 35 and the envelope editor at 61,
    // and end before the grid group.
    int titleHeight = -1;
    for (const auto* name : { "param_title_volume_png", "param_title_hicut_png", "param_title_locut_png",
                              "param_title_glitch_png", "param_title_delay_png" })
    {
        const auto image = resource (name);
        ASSERT_TRUE (image.isValid()) << name;
        // The limits come from the layout: 61 - 35 = 26 pixels of height above the envelope
        // editor, and 506 - 90 = 416 of width before the grid group.
        EXPECT_LE (image.getHeight(), 26) << name;
        EXPECT_LE (image.getWidth(), 416) << name;
        // The first title sets the height that the others must match; -1 marks that none has been
        // measured yet.
        if (titleHeight < 0)
            titleHeight = image.getHeight();
        EXPECT_EQ (image.getHeight(), titleHeight) << name;
    }

    // The background is opaque but for the envelope editor's window, which is clear throughout.
    const auto background = resource ("background_alt_png");
    // The same rectangle as the envelope editor's bounds. The background is painted over that
    // editor, so a pixel here that is not clear would cover part of the curve.
    const juce::Rectangle<int> window (90, 61, 736, 274);
    int opaqueOutside = 0, clearInside = 0, outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 853; ++x)
        {
            const auto alpha = background.getPixelAt (x, y).getAlpha();
            // Pixels are counted and compared once after the loop, so a wrong image gives two
            // failures and not one for each of its 511800 pixels. In the else branch the comma
            // makes ++outside run for each outside pixel, opaque or not.
            if (window.contains (x, y))
                clearInside += alpha == 0;
            else
                opaqueOutside += alpha == 255, ++outside;
        }
    EXPECT_EQ (clearInside, 736 * 274);
    EXPECT_EQ (opaqueOutside, outside);
}

//==============================================================================
TEST_F (EditorFixture, TouchingAKnobShowsTheEnvelopeOfItsPage)
{
    const struct
    {
        int parameter, page;
        const char* title;
    } cases[] = {
        { 12, 0, "param_title_volume_png" }, { 7, 1, "param_title_hicut_png" },  { 8, 1, "param_title_hicut_png" },
        { 9, 2, "param_title_locut_png" },   { 10, 2, "param_title_locut_png" }, { 11, 3, "param_title_glitch_png" },
        { 1, 4, "param_title_delay_png" },   { 2, 4, "param_title_delay_png" },
    };
    // Indexed by page, as opaque ARGB.
    const juce::uint32 colours[] = { 0xffdf4c5f, 0xff59c788, 0xff8864ad, 0xfff2a840, 0xff31abe8 };
    auto& envelope = editor->getEnvelopeEditor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << c.parameter);
        // Starts on a page other than the expected one, so a knob that switches nothing fails the
        // test.
        editor->showPage (c.page == 0 ? 3 : 0); // start elsewhere
        auto& k = knob (c.parameter);
        ts::pressAt (k, { 20, 20 });
        // Checked between press and release: the page has to change at mouse-down, before the knob
        // is turned.
        EXPECT_EQ (editor->getCurrentPage(), c.page);
        ts::releaseAt (k, { 20, 20 });
        EXPECT_EQ (editor->getCurrentPage(), c.page);
        EXPECT_EQ (processor.getEnvelopePage(), c.page);
        EXPECT_EQ (editor->getPageGroup().getSelectedIndex(), c.page);
        EXPECT_TRUE (editor->getPageGroup().getButton (c.page).isOn());
        // Compares addresses: the envelope editor works on the processor's own table, not on a
        // copy.
        EXPECT_EQ (envelope.getTable(), &processor.getTable (c.page));
        EXPECT_EQ (envelope.getPage(), c.page);
        EXPECT_EQ (editor->getTitle().getImage(), resource (c.title));

        // The curve of a flat table at 1 runs along the top, in the page's colour.
        fill (c.page, 1.0f);
        const auto image = ts::paintOnly (envelope, juce::Colours::black);
        EXPECT_TRUE (ts::closeTo (image.getPixelAt (305, 1), juce::Colour (colours[c.page]), 3));
    }

    // A length click changes no page.
    editor->showPage (2);
    click (editor->getLengthGroup().getButton (1));
    EXPECT_EQ (editor->getCurrentPage(), 2);
    EXPECT_EQ (envelope.getTable(), &processor.getTable (2));
}

TEST_F (EditorFixture, APageButtonShowsItsPageAndItsNeighboursGoDark)
{
    // A new editor shows page 0, so beginning at 3 makes each of these clicks a real change of
    // page.
    for (const int page : { 3, 1, 4, 0 })
    {
        click (editor->getPageGroup().getButton (page));
        EXPECT_EQ (editor->getCurrentPage(), page);
        EXPECT_EQ (editor->getEnvelopeEditor().getTable(), &processor.getTable (page));
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ (editor->getPageGroup().getButton (other).isOn(), other == page) << page << " " << other;
    }
}

TEST_F (EditorFixture, RadioGroupsChooseTheLengthAndTheGrid)
{
    HostRecorder host (processor);

    // The default length 0.428571 is four beats.
    EXPECT_EQ (editor->getLengthGroup().getSelectedIndex(), 3);
    EXPECT_TRUE (editor->getLengthGroup().getButton (3).isOn());

    // Each length key sets "Envelope length" to i / 7 in a gesture of its own.
    for (const int i : { 0, 7, 2, 6 })
    {
        host.events.clear();
        click (editor->getLengthGroup().getButton (i));
        // The shape lists begin, value and end with the parameter's index, here 0 for the envelope
        // length. Key 6 sets 6/7, which the mapping reads as seven beats.
        EXPECT_EQ (host.shape(), "b0 v0 e0") << i;
        EXPECT_FLOAT_EQ (value (envelopeLength), (float) i / 7.0f) << i;
        EXPECT_NEAR (mapping::cycleBeats (value (envelopeLength)), i + 1.0, 1e-9) << i;
    }

    // A grid key sets the envelope editor's and the processor's grid, and tells the host nothing;
    // the selected one clicked again stays selected.
    host.events.clear();
    for (const int i : { 5, 5, 1, 7, 0 })
    {
        click (editor->getGridGroup().getButton (i));
        EXPECT_EQ (editor->getGridGroup().getSelectedIndex(), i);
        EXPECT_TRUE (editor->getGridGroup().getButton (i).isOn());
        EXPECT_EQ (editor->getEnvelopeEditor().getGridIndex(), i);
        EXPECT_EQ (processor.getGridIndex(), i);
    }
    EXPECT_TRUE (host.events.empty());
    // Covers the length clicks above as well, since clearing the events leaves this flag as it
    // was.
    EXPECT_FALSE (host.heardUnderLock);
}

TEST_F (EditorFixture, GridEightPaintsSevenCellLinesAndSixtyThreeFineLines)
{
    editor->showPage (EnvelopeEditor::lowCutPage); // a flat table at 0 leaves the middle clear
    // The grid keys run off, 32, 24, 16, 12, 8, 6, 4, so index 5 is the grid of eight cells.
    click (editor->getGridGroup().getButton (5));
    const auto image = ts::paintOnly (editor->getEnvelopeEditor(), juce::Colours::transparentBlack);

    std::vector<int> cells, fine;
    for (int j = 1; j < 8; ++j)
        cells.push_back (j * 736 / 8);
    // 736 / 64 is 11.5, so the integer division puts the lines at 11, 23, 34 and so on. Every
    // eighth one lands on a multiple of 92, which is where the cell lines are.
    for (int j = 1; j < 64; ++j)
        fine.push_back (j * 736 / 64);
    int cellLines = 0, lines = 0;
    for (int x = 1; x < 736; ++x) // column 0 holds the play position
    {
        // Row 137 is the middle of the 274 pixel height. The image started out transparent, so an
        // alpha above 0 means a line was drawn, and 25 parts the stronger cell lines from the fine
        // ones.
        const int alpha = image.getPixelAt (x, 137).getAlpha();
        const bool isCell = std::count (cells.begin(), cells.end(), x) > 0;
        const bool isFine = std::count (fine.begin(), fine.end(), x) > 0;
        EXPECT_EQ (alpha > 0, isCell || isFine) << x;
        EXPECT_EQ (alpha >= 25, isCell) << x;
        cellLines += alpha >= 25;
        lines += alpha > 0;
    }
    EXPECT_EQ (cellLines, 7);
    EXPECT_EQ (lines, 63); // every cell line lies on a fine line
}

//==============================================================================
TEST_F (EditorFixture, AltClickingThePageButtonOfLowCutFlattensItsEnvelope)
{
    // Covers both cases: the flattened page is the one shown, and it lies behind another.
    for (const int shown : { 2, 0, 4 })
    {
        SCOPED_TRACE (testing::Message() << "page " << shown << " shown");
        fill (EnvelopeEditor::lowCutPage, 0.7f);
        fill (EnvelopeEditor::glitchPage, 0.3f);
        editor->showPage (shown);
        // A juce::Image shares its pixels when copied, so without a deep copy a redraw into the
        // same image would change this one too.
        const auto before = editor->getOtherEnvelopesImage().createCopy();

        HostRecorder host (processor);
        altClick (editor->getPageGroup().getButton (2));
        for (int i = 0; i < EnvelopeTable::size; ++i)
        {
            ASSERT_EQ (processor.getTable (EnvelopeEditor::lowCutPage).getPoint (i), 0.0f) << i;
            // The glitch page stands for the neighbours, which the reset must leave alone. ASSERT
            // stops at the first wrong point, where EXPECT could report all of them.
            ASSERT_EQ (processor.getTable (EnvelopeEditor::glitchPage).getPoint (i), 0.3f) << i;
        }
        EXPECT_EQ (editor->getCurrentPage(), shown) << "an alt-click shows no other page";
        EXPECT_TRUE (editor->getPageGroup().getButton (shown).isOn());
        EXPECT_EQ (shown != 2, editor->getPageGroup().getButton (2).isOn() == false);
        EXPECT_TRUE (host.events.empty());
        EXPECT_TRUE (anotherThreadCanEnter (processor)) << "the lock is given back";

        // Behind another page, the flattened curve is drawn anew.
        if (shown != 2)
        {
            const auto after = editor->getOtherEnvelopesImage();
            // A level of 0.7 is drawn 0.3 of the way down, at row 81 of 0 to 273. The old curve
            // passed there; the flattened one lies along the bottom, and the glitch curve at 0.3
            // runs far below this row.
            EXPECT_NE (before.getPixelAt (300, (int) (0.3 * 273)).getAlpha(), after.getPixelAt (300, (int) (0.3 * 273)).getAlpha());
        }
    }

    // Each page's button flattens its own page to its own flat value.
    const float flat[] = { 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };
    for (int page = 0; page < 5; ++page)
    {
        // 0.5 is no page's flat value, so a table left as it was fails for each page.
        fill (page, 0.5f);
        altClick (editor->getPageGroup().getButton (page));
        EXPECT_EQ (processor.getTable (page).getPoint (100), flat[page]) << page;
    }
}

TEST_F (EditorFixture, EnvelopeEditsHoldTheCallbackLockAgainstTheAudioThread)
{
    auto& table = processor.getTable (0);
    // Calls the editor's lock callbacks directly, as an edit would. The check has to come from
    // another thread, because the callback lock is re-entrant and would let this one in again.
    editor->lock (table, editor->getEnvelopeEditor());
    EXPECT_FALSE (anotherThreadCanEnter (processor));
    editor->unlock (table, editor->getEnvelopeEditor());
    EXPECT_TRUE (anotherThreadCanEnter (processor));

    // A stroke in the window writes the shown table and gives the lock back.
    editor->showPage (EnvelopeEditor::glitchPage);
    auto& envelope = editor->getEnvelopeEditor();
    // The height runs from 1 at the top to 0 at the bottom, so three quarters of the way down is
    // 0.25.
    ts::pressAt (envelope, { 0.0f, 274.0f * 0.75f });
    ts::dragTo (envelope, { 736.0f, 274.0f * 0.75f });
    // The mouse button is still down here: the lock is given back after each mouse event, not held
    // for the whole stroke, which would stall the audio thread while the user draws.
    EXPECT_TRUE (anotherThreadCanEnter (processor));
    for (const int i : { 0, 200, 500, 735 })
        EXPECT_NEAR (processor.getTable (EnvelopeEditor::glitchPage).getPoint (i), 0.25f, 1e-6f) << i;
    // Page 0 keeps its default of 1, so the stroke went to the shown table alone.
    EXPECT_EQ (processor.getTable (0).getPoint (200), 1.0f);
}

//==============================================================================
TEST_F (EditorFixture, EveryControlTalksToTheHostInsideGestures)
{
    HostRecorder host (processor);
    auto& pad = editor->getDelayFilterView();
    // Can be read once for all steps, because no step before the pad's alt-click moves the high
    // cut handle.
    const auto high = pad.handlePosition (DelayFilterView::highCut);
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* shape;
    };
    // A press opens the gesture, each drag event sends a value and the release closes it, so two
    // drags give two values. A pad handle moves two parameters: a drag keeps both gestures open
    // together, while an alt-click resets one after the other. The steps with an empty shape must
    // not reach the host at all.
    const Step steps[] = {
        { "knob drag", [&] {
              auto& k = knob (delayFeedback);
              ts::pressAt (k, { 30, 30 }); ts::dragTo (k, { 30, 20 }); ts::dragTo (k, { 30, 10 }); ts::releaseAt (k, { 30, 10 }); },
          "b2 v2 v2 e2" },
        { "knob wheel", [&] { ts::wheel (knob (volumeRange), -0.1f); }, "b12 v12 e12" },
        { "knob alt-click", [&] { altClick (knob (highCutRange), { 30, 30 }); }, "b8 v8 e8" },
        { "knob double-click", [&] { ts::doubleClickAt (knob (glitchRange), { 30, 30 }); }, "" },
        { "length click", [&] { click (editor->getLengthGroup().getButton (5)); }, "b0 v0 e0" },
        { "pad drag", [&] {
              const auto low = pad.handlePosition (DelayFilterView::lowCut);
              ts::pressAt (pad, low); ts::dragTo (pad, low + juce::Point<float> (5, -3)); ts::releaseAt (pad, low + juce::Point<float> (5, -3)); },
          "b3 b4 v3 v4 e3 e4" },
        { "pad alt-click", [&] { altClick (pad, high); }, "b5 v5 e5 b6 v6 e6" },
        { "page click", [&] { click (editor->getPageGroup().getButton (3)); }, "" },
        { "grid click", [&] { click (editor->getGridGroup().getButton (2)); }, "" },
    };
    for (const auto& step : steps)
    {
        // Cleared before each step, so a shape holds the events of that step alone.
        host.events.clear();
        step.act();
        EXPECT_EQ (host.shape(), step.shape) << step.what;
        EXPECT_TRUE (host.everyChangeInsideAGesture()) << step.what;
    }
    EXPECT_FALSE (host.heardUnderLock) << "no host notification while the callback lock is held";

    // The alt-resets gave the parameters their defaults.
    for (const int index : { highCutRange, delayHighCutFrequency, delayHighCutResonance })
        EXPECT_FLOAT_EQ (value (index), parameterTable[(size_t) index].defaultValue) << index;
}

TEST_F (EditorFixture, ClosingTheEditorMidDragEndsTheGestures)
{
    HostRecorder host (processor);
    auto& k = knob (lowCutRange);
    ts::pressAt (k, { 30, 30 });
    ts::dragTo (k, { 30, 20 });
    auto& pad = editor->getDelayFilterView();
    // Pressed but not dragged, so parameters 3 and 4 have open gestures without a value.
    ts::pressAt (pad, pad.handlePosition (DelayFilterView::lowCut));
    // No release is ever sent, so the ends have to come from the controls as they are destroyed.
    // The expected order is part of the check: the pad's two gestures end first, then the knob's.
    editor.reset();
    EXPECT_EQ (host.shape(), "b10 v10 b3 b4 e3 e4 e10");
    EXPECT_TRUE (host.everyChangeInsideAGesture());
}

TEST_F (EditorFixture, TheLogoOpensTheProductsWebPage)
{
    std::vector<juce::URL> opened;
    // Takes the place of the real opener, so the test records the address and opens no browser.
    harvelin::platform::setWebPageOpener ([&] (const juce::URL& url) { opened.push_back (url); return true; });
    click (editor->getLogoButton(), { 40, 14 });
    // Taken out before the ASSERT, which may return early: the opener holds a reference to a local
    // vector and must not outlive it.
    harvelin::platform::setWebPageOpener ({});
    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0].toString (false), juce::String (identity::webPage));
}

//==============================================================================
TEST_F (EditorFixture, TheTimerShowsHostChangesInTheirControls)
{
    const int knobParameters[] = { 1, 2, 7, 8, 9, 10, 11, 12 };
    for (const int index : knobParameters)
    {
        // Picks a value on the other side of the middle, so it differs from the current one and a
        // control that was not refreshed is caught.
        const float v = value (index) > 0.5f ? 0.125f : 0.875f;
        set (index, v);
        editor->update();
        EXPECT_FLOAT_EQ (knob (index).getValue(), v) << index;
    }
    for (const int index : { 3, 4, 5, 6 })
    {
        const float v = value (index) > 0.5f ? 0.2f : 0.9f;
        set (index, v);
        editor->update();
        EXPECT_FLOAT_EQ (editor->getDelayFilterView().getValueFor (index), v) << index;
    }
    for (const int beats : { 8, 1, 5 })
    {
        // Keys count from 0 and lengths from 1: five beats are 4/7 and light key 4.
        set (envelopeLength, (float) (beats - 1) / 7.0f);
        editor->update();
        EXPECT_EQ (editor->getLengthGroup().getSelectedIndex(), beats - 1) << beats;
    }
    // A length between two keys shows the nearest.
    set (envelopeLength, 0.5f);
    editor->update();
    // 0.5 * 7 is 3.5, halfway between keys 3 and 4, and the upper one is lit.
    EXPECT_EQ (editor->getLengthGroup().getSelectedIndex(), 4);
}

TEST_F (EditorFixture, ThePlayPositionFollowsTheProcessorsPhase)
{
    test::TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    // Four beats at 120 beats per minute: a cycle of two seconds, 96000 samples.
    for (const double beats : { 1.0, 2.5, 3.75 })
    {
        const auto start = (juce::int64) (beats * 24000.0);
        playHead.place (start, 120.0, 48000.0, true);
        ts::processSignal (processor, {}, 512);
        editor->update();
        // The phase is that of the block's last sample. For 2.5 beats the block starts at 60000,
        // so 60511 / 96000 gives about 0.6303.
        const double expected = (double) (start + 511) / 96000.0;
        EXPECT_NEAR (editor->getEnvelopeEditor().getPlayPosition(), expected, 1e-5) << beats;
        EXPECT_FLOAT_EQ (editor->getEnvelopeEditor().getPlayPosition(), processor.getCurrentPhase());
    }
    // The processor belongs to the fixture and outlives this local play head, so it has to let go
    // of it here.
    processor.setPlayHead (nullptr);
}

TEST (OstrelEditorTimer, InputLevelBarsShowForAToneAndNotForSilence)
{
    struct Case
    {
        const char* what;
        float amplitude;
        bool bars;
    };
    for (const auto& c : { Case { "tone", 0.5f, true }, Case { "silence", 0.0f, false } })
    {
        SCOPED_TRACE (c.what);
        OstrelAudioProcessor processor;
        test::TestPlayHead playHead;
        test::prepareOnPlayHead (processor, playHead, 48000.0, 512);
        Editor editor (processor);
        // With the low cut table flat at 0 the curve stays out of the rows where the bars are
        // counted.
        editor.showPage (EnvelopeEditor::lowCutPage); // the curve along the bottom

        // A whole cycle under a running transport, the timer ticking every 1536 samples.
        const auto tone = ts::sineSignal (c.amplitude, 1000.0, 48000.0);
        // 188 blocks make 96256 samples: the last block runs 256 samples past the cycle's end, so
        // each column has been passed at least once.
        for (int start = 0; start < 96000; start += 512)
        {
            playHead.place (start, 120.0, 48000.0, true);
            ts::processSignal (processor, tone, 512, 512, start);
            if ((start / 512) % 3 == 0)
                editor.update();
        }
        // The loop's last tick comes at block 186, so this one shows block 187.
        editor.update();

        // A bar reaches the level of the column's last sample times h/2 from the middle: for
        // the sine, more than 3 pixels in all but a few columns.
        const auto image = ts::paintOnly (editor.getEnvelopeEditor(), juce::Colours::transparentBlack);
        // The play position is drawn in this column and would count as a bar, even for silence.
        const int playColumn = (int) (736.0f * editor.getEnvelopeEditor().getPlayPosition());
        int columnsWithBars = 0;
        // Looks three pixels above the middle row. The alpha limit keeps fainter drawing, such as
        // the grid, out of the count.
        for (int x = 0; x < 736; ++x)
            columnsWithBars += x != playColumn && image.getPixelAt (x, 137 - 3).getAlpha() >= 0x60;
        if (c.bars)
        {
            EXPECT_GT (columnsWithBars, 650);
        }
        else
        {
            EXPECT_EQ (columnsWithBars, 0);
        }
        // The play head is declared after the processor and so destroyed before it, hence the
        // detaching.
        processor.setPlayHead (nullptr);
    }
}

TEST_F (EditorFixture, TheTimerRepaintsOnlyWhatThePlaybackChanged)
{
    test::TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    auto& envelope = editor->getEnvelopeEditor();
    // Brings the envelope editor up to date first, so the checks below see just what changes after
    // this point.
    editor->update();

    // Nothing moved: nothing to repaint.
    EXPECT_TRUE (envelope.updatePlayback (envelope.getPlayPosition()).isEmpty());

    // 4800 samples (a twentieth of the cycle) of a tone: the columns they passed and the two
    // play-position columns, nothing else.
    const auto tone = ts::sineSignal (0.5f, 1000.0, 48000.0);
    // The editor is not ticked in this loop, so the changes of all ten blocks collect for the one
    // call below.
    for (int start = 0; start < 4800; start += 480)
    {
        playHead.place (start, 120.0, 48000.0, true);
        ts::processSignal (processor, tone, 480, 480, start);
    }
    const auto repainted = envelope.updatePlayback (processor.getCurrentPhase());
    // The bounds enclose every repainted rectangle, so a single stray column far away would widen
    // them and fail the test.
    const auto area = repainted.getBounds();
    // 736 * 4800 / 96000 is 36.8, rounded up to 37 columns. The width may be 37 to 40, the spare
    // ones being for the play position and partly passed columns.
    const int passed = (int) std::ceil (736.0 * 4800.0 / 96000.0);
    EXPECT_LE (area.getWidth(), passed + 3);
    EXPECT_GE (area.getWidth(), passed);
    EXPECT_EQ (area.getHeight(), 274);
    EXPECT_LT (area.getWidth() * area.getHeight(), 736 * 274 / 10);
    processor.setPlayHead (nullptr);
}

//==============================================================================
TEST_F (EditorFixture, AStateRestoreShowsItsPageGridAndValuesAfterItsMessage)
{
    auto state = test::StateImage::defaults();
    state.page = EnvelopeEditor::glitchPage;
    state.grid = 6;
    // Two levels, split at the middle, make the table differ from a flat one. Point 100, checked
    // below, lies in the first half.
    for (int i = 0; i < 736; ++i)
        state.tables[3][i] = i < 368 ? 0.2f : 0.9f;
    state.parameters[delayFeedback] = 0.9f;
    state.parameters[delayHighCutFrequency] = 0.1f;
    state.parameters[envelopeLength] = 1.0f;
    const auto blob = state.toBlob();
    processor.setStateInformation (blob.getData(), (int) blob.getSize());

    // The editor hears of it on the message thread, after the restore has returned.
    EXPECT_EQ (editor->getCurrentPage(), 0);
    // Delivers the pending message at once, as no message loop runs in the test.
    processor.getStateRestoredBroadcaster().dispatchPendingMessages();

    // Used for both editors, so one opened after the restore must look the same as one that was
    // open during it.
    const auto expectShown = [&] (Editor& e)
    {
        EXPECT_EQ (e.getCurrentPage(), 3);
        EXPECT_EQ (e.getPageGroup().getSelectedIndex(), 3);
        EXPECT_TRUE (e.getPageGroup().getButton (3).isOn());
        EXPECT_EQ (e.getTitle().getImage(), resource ("param_title_glitch_png"));
        EXPECT_EQ (e.getEnvelopeEditor().getTable(), &processor.getTable (3));
        EXPECT_EQ (e.getEnvelopeEditor().getPage(), 3);
        EXPECT_EQ (e.getEnvelopeEditor().getTable()->getPoint (100), 0.2f);
        EXPECT_EQ (e.getGridGroup().getSelectedIndex(), 6);
        EXPECT_EQ (e.getEnvelopeEditor().getGridIndex(), 6);
        // The test never calls update(), so the restore message itself has to refresh the control
        // values, without waiting for a tick.
        EXPECT_FLOAT_EQ (e.getKnob (delayFeedback)->getValue(), 0.9f);
        EXPECT_FLOAT_EQ (e.getDelayFilterView().getValueFor (delayHighCutFrequency), 0.1f);
        EXPECT_EQ (e.getLengthGroup().getSelectedIndex(), 7);
    };
    {
        SCOPED_TRACE ("the open editor");
        expectShown (*editor);
    }
    {
        SCOPED_TRACE ("an editor opened afterwards");
        // Closed first, so the later editor can take the page, the grid and the values from the
        // processor alone.
        editor.reset();
        Editor later (processor);
        expectShown (later);
    }
}

TEST (OstrelEditorLifetime, OpensPaintsAndClosesRepeatedly)
{
    OstrelAudioProcessor processor;
    test::prepare (processor, 44100.0, 256);
    for (int round = 0; round < 4; ++round)
    {
        // createEditor hands ownership to its caller, as it does to a host. The pointer destroys
        // the editor at the end of each round, before the next one is made on the same processor.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (dynamic_cast<Editor*> (editor.get()), nullptr);
        const auto image = ts::paintWithChildren (*editor);
        EXPECT_FALSE (ts::isSingleColour (image));
        // The envelope screen shows the editor's own fill where no curve is.
        editor->setVisible (true);
    }
}
} // namespace
} // namespace ostrel
