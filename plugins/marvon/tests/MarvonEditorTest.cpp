// Marvon's editor as a user and a host meet it: where every control sits, the artwork it is
// drawn with, what the timer shows, the zoom, the gestures a host sees, and the editor against
// an audio thread that holds the callback lock.

#include "MarvonEditorTestSupport.h"

#include <HostRecorder.h>
#include <SafeMediaData.h>
#include <WebPage.h>
#include <marvon_artwork.h>
#include <widgets-legacy/EmbeddedImages.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace marvon::test
{
namespace
{
using ts::HostRecorder;
namespace kit = harvelin::legacy_widgets;

// An unknown name gives a null image, not a failure here, so callers that need the picture check
// isValid() first.
juce::Image embedded (const char* name)
{
    int size = 0;
    const char* data = resources::getNamedResource (name, size);
    return data != nullptr ? harvelin::platform::decodePng (data, (size_t) size) : juce::Image();
}

//==============================================================================
TEST_F (MarvonEditorFixture, EveryControlSitsWhereTheLayoutPutsIt)
{
    EXPECT_EQ (editor->getWidth(), 850);
    EXPECT_EQ (editor->getHeight(), 596);
    EXPECT_FALSE (editor->isResizable());

    struct Row
    {
        // Shown with a failed expectation, because the loop below would otherwise not say which
        // control was out of place.
        const char* what;
        juce::Component* control;
        int x, y, w, h; // w 0: the size of the image
        const char* image;
    };
    const Row rows[] = {
        { "tap map", &view(), 20, -39, 810, 420, nullptr },
        { "edit modes", &editor->getEditModeChooser(), 717, 19, 126, 126, nullptr },
        { "zoom", &editor->getZoomSlider(), 530, 445, 270, 16, nullptr },
        { "equaliser", &editor->getEqualiser(), 21, 464, 325, 111, nullptr },
        { "mix", &editor->getMixKnob(), 378, 473, 90, 90, nullptr },
        { "feedback amount", &editor->getPatternSlider (0), 509, 500, 130, 15, nullptr },
        { "spread", &editor->getPatternSlider (1), 509, 517, 130, 15, nullptr },
        { "base pre-delay", &editor->getPatternSlider (2), 509, 534, 130, 15, nullptr },
        { "tap count", &editor->getPatternSlider (3), 509, 551, 130, 15, nullptr },
        { "render random", &editor->getRenderButton(), 658, 533, 0, 0, "render_random_btn_png" },
        { "about", &editor->getAboutButton(), 720, 524, 0, 0, "about_btn_png" },
        { "help", &editor->getHelpButton(), 720, 466, 0, 0, "help_btn_png" },
    };
    // JUCE keeps children in back-to-front order, so a larger index than the map's means drawn in
    // front of it and asked first for clicks.
    const int mapOrder = editor->getIndexOfChildComponent (&view());
    for (const auto& row : rows)
    {
        juce::Rectangle<int> expected (row.x, row.y, row.w, row.h);
        if (row.image != nullptr)
        {
            const auto image = embedded (row.image);
            // ASSERT leaves the test here; a null image would otherwise turn the expected size
            // into 0 x 0 and blame the control's layout for a missing picture.
            ASSERT_TRUE (image.isValid()) << row.image;
            expected.setSize (image.getWidth(), image.getHeight());
        }
        EXPECT_EQ (row.control->getBounds(), expected) << row.what;
        EXPECT_TRUE (row.control->isVisible()) << row.what;
        // The map is exempt from both checks: it starts at y = -39, so its top 39 rows lie outside
        // the window, and it is the component the others are compared with.
        if (row.control != &view())
        {
            // Above the map, and inside the window.
            EXPECT_GT (editor->getIndexOfChildComponent (row.control), mapOrder) << row.what;
            EXPECT_TRUE (editor->getLocalBounds().contains (row.control->getBounds())) << row.what;
        }
    }

    // The controls' settings.
    auto& zoom = editor->getZoomSlider();
    EXPECT_EQ (zoom.getStyle(), kit::ESlider::dotStyle);
    EXPECT_FALSE (zoom.isVertical());
    EXPECT_EQ (zoom.getParameterIndex(), zoomParameter);
    EXPECT_EQ (editor->getMixKnob().getParameterIndex(), mixParameter);
    EXPECT_FLOAT_EQ (editor->getMixKnob().getArcThickness(), 3.0f);
    EXPECT_EQ (editor->getMixKnob().getSteps(), 0);
    EXPECT_FALSE (editor->getMixKnob().isReversed());
    const float starts[] = { 0.2f, 0.5f, 0.1f, 0.3f };
    for (int i = 0; i < 4; ++i)
    {
        auto& slider = editor->getPatternSlider (i);
        EXPECT_EQ (slider.getStyle(), kit::ESlider::roundedBarStyle) << i;
        EXPECT_FALSE (slider.isVertical()) << i;
        // -1 is no parameter index: the four pattern sliders are not tied to a host parameter, so
        // moving one is not automation.
        EXPECT_EQ (slider.getParameterIndex(), -1) << i;
        EXPECT_FLOAT_EQ (slider.getValue(), starts[i]) << i;
    }
    for (int i = 0; i < numGlobalParameters; ++i)
    {
        // The globals fall into three runs: 0 belongs to the mix knob, those from 1 up to the zoom
        // to the equaliser, which serves several parameters with one component, and the rest to
        // the zoom slider.
        juce::Component* expected = i == 0 ? (juce::Component*) &editor->getMixKnob()
                                   : i < zoomParameter ? (juce::Component*) &editor->getEqualiser()
                                                       : (juce::Component*) &editor->getZoomSlider();
        EXPECT_EQ (editor->getControlFor (i), expected) << i;
    }
}

TEST_F (MarvonEditorFixture, TheMapIsDrawnUpsideDownWithOAtTheEditorsFourTwentyFiveThreeSixtyOne)
{
    struct Case
    {
        float viewX, viewY, editorX, editorY;
    };
    // The map's bounds start at x = 20 and end at y = -39 + 420 = 381, so a point (x, y) of the
    // map lands at (x + 20, 381 - y) in the editor: (100, 300) becomes (120, 81).
    const Case cases[] = {
        { 405.0f, 20.0f, 425.0f, 361.0f }, // O
        { 0.0f, 0.0f, 20.0f, 381.0f },     // the map's y = 0 is the editor's y = 381
        { 810.0f, 420.0f, 830.0f, -39.0f },
        { 100.0f, 300.0f, 120.0f, 81.0f },
    };
    for (const auto& c : cases)
    {
        const auto p = inEditor ({ c.viewX, c.viewY });
        EXPECT_NEAR (p.x, c.editorX, 1e-3f) << c.viewX << ", " << c.viewY;
        EXPECT_NEAR (p.y, c.editorY, 1e-3f) << c.viewX << ", " << c.viewY;
    }
    EXPECT_EQ (view().getOrigin(), juce::Point<float> (405.0f, 20.0f));

    // The new-tap marker: 29 x 29 at (width / 2 - 15, 23) of the map, half seen, taking no clicks.
    auto& marker = view().getNewTapMarker();
    EXPECT_EQ (marker.getBounds(), juce::Rectangle<int> (390, 23, 29, 29));
    // JUCE stores a component's alpha in eight bits, so 0.5 comes back as the nearest of 255
    // steps, hence the tolerance of one step.
    EXPECT_NEAR (marker.getAlpha(), 0.5f, 1.0f / 255.0f);
    // Both flags start as true, so the check below passes only if the call really reports false
    // for the marker itself.
    bool clicksSelf = true, clicksChildren = true;
    marker.getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
}

// Hit-tests through the editor instead of calling the buttons directly, since the map lies under
// part of the chooser and would take the clicks if the stacking order were wrong.
TEST_F (MarvonEditorFixture, EveryModeButtonAndControlAboveTheMapTakesItsOwnClicks)
{
    editor->setVisible (true); // as a host shows it: only a shown component is found under a point
    auto& chooser = editor->getEditModeChooser();
    const struct
    {
        // A 2 x 2 grid with a pitch of 60 pixels; the mode numbers do not follow reading order: 3
        // and 2 on top, 4 and 1 below.
        int mode, x, y;
    } cells[] = { { 3, 0, 0 }, { 2, 60, 0 }, { 4, 0, 60 }, { 1, 60, 60 } };
    for (const auto& cell : cells)
    {
        auto& button = chooser.getButton (cell.mode);
        EXPECT_EQ (button.getPosition(), juce::Point<int> (cell.x, cell.y)) << cell.mode;
        // A button larger than the 60-pixel pitch would overlap its neighbour and take part of its
        // clicks.
        EXPECT_LE (button.getWidth(), 60);
        EXPECT_LE (button.getHeight(), 60);
        EXPECT_GT (button.getWidth(), 0);
        // The button is a grandchild of the editor, so its centre has to be converted before the
        // editor can search for it.
        const auto centre = editor->getLocalPoint (&button, button.getLocalBounds().getCentre());
        EXPECT_EQ (editor->getComponentAt (centre), &button) << cell.mode;
        // Exactly one button is lit at the start, the one whose mode the chooser and the map both
        // report below.
        EXPECT_EQ (button.isOn(), cell.mode == 3) << cell.mode; // time is on at the start
    }
    EXPECT_EQ (chooser.getMode(), 3);
    EXPECT_EQ (view().getEditMode(), 3);

    for (juce::Component* c : { (juce::Component*) &editor->getZoomSlider(), (juce::Component*) &editor->getRenderButton(),
                                (juce::Component*) &editor->getHelpButton() })
        EXPECT_EQ (editor->getComponentAt (c->getBounds().getCentre()), c);
    // Over the map, the map itself.
    EXPECT_EQ (editor->getComponentAt (juce::Point<int> (200, 200)), &view());
}

TEST (MarvonArtwork, EverySixteenImagesAreEmbeddedAtTheirSizes)
{
    struct Row
    {
        const char* name;
        // A row uses one pair and leaves the other at 0; a nonzero w selects the exact comparison
        // in the loop.
        int w, h;       // exact, or 0
        int maxW, maxH; // at most, or 0
    };
    const Row rows[] = {
        { "bkg_au_png", 850, 596, 0, 0 },
        { "new_line_btn_png", 29, 29, 0, 0 },
        { "btn_delaytime_up_png", 0, 0, 60, 60 },
        { "btn_delaytime_down_png", 0, 0, 60, 60 },
        { "btn_trashcan_up_png", 0, 0, 60, 60 },
        { "btn_trashcan_down_png", 0, 0, 60, 60 },
        { "btn_feedback_up_png", 0, 0, 60, 60 },
        { "btn_feedback_down_png", 0, 0, 60, 60 },
        { "btn_highcut_up_png", 0, 0, 60, 60 },
        { "btn_highcut_down_png", 0, 0, 60, 60 },
        { "render_random_btn_png", 0, 0, 62, 63 },
        { "render_random_down_btn_png", 0, 0, 62, 63 },
        { "help_btn_png", 0, 0, 130, 58 },
        { "help_down_btn_png", 0, 0, 130, 58 },
        { "about_btn_png", 0, 0, 130, 72 },
        { "about_down_btn_png", 0, 0, 130, 72 },
    };
    for (const auto& row : rows)
    {
        const auto image = embedded (row.name);
        ASSERT_TRUE (image.isValid()) << row.name;
        if (row.w != 0)
        {
            EXPECT_EQ (image.getWidth(), row.w) << row.name;
            EXPECT_EQ (image.getHeight(), row.h) << row.name;
        }
        else
        {
            EXPECT_LE (image.getWidth(), row.maxW) << row.name;
            EXPECT_LE (image.getHeight(), row.maxH) << row.name;
            // An upper bound alone would accept an empty picture, so the area must be above zero
            // as well.
            EXPECT_GT (image.getWidth() * image.getHeight(), 0) << row.name;
        }
        // Marvon has no double-density images and no font.
        const juce::String base = juce::String (row.name).dropLastCharacters (4);
        int size = 0;
        // Dropping the four characters of "_png" and adding the suffix turns "help_btn_png" into
        // "help_btn2x_png", a name the lookup must not know.
        EXPECT_EQ (resources::getNamedResource ((base + "2x_png").toRawUTF8(), size), nullptr) << row.name;
    }
    // The table above has sixteen distinct names, so this count also shows that nothing outside
    // the table is embedded. A new image needs a row there and a new number here.
    EXPECT_EQ (resources::namedResourceListSize, 16);

    // Up and down of a pair are one size.
    const std::pair<const char*, const char*> pairs[] = {
        { "btn_delaytime_up_png", "btn_delaytime_down_png" }, { "btn_trashcan_up_png", "btn_trashcan_down_png" },
        { "btn_feedback_up_png", "btn_feedback_down_png" },   { "btn_highcut_up_png", "btn_highcut_down_png" },
        { "render_random_btn_png", "render_random_down_btn_png" }, { "help_btn_png", "help_down_btn_png" },
        { "about_btn_png", "about_down_btn_png" },
    };
    // The size must not change with the state, or a button would jump or be clipped when pressed.
    for (const auto& [up, down] : pairs)
        EXPECT_EQ (embedded (up).getBounds(), embedded (down).getBounds()) << up;

    // The marker is turned upside down by the map: it looks the same either way up (compared
    // premultiplied, so that the colour of a nearly transparent pixel does not count, and to
    // within the renderer's antialiasing, a few levels of 255).
    const auto marker = embedded ("new_line_btn_png");
    auto premultiplied = [&marker] (int x, int y)
    {
        const auto p = marker.getPixelAt (x, y).getPixelARGB();
        return std::array<int, 4> { p.getAlpha(), p.getRed(), p.getGreen(), p.getBlue() };
    };
    // Row y is held against row 28 - y, so 0 pairs with 28 and the middle row, 14, with itself.
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_NEAR (premultiplied (x, y)[(size_t) c], premultiplied (x, 28 - y)[(size_t) c], 4) << x << ", " << y;

    // A lit mode key (the first four pairs) is plainly brighter than an unlit one.
    auto brightness = [] (const juce::Image& image)
    {
        // Weighting by alpha makes transparent pixels count as dark, while the division is by the
        // full area. The two pictures of a pair are equally large, so their averages can be
        // compared.
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getBrightness() * image.getPixelAt (x, y).getFloatAlpha();
        return sum / (image.getWidth() * image.getHeight());
    };
    // Order matters in the pairs table: the mode keys must stay its first four entries, with the
    // unlit picture first and the lit one second. The lit one has to be more than 15 percent
    // brighter.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT (brightness (embedded (pairs[i].second)), brightness (embedded (pairs[i].first)) * 1.15) << pairs[i].first;
}

//==============================================================================
TEST_F (MarvonEditorFixture, TapHandlesLieWhereTheirTimesAndPanPutThemThroughTheFlip)
{
    // With the other taps inactive and the zoom at its smallest, the handles of tap 0 are near the
    // centre and no other tap is painted over the pixels read below.
    setAllActive (0.0f);
    zoomOut();
    EXPECT_FLOAT_EQ (view().getZoom(), 1.4f);
    EXPECT_NEAR (view().getPixelsPerSecond(), 567.0f, 1e-3f);

    // Radii 60 + 567 x 0.1 and 60 + 567 x 0.2 from O (425, 361), straight up at pan 0 and to the
    // right at pan 1.
    struct Case
    {
        float pan;
        float predelayX, predelayY, delayX, delayY;
    };
    // The delay handle lies at the sum of both times, 0.1 + 0.1 s, hence radius 173.4 against
    // 116.7 for the pre-delay. Up is a smaller y in the editor although it is a larger y in the
    // map.
    const Case cases[] = {
        { 0.0f, 425.0f, 361.0f - 116.7f, 425.0f, 361.0f - 173.4f },
        { 1.0f, 425.0f + 116.7f, 361.0f, 425.0f + 173.4f, 361.0f },
        { -1.0f, 425.0f - 116.7f, 361.0f, 425.0f - 173.4f, 361.0f },
    };
    for (const auto& c : cases)
    {
        TapValues t;
        t.pan = c.pan;
        t.predelay = 0.1f;
        t.delay = 0.1f;
        t.feedback = 0.6f;
        t.predelayGain = 0.6f;
        t.highCutGain = 0.0f;
        setTap (0, t);
        // The handle positions come from the map's record, which follows the parameters at an
        // update, so reading before it would give the previous case's pan.
        editor->update();
        const auto& record = view().getRecord (0);
        const auto p1 = inEditor (view().predelayHandlePosition (record));
        const auto p2 = inEditor (view().delayHandlePosition (record));
        EXPECT_NEAR (p1.x, c.predelayX, 0.05f) << c.pan;
        EXPECT_NEAR (p1.y, c.predelayY, 0.05f) << c.pan;
        EXPECT_NEAR (p2.x, c.delayX, 0.05f) << c.pan;
        EXPECT_NEAR (p2.y, c.delayY, 0.05f) << c.pan;

        // Painted there: the handles' yellow (high-cut gain 0 takes the blue out) over the dark map.
        const auto image = ts::paintWithChildren (*editor);
        // Both handle centres are sampled from one painting of the whole editor, which proves that
        // the computed positions and the drawn ones agree after the flip.
        for (const auto p : { p1, p2 })
        {
            const auto pixel = image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
            // Yellow is recognised by strong red with blue more than 60 levels below it, which
            // leaves room for antialiasing and for shading of the handle.
            EXPECT_GT (pixel.getRed(), 140) << c.pan;
            EXPECT_LT (pixel.getBlue(), pixel.getRed() - 60) << c.pan;
        }
    }
    // The numbers: pan 0.5 (normalised), both times 0.1 s, at the editor's (425, 244) and (425, 188).
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.1f, 0.1f, 1.0f, 0.8f });
    editor->update();
    // Rounded from 361 - 116.7 = 244.3 and, for the delay handle, 361 - 173.4 = 187.6, which goes
    // up to 188.
    EXPECT_EQ (inEditor (view().predelayHandlePosition (view().getRecord (0))).roundToInt(), juce::Point<int> (425, 244));
    EXPECT_EQ (inEditor (view().delayHandlePosition (view().getRecord (0))).roundToInt(), juce::Point<int> (425, 188));
}

TEST_F (MarvonEditorFixture, TheMapShowsTheEnginesQuantisedRecordsWithoutAudio)
{
    // Times a whole number of samples apart from what the parameter says: the map draws the
    // engine's quantisation, 1 / 48000 s steps, before any block has run.
    TapValues t;
    // 0.1000151 s is 4800.72 samples and 0.0500199 s is 2400.96 at 48 kHz. The expected 4800 and
    // 2400 show that the fraction is cut off; rounding would give 4801 and 2401.
    t.predelay = 0.1000151f;
    t.delay = 0.0500199f;
    setTap (7, t);
    editor->update();
    const auto& record = view().getRecord (7);
    EXPECT_FLOAT_EQ (record.predelaySeconds, (float) (4800.0 / 48000.0));
    EXPECT_FLOAT_EQ (record.delaySeconds, (float) (2400.0 / 48000.0));

    // After a block the engine holds exactly the records the map drew.
    ts::processSignal (processor, {}, 512);
    // Held while the processor's snapshot is read, as that belongs to the audio side. The records
    // are compared byte for byte, so even a difference in the last bit of a float fails.
    const juce::ScopedLock lock (processor.getCallbackLock());
    for (int k = 0; k < numTaps; ++k)
        EXPECT_EQ (std::memcmp (&view().getRecord (k), &processor.getTapDisplaySnapshot()[k], sizeof (TapDisplayRecord)), 0) << k;
}

//==============================================================================
TEST_F (MarvonEditorFixture, TheTimerShowsHostAutomationAfterOneTick)
{
    struct Case
    {
        const char* what;
        int index;
        float value;
        // Reads back what the control or the map holds, in the parameter's normalised range, so
        // that one comparison serves rows of different kinds.
        std::function<float()> shown;
    };
    // Pan is kept as -1 to 1 in the record and mapped back for the comparison: a parameter of 0.75
    // is a pan of 0.5, and 0.5 x 0.5 + 0.5 is 0.75 again.
    const Case cases[] = {
        { "mix", mixParameter, 0.125f, [&] { return editor->getMixKnob().getValue(); } },
        { "low split", lowSplitParameter, 0.2f, [&] { return editor->getEqualiser().getValueFor (lowSplitParameter); } },
        { "mid split", midSplitParameter, 0.7f, [&] { return editor->getEqualiser().getValueFor (midSplitParameter); } },
        { "low gain", lowGainParameter, 0.25f, [&] { return editor->getEqualiser().getValueFor (lowGainParameter); } },
        { "mid gain", midGainParameter, 0.375f, [&] { return editor->getEqualiser().getValueFor (midGainParameter); } },
        { "high gain", highGainParameter, 0.875f, [&] { return editor->getEqualiser().getValueFor (highGainParameter); } },
        { "zoom", zoomParameter, 0.5f, [&] { return editor->getZoomSlider().getValue(); } },
        { "tap 3 pan", tapParameter (3, tapPanParameter), 0.75f, [&] { return view().getRecord (3).pan * 0.5f + 0.5f; } },
        { "tap 40 feedback", tapParameter (40, tapFeedbackParameter), 0.3f, [&] { return view().getRecord (40).feedback; } },
        { "tap 49 gain", tapParameter (49, tapPredelayGainParameter), 0.4f, [&] { return view().getRecord (49).predelayGain; } },
    };
    for (const auto& c : cases)
    {
        set (c.index, c.value);
        // Called directly in place of the timer, so the test needs no running message loop and
        // knows that exactly one tick has passed.
        editor->update();
        EXPECT_FLOAT_EQ (c.shown(), c.value) << c.what;
    }
    // The zoom row left its parameter at 0.5, and 0.5 x 10 + 1.4 is 6.4.
    EXPECT_FLOAT_EQ (view().getZoom(), 6.4f);
}

TEST_F (MarvonEditorFixture, TheNewTapMarkerFollowsWhetherATapIsFree)
{
    auto& marker = view().getNewTapMarker();
    EXPECT_TRUE (marker.isVisible()); // "Small Complex Room" plays taps 0 to 35

    setAllActive (1.0f);
    editor->update();
    EXPECT_FALSE (marker.isVisible());

    // One free tap is enough to bring the marker back; which one it is does not matter, so one
    // from the middle is taken.
    set (tapParameter (23, tapActiveParameter), 0.0f);
    editor->update();
    EXPECT_TRUE (marker.isVisible());

    // A program change shows too.
    setAllActive (1.0f);
    // Hides the marker first, so that its return after the program change can only come from the
    // program's own inactive taps.
    editor->update();
    processor.setCurrentProgram (3); // "Sheep Spring Reverb": taps 0-6 and 9
    editor->update();
    EXPECT_TRUE (marker.isVisible());
    EXPECT_FALSE (DelaysView::isActive (view().getRecord (8)));
    EXPECT_TRUE (DelaysView::isActive (view().getRecord (9)));

    // A new editor starts with it right.
    setAllActive (1.0f);
    // No update() is called on this editor: its constructor alone has to bring the marker into
    // line with the taps.
    MarvonAudioProcessorEditor second (processor);
    EXPECT_FALSE (second.getDelaysView().getNewTapMarker().isVisible());
}

//==============================================================================
TEST (MarvonEditorOpening, OpeningTheEditorTellsTheHostNothing)
{
    MarvonAudioProcessor processor;
    // Listening starts before the editor exists, and the inner scope ends before the check, so
    // construction, two ticks and closing are all covered.
    HostRecorder host (processor);
    {
        MarvonAudioProcessorEditor editor (processor);
        editor.update();
        editor.update();
    }
    EXPECT_EQ (host.shape(), "");
}

TEST_F (MarvonEditorFixture, TheZoomSliderShowsAndSetsTheZoom)
{
    // At construction the slider stands at the parameter ("Small Complex Room": 1, zoom 11.4).
    EXPECT_FLOAT_EQ (editor->getZoomSlider().getValue(), 1.0f);
    EXPECT_FLOAT_EQ (view().getZoom(), 11.4f);

    // A drag: the slider sets parameter 6 inside a gesture, and the map follows at once.
    HostRecorder host (processor);
    auto& slider = editor->getZoomSlider();
    ts::pressAt (slider, { 260.0f, 8.0f });
    ts::dragTo (slider, { 210.0f, 8.0f });
    ts::dragTo (slider, { 160.0f, 8.0f });
    ts::releaseAt (slider, { 160.0f, 8.0f });
    // One begin and one end around the drag, with a value for each of the two moves. The press
    // itself sets nothing, so the slider does not jump to the mouse.
    EXPECT_EQ (host.shape(), "b6 v6 v6 e6");
    // The drag is relative: 100 pixels to the left at 0.004 per pixel take 0.4 from the starting
    // value of 1, leaving 0.6 and a zoom of 7.4.
    EXPECT_NEAR (value (zoomParameter), 1.0f - 100.0f * 0.004f, 1e-5f);
    EXPECT_NEAR (view().getZoom(), (1.0f - 0.4f) * 10.0f + 1.4f, 1e-4f);

    // A wheel step and a double-click (delivered after the release) are gestures of their own;
    // a reset to where the zoom already is tells the host nothing.
    host.events.clear();
    ts::wheel (slider, -0.5f);
    EXPECT_EQ (host.shape(), "b6 v6 e6");
    host.events.clear();
    ts::pressAt (slider, { 5.0f, 8.0f });
    ts::releaseAt (slider, { 5.0f, 8.0f });
    ts::doubleClickAt (slider, { 5.0f, 8.0f });
    // The click before the double-click does not move the slider, so it gives an empty gesture, b6
    // e6; the reset to 0 then brings its own begin, value and end.
    EXPECT_EQ (host.shape(), "b6 e6 b6 v6 e6");
    EXPECT_FLOAT_EQ (value (zoomParameter), 0.0f);
    host.events.clear();
    // Sent without the press and release this time, since those would add an empty gesture of
    // their own and hide what the reset alone does.
    ts::doubleClickAt (slider, { 5.0f, 8.0f });
    EXPECT_EQ (host.shape(), "");

    // A host's change moves the slider and the rings after one tick, but not under a drag.
    set (zoomParameter, 0.75f);
    editor->update();
    EXPECT_FLOAT_EQ (slider.getValue(), 0.75f);
    EXPECT_FLOAT_EQ (view().getZoom(), 8.9f);
    // A press without a move already counts as holding the slider, so the host's 0.25 must not
    // pull it from under the mouse. The map has no such rule and goes to 0.25 x 10 + 1.4 = 3.9.
    ts::pressAt (slider, { 100.0f, 8.0f });
    set (zoomParameter, 0.25f);
    editor->update();
    EXPECT_FLOAT_EQ (slider.getValue(), 0.75f);
    EXPECT_FLOAT_EQ (view().getZoom(), 3.9f); // the map shows the parameter
    ts::releaseAt (slider, { 100.0f, 8.0f });
}

//==============================================================================
TEST_F (MarvonEditorFixture, EveryEditReachesTheHostInsideGestures)
{
    setAllActive (0.0f);
    zoomOut();
    setTap (0, { 0.0f, 0.8f, 0.5f, 0.1f, 0.1f, 1.0f, 0.8f });
    editor->update();
    // Attached after the set-up, so the recorder does not hear the parameter changes made by the
    // test itself.
    HostRecorder host (processor);
    const auto delayHandle = view().delayHandlePosition (view().getRecord (0));
    const auto o = view().getOrigin();

    // The steps build on one another: the tap drawn in the second is the one deleted in the third.
    // In the shapes, b, v and e with a number mean begin, value and end of that parameter; 7 to 13
    // belong to tap 0 and 14 to 20 to tap 1.
    const ts::GestureStep steps[] = {
        { "delay handle drag out and sideways",
          [&] {
              press (delayHandle);
              // Straight outwards from O, so the delay alone changes. The sideways part of the
              // next move is what first touches the pan, which is why b7 comes only after the
              // second v11.
              dragTo (delayHandle + juce::Point<float> (0.0f, 6.0f));
              dragTo (delayHandle + juce::Point<float> (8.0f, 12.0f));
              release (delayHandle + juce::Point<float> (8.0f, 12.0f));
          },
          "b11 v11 v11 b7 v7 e11 e7" },
        { "new tap", [&] { drag (o + juce::Point<float> (0.0f, 10.0f), o + juce::Point<float> (0.0f, 160.0f), 4); },
          "b14 v14 e14 b17 v17 e17 b18 v18 e18 b16 v16 e16 b15 v15 e15 b19 v19 e19 b20 v20 e20" },
        { "delete", [&] {
              // The map deletes a tap only in mode 2. Mode 3 is chosen again at the end so that
              // the map is left as the step found it; neither switch may reach the host.
              click (editor->getEditModeChooser().getButton (2));
              const auto p = view().delayHandlePosition (view().getRecord (1));
              press (p);
              release (p);
              click (editor->getEditModeChooser().getButton (3));
          },
          "b19 v19 e19" },
        { "knob drag", [&] {
              // The knob is 90 x 90, so (45, 45) is its centre and the move is ten pixels upwards.
              auto& knob = editor->getMixKnob();
              ts::pressAt (knob, { 45, 45 }); ts::dragTo (knob, { 45, 35 }); ts::releaseAt (knob, { 45, 35 }); },
          "b0 v0 e0" },
        { "knob wheel", [&] { ts::wheel (editor->getMixKnob(), 0.1f); }, "b0 v0 e0" },
        { "knob double-click", [&] {
              auto& knob = editor->getMixKnob();
              // As with the zoom slider, the plain click leaves an empty gesture, b0 e0, before
              // the one that carries the reset.
              ts::pressAt (knob, { 45, 45 }); ts::releaseAt (knob, { 45, 45 }); ts::doubleClickAt (knob, { 45, 45 }); },
          "b0 e0 b0 v0 e0" },
        { "low band of the curve", [&] {
              auto& eq = editor->getEqualiser();
              ts::pressAt (eq, { 8, 50 }); ts::dragTo (eq, { 8, 40 }); ts::releaseAt (eq, { 8, 40 }); },
          "b3 v3 e3" },
    };
    ts::expectGestureSteps (host, steps);
    EXPECT_FALSE (host.heardUnderLock);

    // The random pattern: each value begin, set, end.
    host.events.clear();
    // A fixed seed makes the pattern the same in each run, so a failure can be repeated.
    editor->getRandomGenerator().seed (5);
    click (editor->getRenderButton());
    EXPECT_TRUE (host.everyChangeInsideAGesture());
    // Fifteen taps with seven values each and one value for each of the other 35 make 140 values;
    // with three events per value that is 420.
    EXPECT_EQ (host.events.size(), (size_t) (15 * 7 + 35) * 3);
}

TEST_F (MarvonEditorFixture, ClosingTheEditorMidDragEndsTheGesturesItHolds)
{
    setAllActive (0.0f);
    zoomOut();
    setTap (4, { 0.0f, 0.8f, 0.5f, 0.1f, 0.1f, 1.0f, 0.8f });
    editor->update();
    HostRecorder host (processor);
    const auto p = view().delayHandlePosition (view().getRecord (4));
    press (p);
    dragTo (p + juce::Point<float> (0.0f, 5.0f));
    // Destroys the editor with the mouse still down. Without an end from the destructor the host
    // would go on treating the parameter as held by the user.
    editor.reset();
    const int delay = tapParameter (4, tapDelayTimeParameter);
    // For tap 4 the index is 11 + 4 x 7 = 39, so the shape is b39 v39 e39. The drag went straight
    // outwards, so no pan gesture appears.
    EXPECT_EQ (host.shape(), "b" + std::to_string (delay) + " v" + std::to_string (delay) + " e" + std::to_string (delay));
}

TEST_F (MarvonEditorFixture, TheWebButtonsOpenTheProductsPage)
{
    juce::StringArray opened;
    // The opener is shared by the whole process. Replacing it keeps a browser from opening, and
    // returning true reports the page as opened.
    harvelin::platform::setWebPageOpener ([&opened] (const juce::URL& url)
    {
        opened.add (url.toString (true));
        return true;
    });
    click (editor->getAboutButton());
    click (editor->getHelpButton());
    // Must happen before the test ends: the lambda refers to the local list, and a later click
    // would write to it after it is gone.
    harvelin::platform::setWebPageOpener ({});
    EXPECT_EQ (opened, juce::StringArray ({ identity::webPage, identity::webPage }));
}

TEST_F (MarvonEditorFixture, ValuesThatReachTheHostLieInZeroToOne)
{
    struct Case
    {
        float value, expected;
    };
    // 0.3 has to stay last, because the check after the loop expects NaN to leave that value in
    // place; NaN cannot be brought into range by clamping.
    const Case cases[] = { { 1.5f, 1.0f }, { -0.25f, 0.0f }, { 0.3f, 0.3f } };
    for (const auto& c : cases)
    {
        processor.setParameterNotifyingHost (mixParameter, c.value);
        EXPECT_FLOAT_EQ (value (mixParameter), c.expected) << c.value;
    }
    processor.setParameterNotifyingHost (mixParameter, std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (value (mixParameter), 0.3f);
}

//==============================================================================
/** Holds the processor's callback lock on another thread, as an audio thread in a long block
    does, until released or until the deadline passes (then it notes that it had to give up). */
class LockHolder
{
public:
    explicit LockHolder (juce::AudioProcessor& processor)
        : thread ([this, &processor]
                  {
                      // Taken before the inner mutex and released after it, so the callback lock
                      // is held for the whole wait.
                      const juce::ScopedLock lock (processor.getCallbackLock());
                      {
                          std::unique_lock<std::mutex> guard (mutex);
                          holding = true;
                          changed.notify_all();
                          // Waiting gives up the inner mutex, which lets release() set its flag.
                          // The condition is tested again after each wake-up, so a spurious one
                          // does not end the hold early.
                          if (! changed.wait_for (guard, std::chrono::seconds (10), [this] { return released; }))
                              gaveUp = true;
                      }
                  })
    {
        std::unique_lock<std::mutex> guard (mutex);
        // The constructor returns only once the other thread has the lock; otherwise the test
        // could run its edits before there was anything to wait for.
        changed.wait (guard, [this] { return holding; });
    }

    /** Lets the lock go; true when it was still held (nobody waited for it until the deadline). */
    bool release()
    {
        {
            const std::lock_guard<std::mutex> guard (mutex);
            released = true;
        }
        changed.notify_all();
        // Joining first makes it certain that the thread has finished with gaveUp before it is
        // read. It also has to happen before the holder is destroyed, since destroying a joinable
        // std::thread terminates the program.
        thread.join();
        return ! gaveUp;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool holding = false, released = false, gaveUp = false;
    // Declared last on purpose: members are initialised in this order, and the thread uses the
    // mutex, the condition and the flags as soon as it starts.
    std::thread thread;
};

// An edit that needed the lock would stall until the holder's ten seconds ran out and then carry
// on, so a mistake shows as a failed expectation and not as a hung test.
TEST_F (MarvonEditorFixture, TimerTapDragAndRandomPatternCompleteWhileTheAudioThreadHoldsTheLock)
{
    setAllActive (0.0f);
    zoomOut();
    setTap (2, { 0.0f, 0.8f, 0.5f, 0.1f, 0.1f, 1.0f, 0.8f });
    editor->update();
    // A copy, since plain auto drops the reference; the same holds for the two records taken
    // below, which later edits would otherwise overwrite.
    const auto before = view().getRecord (2);

    LockHolder audio (processor);
    set (mixParameter, 0.1f);
    editor->update();
    const auto p = view().delayHandlePosition (view().getRecord (2));
    press (p);
    // Twenty pixels outwards at 567 pixels per second lengthen the delay by about 0.035 s, far
    // more than one sample step, so the comparison at the end is not a matter of rounding.
    dragTo (p + juce::Point<float> (0.0f, 20.0f));
    release (p + juce::Point<float> (0.0f, 20.0f));
    const auto dragged = view().getRecord (2);
    editor->getRandomGenerator().seed (1);
    editor->renderRandomPattern();
    const auto random = view().getRecord (0);
    // Released before the remaining checks; it returns false if the holder reached its deadline,
    // which means something in between had waited.
    EXPECT_TRUE (audio.release()) << "the editor waited for the callback lock";

    // The map showed each change as it happened, with no audio running.
    EXPECT_FLOAT_EQ (editor->getMixKnob().getValue(), 0.1f);
    EXPECT_GT (dragged.delaySeconds, before.delaySeconds);
    EXPECT_TRUE (DelaysView::isActive (random));
    EXPECT_NEAR (random.feedback, tapValue (0, tapFeedbackParameter), 1e-6f);
}
} // namespace
} // namespace marvon::test
