// Hobrin's editor as a user and a host meet it: where everything sits at both zooms, what the
// strip, the group buttons, the zoom button and the logo do, the gestures a host sees, how group
// members share their crossovers through the editors while the host is stopped (and leave it to
// the processors while it plays), the spectrum display and the images.
//
// The pool is process-wide and its rows never go away, so the cases here only assert rows
// relative to what they set up, and every processor a case makes is gone when it ends.

#include "HobrinAudioProcessor.h"
#include "ui/HobrinAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <SafeMediaData.h>
#include <WebPage.h>
#include <hobrin_artwork.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace juce
{
// The framework's message loop step (Linux): dispatches one pending message or X event.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace hobrin
{
namespace
{
namespace ts = harvelin::testsupport;
namespace kit = harvelin::callback_widgets;
using Editor = HobrinAudioProcessorEditor;

constexpr double pi = 3.14159265358979323846;
// The least distance between neighbouring handles, and between an outer handle and the strip's
// edge, as a fraction of the strip's width: 390 / 26 = 15 pixels at zoom 1.
constexpr float spacing = 1.0f / 26.0f;

/** A button clicked as the framework clicks it (its click message, then the message loop). */
void click (juce::Button& button)
{
    button.triggerClick();
    // triggerClick only posts a message, so without this loop a test would check its results
    // before the click had happened. The call returns false once nothing is pending, which ends
    // the loop.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

/** The host's play head: playing or stopped. */
struct TransportHead : juce::AudioPlayHead
{
    // Set by the test. A processor learns of a change when it next processes a block, so a test
    // has to run one before relying on isPlaying().
    bool playing = false;
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        return info;
    }
};

/** Every change and gesture a host sees of one processor, in order. */
struct HostLog : juce::AudioProcessorParameter::Listener
{
    // Listens to all parameters of the processor, which must outlive the log because the
    // destructor unregisters from it. Only what happens after construction is recorded, so tests
    // create the log once their own set-up is done.
    explicit HostLog (HobrinAudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~HostLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    // Runs for setValueNotifyingHost but not for a plain setValue. That lets a test tell a change
    // announced to the host from one written silently into the parameter.
    void parameterValueChanged (int index, float) override { events.push_back ("v" + std::to_string (index)); }
    void parameterGestureChanged (int index, bool starting) override
    {
        events.push_back ((starting ? "b" : "e") + std::to_string (index));
    }

    /** The events as one text, repeats of a change folded: "b1 v1 e1". */
    std::string shape() const
    {
        // Only neighbouring repeats of the same change fold: "v1 v1 v0 v1" becomes "v1 v0 v1".
        // Repeated begins or ends stay visible, so a doubled gesture still shows up in the text.
        std::string text;
        std::string last;
        for (const auto& e : events)
        {
            if (e == last && e[0] == 'v')
                continue;
            text += (text.empty() ? "" : " ") + e;
            last = e;
        }
        return text;
    }

    /** Every change inside an open gesture of its parameter, no gesture nested, all closed. */
    bool everyChangeInsideAGesture() const
    {
        // One count per parameter, so gestures of different parameters may overlap: "b1 b0 v0 v1
        // e0 e1" passes. An empty log passes too, which is why callers also look for a particular
        // event.
        std::vector<int> open (numParameters, 0);
        for (const auto& e : events)
        {
            auto& count = open[(size_t) std::stoi (e.substr (1))];
            // The counts are tested before they change. A second "b1" finds 1 and fails, while an
            // "e1" or "v1" with no open gesture finds 0 and fails.
            if ((e[0] == 'b' && count++ > 0) || (e[0] == 'e' && count-- == 0) || (e[0] == 'v' && count == 0))
                return false;
        }
        // A count still at 1 here is a gesture that was begun and never ended.
        return std::all_of (open.begin(), open.end(), [] (int c) { return c == 0; });
    }

    HobrinAudioProcessor& processor;
    std::vector<std::string> events;
};

// Parameter values are normalised to 0..1. Indices 0 to 2 are the crossovers and 3 to 6 the
// switches of bands 0 to 3.
float value (HobrinAudioProcessor& p, int index) { return p.getParameters()[index]->getValue(); }
void hostSets (HobrinAudioProcessor& p, int index, float v) { p.getParameters()[index]->setValueNotifyingHost (v); }

/** A state blob as the processor writes it: group, three crossovers in Hz, four bands, zoom. */
juce::MemoryBlock stateWith (HobrinAudioProcessor& p, int group, float zoom)
{
    // Starts from the processor's own state, so the crossovers and bands stay as they are when the
    // blob is restored and only group and zoom can differ.
    juce::MemoryBlock state;
    p.getStateInformation (state);
    auto* bytes = static_cast<char*> (state.getData());
    std::memcpy (bytes, &group, 4);
    // Eight 4-byte values come before the zoom: the group, three crossovers and four bands, so it
    // starts at byte 8 * 4 = 32.
    std::memcpy (bytes + 32, &zoom, 4);
    return state;
}

/** A prepared processor at 48 kHz with its editor, as a host holds them. */
struct HobrinEditor : ::testing::Test
{
    // Looked up through the editor on each call, because a test may replace the editor and with it
    // the strip.
    HobrinMultiSlider& strip() { return editor->getMultiSlider(); }
    // The handle's x in the strip's own pixels: a value of 0.5 on a 390 pixel strip is at 195.
    float handleX (int i) { return strip().getValue (i) * (float) strip().getWidth(); }

    // Must stay declared first: the two references below are initialised from it, and members are
    // initialised in the order of declaration.
    ts::EditorSnapshot<HobrinAudioProcessor, Editor> held;
    HobrinAudioProcessor& processor = *held.processor;
    // Refers to the owning pointer rather than the editor, so a test can close or replace the
    // editor through it.
    std::unique_ptr<Editor>& editor = held.editor;
};

//==============================================================================
TEST_F (HobrinEditor, EverythingSitsWhereTheLayoutPutsItAtBothZooms)
{
    struct Layout
    {
        float zoom;
        int width, height;
        int firstGroupX;
        juce::Rectangle<int> logo, valueBar, strip, zoomButton;
        float fontHeight, labelWidth;
    };
    // The strip, value bar and fonts grow by 1.5 (390 to 585, 10.5 to 15.75), while the buttons
    // keep their size. The logo and the group buttons keep their distance from the right edge: 400
    // - 354 and 600 - 554 are both 46.
    const Layout layouts[] = {
        { 1.0f, 400, 120, 186, { 354, 13, 39, 8 }, { 5, 27, 390, 16 }, { 5, 43, 390, 72 }, { 377, 97, 15, 15 }, 10.5f, 30.0f },
        { 1.5f, 600, 170, 386, { 554, 13, 39, 8 }, { 7, 30, 585, 24 }, { 7, 54, 585, 108 }, { 574, 144, 15, 15 }, 15.75f, 45.0f },
    };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.zoom);
        // One editor goes through both rows, so the second also covers resizing an editor that is
        // already open.
        editor->setEditorZoom (layout.zoom);
        EXPECT_EQ (editor->getWidth(), layout.width);
        EXPECT_EQ (editor->getHeight(), layout.height);
        EXPECT_EQ (editor->getIconImage().getBounds(), juce::Rectangle<int> (4, 8, 79, 17));
        for (int i = 0; i < Editor::numGroupButtons; ++i)
        {
            auto& button = editor->getGroupButton (i);
            // Buttons are 16 pixels wide and start 21 apart: at zoom 1 the third begins at 186 +
            // 42 = 228.
            EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (layout.firstGroupX + 21 * i, 9, 16, 16)) << i;
            EXPECT_EQ (button.getButtonText(), juce::String (i + 1));
            // Sharing a non-zero radio group id makes the framework switch the other buttons off
            // when one goes on.
            EXPECT_EQ (button.getRadioGroupId(), 1);
        }
        EXPECT_EQ (editor->getLogoButton().getBounds(), layout.logo);
        EXPECT_EQ (editor->getValueBar().getBounds(), layout.valueBar);
        EXPECT_EQ (strip().getBounds(), layout.strip);
        EXPECT_EQ (editor->getZoomButton().getBounds(), layout.zoomButton);
        EXPECT_FLOAT_EQ (strip().getFont().getHeight(), layout.fontHeight);
        EXPECT_FLOAT_EQ (editor->getValueBar().getFont().getHeight(), layout.fontHeight);
        EXPECT_FLOAT_EQ (editor->getValueBar().getLabelWidth(), layout.labelWidth);
        for (auto* child : editor->getChildren())
            EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds()));
    }
}

TEST_F (HobrinEditor, OpensOnTheParametersWithTheBandColoursAndDefaultReadOuts)
{
    const juce::uint32 colours[] = { 0xffd0011bu, 0xff7ed321u, 0xff4990e2u, 0xfffe8712u };
    for (int b = 0; b < 4; ++b)
    {
        EXPECT_EQ (strip().getBandColour (b), juce::Colour (colours[b])) << b;
        EXPECT_EQ (strip().isBandActive (b), processor.isBandActive (b)) << b;
    }
    const char* readOuts[] = { "160", "1K", "5K" };
    for (int i = 0; i < 3; ++i)
    {
        // Compared exactly: the default crossovers lie within the strip's limits, so it must hold
        // them unchanged.
        EXPECT_EQ (strip().getValue (i), value (processor, i)) << i;
        EXPECT_EQ (editor->getValueBar().getValue (i), value (processor, i)) << i;
        // The formatter takes the normalised value, not a frequency, and shortens thousands to
        // "K".
        EXPECT_EQ (editor->getValueBar().formatFrequency (value (processor, i)), juce::String (readOuts[i])) << i;
    }
    const int group = processor.getGroup();
    for (int i = 0; i < Editor::numGroupButtons; ++i)
        EXPECT_EQ (editor->getGroupButton (i).getToggleState(), i == group) << i;
    EXPECT_FALSE (editor->getZoomButton().getToggleState());
}

//==============================================================================
TEST_F (HobrinEditor, TheZoomButtonSwitchesSizeAndTheProcessorKeepsTheZoom)
{
    auto& button = editor->getZoomButton();
    click (button);
    EXPECT_EQ (editor->getBounds().getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 170);
    // The zoom has to reach the processor, since the editor is destroyed on closing and the next
    // one reads its size from there.
    EXPECT_FLOAT_EQ (processor.getZoom(), 1.5f);
    EXPECT_TRUE (button.getToggleState());

    // A reopened editor comes back at the processor's zoom, the button on.
    editor = std::make_unique<Editor> (processor);
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 170);
    EXPECT_TRUE (editor->getZoomButton().getToggleState());

    // Fetched again, because the reference above belonged to the editor that has just been
    // replaced.
    click (editor->getZoomButton());
    EXPECT_EQ (editor->getWidth(), 400);
    EXPECT_EQ (editor->getHeight(), 120);
    EXPECT_FLOAT_EQ (processor.getZoom(), 1.0f);
    EXPECT_FALSE (editor->getZoomButton().getToggleState());
}

TEST_F (HobrinEditor, AStateRestoreWithAnotherZoomResizesAtTheNextTickAndSetsTheButton)
{
    const auto state = stateWith (processor, processor.getGroup(), 1.5f);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    // The restore alone does not resize the editor; it compares itself with the processor's zoom
    // on its tick.
    editor->update();
    EXPECT_EQ (editor->getWidth(), 600);
    EXPECT_EQ (editor->getHeight(), 170);
    auto& button = editor->getZoomButton();
    EXPECT_TRUE (button.getToggleState());
    // Images compare equal when they share the same pixel data, not when their pixels merely
    // match, so this relies on loadImage handing out one shared image for the same name and scale.
    EXPECT_TRUE (button.getOnImage() == kit::loadImage ("zoom_out", 1.0f, &resources::getNamedResource));
    // Two empty images would also compare equal, so the check above proves little without this
    // one.
    EXPECT_TRUE (button.getOnImage().isValid());

    // The next click zooms out, as the button shows.
    click (button);
    EXPECT_EQ (editor->getWidth(), 400);
    EXPECT_FLOAT_EQ (processor.getZoom(), 1.0f);
}

//==============================================================================
TEST_F (HobrinEditor, AGroupButtonMovesTheInstanceToItsRowAndLightsOnlyItself)
{
    // Button indices count from 0 as the pool's rows do, so this is the button labelled "3".
    click (editor->getGroupButton (2));
    EXPECT_EQ (processor.getPool().findRow (&processor), 2);
    EXPECT_EQ (processor.getGroup(), 2);
    for (int i = 0; i < Editor::numGroupButtons; ++i)
        EXPECT_EQ (editor->getGroupButton (i).getToggleState(), i == 2) << i;

    // A restore naming another group lights that group's button at the next tick.
    const auto state = stateWith (processor, 5, 1.0f);
    processor.setStateInformation (state.getData(), (int) state.getSize());
    editor->update();
    for (int i = 0; i < Editor::numGroupButtons; ++i)
        EXPECT_EQ (editor->getGroupButton (i).getToggleState(), i == 5) << i;

    // A group beyond the buttons lights none.
    processor.setGroup (Editor::numGroupButtons + 3);
    // No button was clicked here, so the radio group does not clear the old one; the tick has to
    // switch it off.
    editor->update();
    for (int i = 0; i < Editor::numGroupButtons; ++i)
        EXPECT_FALSE (editor->getGroupButton (i).getToggleState()) << i;
}

TEST_F (HobrinEditor, CrossoversCopiedInFromTheNewGroupReachTheHostInsideGestures)
{
    // Has no editor of its own, so whatever reaches it later must come from the tested instance.
    HobrinAudioProcessor member;
    member.setGroup (6);
    // In order and further apart than 1/26 (about 0.038), so the strip can show them exactly and
    // the comparisons below need no tolerance.
    const float theirs[] = { 0.1f, 0.3f, 0.7f };
    for (int i = 0; i < 3; ++i)
        hostSets (member, i, theirs[i]);

    HostLog host (processor);
    click (editor->getGroupButton (6));
    EXPECT_EQ (processor.getGroup(), 6);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (value (processor, i), theirs[i]) << i;
    EXPECT_TRUE (host.everyChangeInsideAGesture()) << host.shape();
    // Rules out an empty log, which the gesture check would accept.
    EXPECT_NE (host.shape().find ("v0"), std::string::npos) << host.shape();

    // The strip follows at the next tick, and nothing goes back to the member.
    HostLog memberHost (member);
    editor->update();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (strip().getValue (i), theirs[i]) << i;
    // If the tick took the copied values for a change made here, it would pass them on to the
    // group again.
    EXPECT_TRUE (memberHost.events.empty());
}

//==============================================================================
TEST_F (HobrinEditor, AClickInABandTogglesItsSwitchInsideAGestureAndRepaintsIt)
{
    // Reads the band's range at the time of the call, in the strip's coordinates, so it follows
    // the crossovers if they move.
    const auto bandCentre = [this] (int band)
    {
        const auto range = strip().getBandRange (band);
        return juce::Point<float> (range.getStart() + range.getLength() * 0.5f, 50.0f);
    };
    const auto pixelOfBand = [this, &bandCentre] (int band)
    {
        const auto image = ts::paintWithChildren (*editor);
        // The snapshot covers the whole editor, so the strip's own position is added to reach a
        // point 60 pixels below its top.
        return image.getPixelAt (strip().getX() + (int) bandCentre (band).x, strip().getY() + 60);
    };

    // Parameter 5 is the switch of band 2 (3 + 2). It starts switched off, so that the first click
    // must turn the band on.
    hostSets (processor, 5, 0.0f);
    editor->update();
    const auto grey = pixelOfBand (2);
    HostLog host (processor);
    ts::pressAt (strip(), bandCentre (2));
    ts::releaseAt (strip(), bandCentre (2));
    EXPECT_EQ (value (processor, 5), 1.0f);
    EXPECT_EQ (host.shape(), "b5 v5 e5");
    const auto blue = pixelOfBand (2);
    // The band's colour has 0xe2 = 226 blue against 0x49 = 73 red, a gap of 153, so a margin of 40
    // leaves room for shading. In the grey the two channels are nearly equal.
    EXPECT_GT (blue.getBlue(), blue.getRed() + 40) << blue.toString();
    EXPECT_LT (std::abs (grey.getRed() - grey.getBlue()), 12) << grey.toString();

    host.events.clear();
    ts::pressAt (strip(), bandCentre (2));
    ts::releaseAt (strip(), bandCentre (2));
    EXPECT_EQ (value (processor, 5), 0.0f);
    EXPECT_EQ (host.shape(), "b5 v5 e5");
    EXPECT_TRUE (ts::closeTo (pixelOfBand (2), grey, 2));

    // A press in band "B" released outside the strip still toggles it.
    const float before = value (processor, 4);
    ts::pressAt (strip(), bandCentre (1));
    // This point is left of the strip and below it. The band is decided by the press, so where the
    // button is released does not matter.
    ts::releaseAt (strip(), { -40.0f, 200.0f });
    EXPECT_EQ (value (processor, 4), before >= 0.5f ? 0.0f : 1.0f);
}

TEST_F (HobrinEditor, HostAutomationOfABandSwitchShowsAtTheNextTickByRounding)
{
    struct Case
    {
        float value;
        bool active;
    };
    // The expected state alternates, so from the second case on each tick has to change the band
    // rather than leave it. 0.5 counts as on and 0.49 as off.
    const Case cases[] = { { 0.6f, true }, { 0.4f, false }, { 0.5f, true }, { 0.49f, false }, { 1.0f, true } };
    for (const auto& c : cases)
    {
        hostSets (processor, 4, c.value);
        editor->update();
        EXPECT_EQ (strip().isBandActive (1), c.active) << c.value;
        EXPECT_EQ (strip().getRegionColour (1), c.active ? juce::Colour (0xff7ed321u) : juce::Colour (0xff747474u)) << c.value;
    }
}

//==============================================================================
TEST_F (HobrinEditor, ADragMovesItsCrossoverByTheTravelOverTheWidthInsideOneGesture)
{
    struct Case
    {
        int handle;
        float travel;
        bool alt;
        float expectedChange;
    };
    // At zoom 1 the strip is 390 pixels wide: 39 / 390 = 0.1 and 19.5 / 390 = 0.05. The cases run
    // on one processor, so each starts from where the last one ended.
    const Case cases[] = {
        { 1, 39.0f, false, 0.1f },   // a tenth of the width
        { 1, -39.0f, false, -0.1f },
        { 2, 39.0f, true, 0.01f },   // a tenth of that with Alt
        { 0, 19.5f, false, 0.05f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.handle);
        const float start = value (processor, c.handle);
        HostLog host (processor);
        // Rounding the press point does not alter the result, since the change is measured from
        // the press and not from the handle's exact centre. 36 is half the strip's height.
        const float x = std::round (handleX (c.handle));
        ts::pressAt (strip(), { x, 36.0f });
        ts::dragTo (strip(), { x + c.travel, 36.0f }, c.alt ? ts::alt : juce::ModifierKeys());
        // No "e" yet: the gesture stays open until the button is released. Only one parameter
        // appears, so the travel must be too short to push a neighbour.
        EXPECT_EQ (host.shape(), "b" + std::to_string (c.handle) + " v" + std::to_string (c.handle));
        ts::releaseAt (strip(), { x + c.travel, 36.0f });
        const std::string i = std::to_string (c.handle);
        EXPECT_EQ (host.shape(), "b" + i + " v" + i + " e" + i);
        EXPECT_NEAR (value (processor, c.handle) - start, c.expectedChange, 1e-5f);
    }
}

TEST_F (HobrinEditor, ANeighbourPushedAlongGetsAGestureOfItsOwnThatEndsWithTheDrag)
{
    HostLog host (processor);
    const float x = std::round (handleX (1));
    ts::pressAt (strip(), { x, 36.0f });
    ts::dragTo (strip(), { 0.0f, 36.0f }); // past handle 0: both stop at their limits
    ts::releaseAt (strip(), { 0.0f, 36.0f });
    // The dragged handle's gesture opens with the press and closes last. The neighbour's opens
    // only when it is pushed, and its value is set before that of the dragged handle.
    EXPECT_EQ (host.shape(), "b1 b0 v0 v1 e0 e1");
    EXPECT_TRUE (host.everyChangeInsideAGesture());
    // Handle 0 stops 1/26 from the edge and handle 1 another 1/26 after it, at 15 and 30 pixels.
    EXPECT_NEAR (value (processor, 0), spacing, 1e-6f);
    EXPECT_NEAR (value (processor, 1), 2.0f * spacing, 1e-6f);
}

TEST_F (HobrinEditor, AnEditorClosedDuringADragEndsItsGestures)
{
    // Outlives the editor but not the processor, so it still records the events sent while the
    // editor is being destroyed.
    HostLog host (processor);
    const float x = std::round (handleX (2));
    ts::pressAt (strip(), { x, 36.0f });
    ts::dragTo (strip(), { x - 200.0f, 36.0f }); // pushes handle 1 along
    editor.reset();
    // No release was sent, so the open gestures can only have been ended by closing the editor. A
    // host left with one open could go on treating the parameter as held.
    EXPECT_TRUE (host.everyChangeInsideAGesture()) << host.shape();
    EXPECT_NE (host.shape().find ("e2"), std::string::npos);
}

TEST_F (HobrinEditor, CrossoversTheStripCannotShowStayAsTheHostSetThem)
{
    struct Case
    {
        float values[3];
    };
    const Case cases[] = {
        { { 0.0f, 0.2214702f, 0.4992487f } }, // 20 Hz, below the first handle's limit
        { { 0.6f, 0.3f, 0.5f } },             // out of order
        { { 0.5f, 0.5f, 0.5f } },             // closer than the handles' spacing
        { { 0.1f, 0.5f, 1.0f } },             // 20 kHz, above the last handle's limit
    };
    for (const auto& c : cases)
    {
        for (int i = 0; i < 3; ++i)
            hostSets (processor, i, c.values[i]);
        // Created after the values are set, so an entry in it can only come from the editor.
        HostLog host (processor);
        // Several ticks, so that a correction written back later than the first one would be
        // caught as well.
        for (int tick = 0; tick < 3; ++tick)
            editor->update();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (value (processor, i), c.values[i]) << c.values[0] << " " << i;
        EXPECT_TRUE (host.events.empty()) << host.shape();
        for (int i = 0; i < 3; ++i)
        {
            // The strip shows the nearest layout it can: handle 0 stays within 1/26 and 23/26,
            // handle 2 within 3/26 and 25/26. These limits apply to the display, not to the
            // parameters.
            EXPECT_GE (strip().getValue (i), (float) (i + 1) * spacing - 1e-6f);
            EXPECT_LE (strip().getValue (i), 1.0f - (float) (3 - i) * spacing + 1e-6f);
        }
    }
}

//==============================================================================
/** Two instances of one group, each with its editor open, as on two tracks. */
struct HobrinEditorGroup : ::testing::Test
{
    HobrinEditorGroup()
    {
        for (auto* p : { &a, &b })
        {
            p->setPlayHead (&transport);
            p->setRateAndBufferSizeDetails (48000.0, 256);
            p->prepareToPlay (48000.0, 256);
        }
        // Both are in one group before the editors open, so the editors start with the group
        // already formed.
        b.setGroup (a.getGroup());
        editorA = std::make_unique<Editor> (a);
        editorB = std::make_unique<Editor> (b);
    }
    ~HobrinEditorGroup() override
    {
        editorA.reset();
        editorB.reset();
    }

    void processOneBlock (HobrinAudioProcessor& p) { ts::processSignal (p, {}, 256, 256); }

    // A whole drag with no editor tick after it, so a change found in B straight afterwards came
    // from the mouse handling itself.
    void dragHandleOfA (int handle, float travel)
    {
        auto& strip = editorA->getMultiSlider();
        const float x = std::round (strip.getValue (handle) * (float) strip.getWidth());
        ts::pressAt (strip, { x, 36.0f });
        ts::dragTo (strip, { x + travel, 36.0f });
        ts::releaseAt (strip, { x + travel, 36.0f });
    }

    // Declared before the processors, which hold a pointer to it, so it is destroyed after them.
    // The editors come last and go first for the same reason.
    TransportHead transport;
    HobrinAudioProcessor a, b;
    std::unique_ptr<Editor> editorA, editorB;
};

TEST_F (HobrinEditorGroup, WithTheHostStoppedADragReachesTheOtherMemberAndItsEditorAtOnce)
{
    // Without a shared row nothing would be passed on, and the failures below would point at the
    // wrong cause.
    ASSERT_EQ (a.getPool().findRow (&a), a.getPool().findRow (&b));
    HostLog hostOfB (b);
    dragHandleOfA (1, 39.0f);
    const float moved = value (a, 1);
    EXPECT_NE (moved, 0.2214702f);
    EXPECT_EQ (value (b, 1), moved); // no block processed
    // B's parameter changed without its listeners being told, so B's host sees no edit of its own.
    EXPECT_TRUE (hostOfB.events.empty()) << hostOfB.shape();
    editorB->update();
    EXPECT_EQ (editorB->getMultiSlider().getValue (1), moved);
    EXPECT_TRUE (hostOfB.events.empty()) << hostOfB.shape();

    // Host automation of A's crossover reaches B through A's editor.
    hostSets (a, 2, 0.8f);
    // Automation alone leaves B as it was; it is A's editor that notices the change on its tick
    // and hands it to the group.
    EXPECT_NE (value (b, 2), 0.8f);
    editorA->update();
    EXPECT_EQ (value (b, 2), 0.8f);
    editorB->update();
    EXPECT_EQ (editorB->getMultiSlider().getValue (2), 0.8f);
    EXPECT_TRUE (hostOfB.events.empty()) << hostOfB.shape();
}

TEST_F (HobrinEditorGroup, WithTheHostPlayingTheEditorsPassNothingOnAndTheProcessorsDo)
{
    transport.playing = true;
    // The playing flag reaches each processor with a block, so both need one before the drag.
    processOneBlock (a);
    processOneBlock (b);
    ASSERT_TRUE (a.isPlaying());

    const float before = value (b, 0);
    dragHandleOfA (0, 19.5f);
    const float moved = value (a, 0);
    EXPECT_NE (moved, before);
    // The drag in A's editor has left B alone, and the tick that follows must do the same. While
    // playing, passing crossovers on is left to the processors.
    EXPECT_EQ (value (b, 0), before);
    editorA->update();
    EXPECT_EQ (value (b, 0), before);

    // A's own next block carries the value over; B does not have to process one.
    processOneBlock (a);
    EXPECT_EQ (value (b, 0), moved);
    editorB->update();
    EXPECT_EQ (editorB->getMultiSlider().getValue (0), moved);
}

TEST_F (HobrinEditorGroup, AValueTheStripCannotShowIsPassedOnAsTheParameterHoldsIt)
{
    hostSets (a, 0, 0.0f); // 20 Hz
    // Ticks alternate between the editors, so a limited value written back by either would spread
    // to both parameters within the loop.
    for (int tick = 0; tick < 3; ++tick)
    {
        editorA->update();
        editorB->update();
    }
    EXPECT_EQ (value (a, 0), 0.0f);
    EXPECT_EQ (value (b, 0), 0.0f);
    // B's handle stands at its limit of 1/26 although the parameter behind it is 0.
    EXPECT_NEAR (editorB->getMultiSlider().getValue (0), spacing, 1e-6f);
}

//==============================================================================
TEST_F (HobrinEditor, AToneRaisesTheLevelsAtItsBinAndTheyFallByAHundredthPerTick)
{
    // 3000 Hz at 48 kHz is bin 64 of the 1024-point transform exactly, so its energy stays in
    // that bin. Its magnitude: (left + right) * sin (pi / 2048) summed over 1024 samples of a
    // sine gives amplitude * 2 * sin (pi / 2048) * 512.
    const double amplitude = 0.0245;
    // 1024 samples fill the transform once, in two blocks of 512.
    ts::processSignal (processor, ts::sineSignal ((float) amplitude, 3000.0, 48000.0), 1024, 512);
    editor->update();

    const auto& view = strip().getFreqView();
    // A bin is 48000 / 1024 = 46.875 Hz wide, so the displayed range runs from bin 0 (0.43
    // truncated) to bin 426 (426.67 truncated).
    const int k0 = (int) (20.0 / 46.875), k1 = (int) (20000.0 / 46.875);
    const double p = (64.0 - k0) / (k1 - k0);
    const double magnitude = amplitude * 2.0 * std::sin (pi / 2048.0) * 512.0;
    // Here p is 64 / 426, about 0.15, and the magnitude about 0.0385, which makes t about 0.50.
    const double t = magnitude / 0.1 * (2.0 * std::sin (p) + 1.0);
    // The curve peaks at t = 0.5 and falls back to 0 at t = 1. This amplitude lands on the peak,
    // where the curve is flat and small errors in t hardly change the level.
    const double expected = std::sin (std::min (1.0, t) * pi);
    ASSERT_GT (expected, 0.5);
    EXPECT_NEAR (view.getLevel (64), expected, 0.01);
    EXPECT_LT (view.getLevel (200), 1.0e-4f); // nothing there but rounding

    for (int tick = 1; tick <= 5; ++tick)
    {
        editor->update();
        EXPECT_NEAR (view.getLevel (64), expected - 0.01 * tick, 0.011) << tick;
    }
    // Levels at rest with nothing new: the strip's shape stays as it is.
    strip().getFreqView().update (48000.0f, nullptr);
    // Five ticks and the direct call without a spectrum make six falls of 0.01.
    EXPECT_NEAR (view.getLevel (64), expected - 0.06, 0.011);
}

//==============================================================================
TEST (HobrinEditorImages, LoadAgainWhenTheDisplayScaleChanges)
{
    HobrinAudioProcessor processor;
    float scale = 1.0f;
    Editor::Environment environment;
    // Captures the variable by reference, so the editor sees the new scale when the test changes
    // it later.
    environment.displayScale = [&scale] { return scale; };
    Editor editor (processor, environment);

    struct Size
    {
        int icon[2], logo[2], zoom[2];
    };
    const Size sizes[] = { { { 79, 17 }, { 39, 8 }, { 15, 15 } }, { { 158, 34 }, { 78, 16 }, { 30, 30 } } };
    for (int density = 0; density < 2; ++density)
    {
        if (density == 1)
        {
            scale = 2.0f;
            // The scale is looked at on the tick; changing the variable does nothing to the images
            // by itself.
            editor.update();
        }
        const auto& s = sizes[density];
        const auto icon = editor.getIconImage().getImage();
        EXPECT_EQ (icon.getWidth(), s.icon[0]) << density;
        EXPECT_EQ (icon.getHeight(), s.icon[1]) << density;
        const auto logo = editor.getLogoButton().getNormalImage();
        EXPECT_EQ (logo.getWidth(), s.logo[0]) << density;
        EXPECT_EQ (logo.getHeight(), s.logo[1]) << density;
        for (const auto& zoom : { editor.getZoomButton().getOffImage(), editor.getZoomButton().getOnImage() })
        {
            EXPECT_EQ (zoom.getWidth(), s.zoom[0]) << density;
            EXPECT_EQ (zoom.getHeight(), s.zoom[1]) << density;
        }
    }
    // Whatever the density, the controls keep their places.
    EXPECT_EQ (editor.getZoomButton().getBounds(), juce::Rectangle<int> (377, 97, 15, 15));
}

TEST (HobrinEditorImages, WithoutResourcesTheEditorOpensWithEmptyImagesAndTheDefaultTypeface)
{
    HobrinAudioProcessor processor;
    Editor::Environment environment;
    // Answers each lookup with no data and size 0, as if nothing had been embedded.
    environment.resources = [] (const char*, int& size) -> const char*
    {
        size = 0;
        return nullptr;
    };
    Editor editor (processor, environment);
    EXPECT_EQ (editor.getTypeface(), nullptr);
    EXPECT_FALSE (editor.getIconImage().getImage().isValid());
    EXPECT_FALSE (editor.getLogoButton().getNormalImage().isValid());
    EXPECT_FALSE (editor.getZoomButton().getOffImage().isValid());
    // With no typeface loaded, the strip's font must be the one a default-constructed font uses.
    EXPECT_EQ (editor.getMultiSlider().getFont().getTypefaceName(), juce::Font().getTypefaceName());
    editor.update();
    EXPECT_FALSE (ts::isSingleColour (ts::paintWithChildren (editor)));

    // Still usable: the zoom button works without its images.
    click (editor.getZoomButton());
    EXPECT_EQ (editor.getWidth(), 600);
}

TEST (HobrinEditorImages, TheEmbeddedTypefaceDrawsEveryText)
{
    HobrinAudioProcessor processor;
    Editor editor (processor);
    // Stops the test here on failure, as the lines below dereference the pointer.
    ASSERT_NE (editor.getTypeface(), nullptr);
    EXPECT_TRUE (editor.getTypeface()->getName().containsIgnoreCase ("Manrope"));
    EXPECT_EQ (editor.getMultiSlider().getFont().getTypefaceName(), editor.getTypeface()->getName());
    EXPECT_EQ (editor.getValueBar().getFont().getTypefaceName(), editor.getTypeface()->getName());
}

TEST (HobrinArtwork, EveryImageIsEmbeddedInBothDensitiesAndTheFontsAreUsable)
{
    struct Row
    {
        const char* base;
        int w, h;
    };
    const Row rows[] = { { "hobrin_icon", 79, 17 }, { "zederezavuzod", 39, 8 }, { "zoom_in", 15, 15 }, { "zoom_out", 15, 15 } };
    for (const auto& row : rows)
        for (int density = 1; density <= 2; ++density)
        {
            // Builds names such as "hobrin_icon_png" and "hobrin_icon2x_png" for the two
            // densities.
            const auto name = juce::String (row.base) + (density == 2 ? "2x_png" : "_png");
            int size = 0;
            const char* data = resources::getNamedResource (name.toRawUTF8(), size);
            ASSERT_NE (data, nullptr) << name;
            const auto image = harvelin::platform::decodePng (data, (size_t) size);
            ASSERT_TRUE (image.isValid()) << name;
            // The second density has twice the pixels each way: the icon goes from 79 x 17 to 158
            // x 34.
            EXPECT_EQ (image.getWidth(), row.w * density) << name;
            EXPECT_EQ (image.getHeight(), row.h * density) << name;
        }
    for (const char* font : { "AvenirNextRegular_ttf", "AvenirNextBold_ttf" })
    {
        int size = 0;
        const char* data = resources::getNamedResource (font, size);
        ASSERT_NE (data, nullptr) << font;
        // Being embedded is not enough: the bytes must also pass the platform's check for usable
        // font data.
        EXPECT_TRUE (harvelin::platform::isUsableFontData (data, (size_t) size)) << font;
    }
}

//==============================================================================
TEST_F (HobrinEditor, TheLogoOpensTheProductsWebPage)
{
    std::vector<juce::String> opened;
    // Replaces the opener for the whole process, so no browser starts and the address is collected
    // instead.
    harvelin::platform::setWebPageOpener ([&opened] (const juce::URL& url)
    {
        opened.push_back (url.toString (false));
        return true;
    });
    click (editor->getLogoButton());
    // Put back before the checks: the opener refers to a local variable, and a failing ASSERT
    // returns from the test at once.
    harvelin::platform::setWebPageOpener ({});
    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0], juce::String (identity::webPage));
    EXPECT_EQ (editor->getLogoButton().getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (HobrinEditor, AnIdleTickWithNothingNewChangesNothing)
{
    // Levels reach 1 at most and fall by 0.01 per tick, so 100 ticks would do; 120 leave some
    // margin.
    for (int tick = 0; tick < 120; ++tick) // every level back at rest
        editor->update();
    const auto before = ts::paintWithChildren (*editor);
    // Returns whether the display changed; with no spectrum and all levels at rest it must report
    // false, so that an idle editor has no reason to repaint.
    EXPECT_FALSE (strip().getFreqView().update ((float) processor.getSampleRate(), nullptr));
    editor->update();
    const auto after = ts::paintWithChildren (*editor);
    const juce::Image::BitmapData x (before, juce::Image::BitmapData::readOnly), y (after, juce::Image::BitmapData::readOnly);
    // Compares the raw pixel rows of both snapshots, so one differing byte fails the test. Both
    // have the same size, as the editor was not resized in between.
    EXPECT_EQ (std::memcmp (x.data, y.data, (size_t) (x.lineStride * before.getHeight())), 0);
}
} // namespace
} // namespace hobrin
