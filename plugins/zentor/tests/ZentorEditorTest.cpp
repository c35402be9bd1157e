// Zentor's editor as a user and a host meet it: where every control sits, what the knobs and the
// crossover graph do under the mouse, the gestures a host sees, and what the timer shows.

#include "ZentorAudioProcessor.h"
#include "ui/ZentorAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <HostRecorder.h>
#include <SafeMediaData.h>
#include <widgets-legacy/EmbeddedImages.h>
#include <zentor_artwork.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zentor
{
namespace
{
namespace ts = harvelin::testsupport;
using Editor = ZentorAudioProcessorEditor;

struct EditorFixture : ::testing::Test
{
    EditorFixture()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        editor = std::make_unique<Editor> (processor);
    }
    ~EditorFixture() override { editor.reset(); }

    float value (int index) { return static_cast<juce::AudioProcessorParameter&> (processor.getParameterAt (index)).getValue(); }
    void set (int index, float v) { processor.getParameterAt (index).setValueNotifyingHost (v); }

    ZentorAudioProcessor processor;
    std::unique_ptr<Editor> editor;
};

using ts::HostRecorder;

//==============================================================================
TEST_F (EditorFixture, EveryControlSitsWhereTheLayoutPutsIt)
{
    EXPECT_EQ (editor->getWidth(), 1024);
    EXPECT_EQ (editor->getHeight(), 620);
    EXPECT_FALSE (editor->isResizable());

    struct Row
    {
        int index, x, y, w, h; // w, h 0: the switch's off image
    };
    const Row rows[] = {
        { 0, 142, 101, 740, 375 }, { 8, 20, 280, 100, 100 },  { 9, 900, 280, 100, 100 },
        { 10, 20, 581, 0, 0 },     { 11, 900, 581, 0, 0 },    { 12, 150, 501, 0, 0 },
        { 13, 394, 501, 0, 0 },    { 14, 646, 501, 0, 0 },    { 24, 345, 501, 0, 0 },
        { 25, 599, 501, 0, 0 },    { 26, 845, 501, 0, 0 },    { 15, 160, 519, 60, 60 },
        { 18, 231, 519, 60, 60 },  { 21, 302, 519, 60, 60 },  { 16, 406, 519, 60, 60 },
        { 19, 477, 519, 60, 60 },  { 22, 548, 519, 60, 60 },  { 17, 660, 519, 60, 60 },
        { 20, 731, 519, 60, 60 },  { 23, 802, 519, 60, 60 },
    };
    const char* offImages[] = { "lookahead_off_png", "limiter_off_png", "mute_inactive_png", "mute_inactive_png",
                                "mute_inactive_png", "bypass_inactive_png", "bypass_inactive_png", "bypass_inactive_png" };
    int switchIndex = 0;
    std::vector<juce::Rectangle<int>> placed;
    for (const auto& row : rows)
    {
        auto* control = editor->getControlFor (row.index);
        ASSERT_NE (control, nullptr) << row.index;
        auto expected = juce::Rectangle<int> (row.x, row.y, row.w, row.h);
        if (row.w == 0)
        {
            const auto image = harvelin::legacy_widgets::loadImageResource (offImages[switchIndex++]);
            ASSERT_TRUE (image.isValid());
            expected.setSize (image.getWidth(), image.getHeight());
        }
        EXPECT_EQ (control->getBounds(), expected) << "parameter " << row.index;
        EXPECT_TRUE (editor->getLocalBounds().contains (control->getBounds())) << row.index;
        for (const auto& other : placed)
            EXPECT_FALSE (other.intersects (control->getBounds())) << "parameter " << row.index << " overlaps";
        placed.push_back (control->getBounds());
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (editor->getControlFor (i), &editor->getFreqSplit()) << i;
    EXPECT_EQ (editor->getInputMeter().getBounds(), juce::Rectangle<int> (25, 131, 96, 13));
    EXPECT_EQ (editor->getOutputMeter().getBounds(), juce::Rectangle<int> (903, 131, 96, 13));
}

TEST (ZentorArtwork, EveryImageAndTheFontAreEmbeddedAtTheirSizes)
{
    struct Row
    {
        const char* name;
        int w, h; // 0: at most the bounds the layout leaves (checked below)
        int maxW, maxH;
    };
    const Row rows[] = {
        { "zentor_bg_png", 1024, 620, 0, 0 },  { "lookahead_off_png", 0, 0, 124, 39 },
        { "lookahead_on_png", 0, 0, 124, 39 },  { "limiter_off_png", 0, 0, 124, 39 },
        { "limiter_on_png", 0, 0, 124, 39 },    { "mute_inactive_png", 0, 0, 195, 18 },
        { "mute_active_png", 0, 0, 195, 18 },   { "bypass_inactive_png", 0, 0, 47, 18 },
        { "bypass_active_png", 0, 0, 47, 18 },  { "master_vol_in_png", 96, 13, 0, 0 },
        { "master_vol_top_png", 96, 13, 0, 0 }, { "threshold_png", 32, 0, 32, 64 },
        { "ratio_png", 32, 0, 32, 64 },         { "vuband_png", 0, 0, 12, 361 },
        { "vuband2_png", 0, 0, 12, 361 },
    };
    for (const auto& row : rows)
    {
        int size = 0;
        const char* data = resources::getNamedResource (row.name, size);
        ASSERT_NE (data, nullptr) << row.name;
        const auto image = harvelin::platform::decodePng (data, (size_t) size);
        ASSERT_TRUE (image.isValid()) << row.name;
        if (row.w != 0)
        {
            EXPECT_EQ (image.getWidth(), row.w) << row.name;
        }
        if (row.h != 0)
        {
            EXPECT_EQ (image.getHeight(), row.h) << row.name;
        }
        if (row.maxW != 0)
        {
            EXPECT_LE (image.getWidth(), row.maxW) << row.name;
            EXPECT_LE (image.getHeight(), row.maxH) << row.name;
        }
    }
    // Each switch's two states are the same size, so nothing moves when it toggles.
    for (const auto& [off, on] : { std::pair { "lookahead_off_png", "lookahead_on_png" }, { "limiter_off_png", "limiter_on_png" },
                                   { "mute_inactive_png", "mute_active_png" }, { "bypass_inactive_png", "bypass_active_png" },
                                   { "vuband_png", "vuband2_png" }, { "master_vol_in_png", "master_vol_top_png" } })
        EXPECT_EQ (harvelin::legacy_widgets::loadImageResource (off, &resources::getNamedResource).getBounds(),
                   harvelin::legacy_widgets::loadImageResource (on, &resources::getNamedResource).getBounds()) << off;

    int size = 0;
    const char* font = resources::getNamedResource ("CanterBold_otf", size);
    ASSERT_NE (font, nullptr);
    EXPECT_TRUE (harvelin::platform::isUsableFontData (font, (size_t) size));
}

TEST_F (EditorFixture, TheEditorFontIsMadeOnceAndSharedByEveryKnob)
{
    ASSERT_NE (editor->getTypeface(), nullptr);
    EXPECT_TRUE (editor->getTypeface()->getName().containsIgnoreCase ("Cantarell"));
    // Two editors, two fonts: each editor's font goes with it.
    Editor second (processor);
    EXPECT_NE (second.getTypeface().get(), editor->getTypeface().get());
}

//==============================================================================
struct KnobCallback : harvelin::legacy_widgets::QDUICallback
{
    void valueChanged (harvelin::legacy_widgets::EComponent*, int, float v) override { values.push_back (v); }
    void beginGesture (harvelin::legacy_widgets::EComponent*, int) override { events += "b"; }
    void endGesture (harvelin::legacy_widgets::EComponent*, int) override { events += "e"; }
    std::vector<float> values;
    std::string events;
};

struct KnobFixture : ::testing::Test
{
    KnobFixture()
    {
        knob.setBounds (0, 0, 60, 60);
        knob.setCallback (&callback);
        knob.setParameterIndex (15);
    }
    void drag (float from, float to, juce::ModifierKeys mods = {})
    {
        ts::pressAt (knob, { 30.0f, from });
        ts::dragTo (knob, { 30.0f, to }, mods);
        ts::releaseAt (knob, { 30.0f, to });
    }
    EKnob knob;
    KnobCallback callback;
};

TEST_F (KnobFixture, DragsMoveTheValueBySquareLawSteps)
{
    struct Case
    {
        float start, from, to;
        bool alt, reversed;
        float expected;
    };
    const Case cases[] = {
        { 0.5f, 30.0f, 20.0f, false, false, 0.5f + 0.0441f },  // 10 px up
        { 0.5f, 30.0f, 20.0f, true, false, 0.5f + 0.00441f },  // with Alt
        { 0.5f, 20.0f, 30.0f, false, false, 0.5f - 0.0441f },  // 10 px down
        { 0.5f, 30.0f, 20.0f, false, true, 0.5f - 0.0441f },   // reversed
        { 0.99f, 30.0f, 0.0f, false, false, 1.0f },            // clamps at 1
        { 0.01f, 0.0f, 50.0f, false, false, 0.0f },            // clamps at 0
    };
    for (const auto& c : cases)
    {
        knob.setReversed (c.reversed);
        knob.setValue (c.start, false);
        callback.values.clear();
        drag (c.from, c.to, c.alt ? ts::alt : juce::ModifierKeys());
        ASSERT_EQ (callback.values.size(), 1u);
        EXPECT_NEAR (callback.values[0], c.expected, 1e-6f) << c.from << " -> " << c.to;
        EXPECT_NEAR (knob.getValue(), c.expected, 1e-6f);
    }
}

TEST_F (KnobFixture, WheelAndDoubleClickAreGesturesOfTheirOwn)
{
    knob.setValue (0.5f, false);
    ts::wheel (knob, 0.25f);
    EXPECT_NEAR (knob.getValue(), 0.55f, 1e-6f);
    knob.setReversed (true);
    ts::wheel (knob, 0.25f);
    EXPECT_NEAR (knob.getValue(), 0.5f, 1e-6f);
    ts::doubleClickAt (knob, { 30.0f, 30.0f });
    ASSERT_EQ (callback.values.size(), 3u);
    EXPECT_FLOAT_EQ (callback.values[2], 0.5f); // a double-click reports the value unchanged
    EXPECT_EQ (callback.events, "bebebe");

    callback.events.clear();
    drag (30.0f, 10.0f);
    EXPECT_EQ (callback.events, "be"); // press opens, release closes
}

TEST_F (KnobFixture, TextShowsTheIntegerPartOfTheTextRange)
{
    struct Case
    {
        float minimum, maximum, value;
        const char* text;
    };
    const Case cases[] = {
        { -100.0f, 100.0f, 0.5f, "0" },   { -100.0f, 100.0f, 0.497745f, "0" }, { -100.0f, 100.0f, 0.2f, "-60" },
        { 0.0f, 200.0f, 0.25f, "50" },     { -100.0f, 100.0f, 1.0f, "100" },     { 0.0f, 200.0f, 0.0f, "0" },
    };
    for (const auto& c : cases)
    {
        knob.setTextRange (c.minimum, c.maximum);
        knob.setValue (c.value, false);
        EXPECT_EQ (knob.getValueText(), juce::String (c.text)) << c.value;
    }
}

TEST_F (KnobFixture, TheLitRingGrowsClockwiseFromSixOClock)
{
    // At a quarter the ring is lit from six o'clock to nine o'clock (clockwise on screen):
    // the left side is lit, the right side and the top are not.
    knob.setValue (0.25f, false);
    const auto image = ts::paintOnly (knob, juce::Colours::black);
    const float r = 26.0f; // width/2 - 4
    auto brightnessAt = [&] (float degreesClockwiseFromTop)
    {
        const float a = juce::degreesToRadians (degreesClockwiseFromTop);
        const int x = (int) std::round (30.0f + r * std::sin (a)), y = (int) std::round (30.0f - r * std::cos (a));
        float brightest = 0.0f;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                brightest = std::max (brightest, image.getPixelAt (x + dx, y + dy).getBrightness());
        return brightest;
    };
    EXPECT_GT (brightnessAt (240.0f), 0.15f); // between six and nine: lit
    EXPECT_LT (brightnessAt (120.0f), 0.05f); // between three and six: dark
    EXPECT_LT (brightnessAt (0.0f), 0.05f);
    knob.setValue (0.75f, false);
    const auto later = ts::paintOnly (knob, juce::Colours::black);
    EXPECT_GT (later.getPixelAt (30, 4).getBrightness(), 0.15f); // twelve o'clock lit at 3/4
}

//==============================================================================
struct GraphFixture : ::testing::Test
{
    GraphFixture()
    {
        graph.setBounds (0, 0, 740, 375);
        graph.setCallback (&callback);
        const float start[8] = { 0.3f, 0.7f, 0.3f, 0.8f, 0.4f, 0.3f, 0.5f, 0.2f };
        for (int i = 0; i < 8; ++i)
            graph.setValueFor (i, start[i]);
    }
    juce::Point<float> at (float cx, float cy) const { return { cx * 740.0f, cy * 375.0f }; }
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = {})
    {
        ts::pressAt (graph, from);
        ts::dragTo (graph, to, mods);
        ts::releaseAt (graph, to);
    }
    FreqSplit graph;
    KnobCallback callback;
};

TEST_F (GraphFixture, APressPicksTheHandleInTheGraphsOrder)
{
    // Splits 0.3 / 0.7; thresholds low 0.3, mid 0.8, high 0.4 (bars reach 1 - t from the top);
    // ratios low 0.3, mid 0.5, high 0.2.
    struct Case
    {
        float cx, cy;
        int handle;
    };
    const Case cases[] = {
        { 0.31f, 0.9f, 0 },   // near the low split, also over the low threshold: the split wins
        { 0.69f, 0.1f, 1 },
        { 0.10f, 0.72f, 2 },  // near the top of the low threshold bar (0.7)
        { 0.10f, 0.95f, 2 },  // inside the bar
        { 0.10f, 0.50f, -1 }, // above it: nothing in the low band's left half
        { 0.20f, 0.25f, 5 },  // right half of the low band, near the ratio
        { 0.40f, 0.25f, 3 },  // mid band's left half: the mid threshold bar reaches 0.2
        { 0.60f, 0.45f, 6 },
        { 0.90f, 0.15f, 7 },
        { 0.80f, 0.62f, 4 },
        { 0.40f, 0.10f, 8 },  // above the mid threshold bar and not near it: the whole band
        { 0.60f, 0.80f, 8 },  // mid band, no bar near: the whole band
        { 0.80f, 0.30f, -1 }, // high band, nothing near
        { 0.05f, 0.10f, -1 },
    };
    for (const auto& c : cases)
    {
        const auto p = at (c.cx, c.cy);
        EXPECT_EQ (graph.handleAt (p.x, p.y), c.handle) << c.cx << ", " << c.cy;
    }
}

TEST_F (GraphFixture, SplitsKeepTheirDistanceAndTheMidBandItsWidth)
{
    // The low split stops 0.1 below the mid split.
    drag (at (0.3f, 0.5f), at (0.9f, 0.5f));
    EXPECT_NEAR (graph.getValueFor (0), 0.6f, 1e-6f);
    // The mid split stops at 0.9.
    drag (at (0.7f, 0.5f), at (1.0f, 0.5f));
    EXPECT_NEAR (graph.getValueFor (1), 0.9f, 1e-6f);

    // The mid band moves both, keeping its width, and stops at 0.1 and 0.9; it reports 0, then 1.
    graph.setValueFor (0, 0.3f);
    graph.setValueFor (1, 0.5f);
    callback.values.clear();
    drag (at (0.45f, 0.8f), at (-0.45f, 0.8f));
    EXPECT_NEAR (graph.getValueFor (0), 0.1f, 1e-6f);
    EXPECT_NEAR (graph.getValueFor (1), 0.3f, 1e-6f);
    ASSERT_EQ (callback.values.size(), 2u);
    EXPECT_NEAR (callback.values[0], 0.1f, 1e-6f);
    EXPECT_NEAR (callback.values[1], 0.3f, 1e-6f);
    drag (at (0.25f, 0.8f), at (1.55f, 0.8f));
    EXPECT_NEAR (graph.getValueFor (0), 0.7f, 1e-6f);
    EXPECT_NEAR (graph.getValueFor (1), 0.9f, 1e-6f);

    // Where a host put the mid split below 0.2, the 0.1 floor of the low split wins.
    graph.setValueFor (0, 0.12f);
    graph.setValueFor (1, 0.15f);
    drag (at (0.12f, 0.5f), at (0.3f, 0.5f));
    EXPECT_NEAR (graph.getValueFor (0), 0.1f, 1e-6f);
}

TEST_F (GraphFixture, ThresholdsAndRatiosStayInRangeAndAltSlowsTheMotion)
{
    // Dragging the low threshold up raises it; the mid ratio down lengthens its bar.
    drag (at (0.1f, 0.9f), at (0.1f, 0.8f));
    EXPECT_NEAR (graph.getValueFor (2), 0.4f, 1e-5f);
    drag (at (0.1f, 0.9f), at (0.1f, 0.8f), ts::alt);
    EXPECT_NEAR (graph.getValueFor (2), 0.41f, 1e-5f);
    drag (at (0.1f, 0.9f), at (0.1f, -3.0f));
    EXPECT_FLOAT_EQ (graph.getValueFor (2), 1.0f);
    drag (at (0.6f, 0.45f), at (0.6f, 0.55f));
    EXPECT_NEAR (graph.getValueFor (6), 0.6f, 1e-5f);
    drag (at (0.6f, 0.5f), at (0.6f, 5.0f));
    EXPECT_FLOAT_EQ (graph.getValueFor (6), 1.0f);
    drag (at (0.9f, 0.1f), at (0.9f, -5.0f));
    EXPECT_FLOAT_EQ (graph.getValueFor (7), 0.0f);
    // Alt divides sideways motion too.
    drag (at (0.3f, 0.5f), at (0.4f, 0.5f), ts::alt);
    EXPECT_NEAR (graph.getValueFor (0), 0.31f, 1e-5f);
}

TEST_F (GraphFixture, BandsBarsAndMetersPaintWhereTheValuesPutThem)
{
    const auto image = ts::paintOnly (graph);
    const int h = 375, w = 735; // drawing width: width - 5
    const int xl = (int) (w * 0.3f), xm = (int) (w * 0.7f);
    // Above every bar, each band shows its own colour.
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (xl / 2 - 30, h / 2), juce::Colour (0xff65545eu), 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt ((xl + xm) / 2 - 40, h - 20), juce::Colour (0xff9c9167u), 2)); // mid threshold bar is tall
    EXPECT_TRUE (ts::closeTo (image.getPixelAt ((xl + xm) / 2 + 40, h - 20), juce::Colour (0xff727462u), 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (xm + 60, h / 2 - 40), juce::Colour (0xff506a65u), 2));
    // The low threshold bar reaches (0.96 * 0.3 + 0.02) * h from the bottom; the low ratio bar
    // (0.96 * 0.3 + 0.02) * h from the top.
    const int thresholdTop = h - (int) std::round ((0.96 * 0.3 + 0.02) * h);
    const int x = xl / 4;
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (x, thresholdTop + 2), juce::Colour (0xff83545fu), 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (x, thresholdTop - 2), juce::Colour (0xff65545eu), 2));
    const int ratioBottom = (int) std::round ((0.96 * 0.3 + 0.02) * h);
    const int rx = xl * 3 / 4;
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (rx, ratioBottom - 2), juce::Colour (0xff83545fu), 2));
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (rx, ratioBottom + 2), juce::Colour (0xff65545eu), 2));
    // Between the bands the graph's own slate shows.
    EXPECT_TRUE (ts::closeTo (image.getPixelAt (xl, h / 2), juce::Colour (0xff4f565au), 2));
}

//==============================================================================
TEST_F (EditorFixture, EveryControlTalksToTheHostInsideGestures)
{
    HostRecorder host (processor);
    auto& graph = editor->getFreqSplit();
    auto graphPoint = [&] (float cx, float cy) { return juce::Point<float> (cx * 740.0f, cy * 375.0f); };
    const float lowSplit = value (0), midSplit = value (1);

    const ts::GestureStep steps[] = {
        { "knob drag", [&] {
              auto& knob = *editor->getControlFor (lowAttack);
              ts::pressAt (knob, { 30, 30 }); ts::dragTo (knob, { 30, 20 }); ts::dragTo (knob, { 30, 10 }); ts::releaseAt (knob, { 30, 10 }); },
          "b15 v15 v15 e15" },
        { "knob wheel", [&] { ts::wheel (*editor->getControlFor (inputGain), 0.1f); }, "b8 v8 e8" },
        { "knob double-click", [&] {
              auto& knob = *editor->getControlFor (outputGain);
              ts::pressAt (knob, { 50, 50 }); ts::releaseAt (knob, { 50, 50 }); ts::doubleClickAt (knob, { 50, 50 }); },
          "b9 e9 b9 v9 e9" },
        { "low split drag", [&] {
              const auto p = graphPoint (lowSplit, 0.5f);
              ts::pressAt (graph, p); ts::dragTo (graph, p + juce::Point<float> (7, 0)); ts::releaseAt (graph, p + juce::Point<float> (7, 0)); },
          "b0 v0 e0" },
        { "mid band drag", [&] {
              const auto p = graphPoint ((value (0) + midSplit) * 0.5f - 0.02f, 0.02f);
              ts::pressAt (graph, p); ts::dragTo (graph, p + juce::Point<float> (-5, 0)); ts::releaseAt (graph, p + juce::Point<float> (-5, 0)); },
          "b0 b1 v0 v1 e0 e1" },
        { "switch click", [&] {
              auto& button = *editor->getControlFor (limiterOnOff);
              ts::pressAt (button, { 3, 3 }); ts::releaseAt (button, { 3, 3 }); },
          "b11 v11 e11" },
    };
    ts::expectGestureSteps (host, steps);
}

TEST_F (EditorFixture, ClosingTheEditorMidDragEndsTheGesture)
{
    HostRecorder host (processor);
    auto& knob = *editor->getControlFor (lowMakeup);
    ts::pressAt (knob, { 30, 30 });
    ts::dragTo (knob, { 30, 20 });
    editor.reset();
    EXPECT_EQ (host.shape(), "b21 v21 e21");
}

TEST_F (EditorFixture, TheTimerShowsHostChangesAndTheMeters)
{
    // Any parameter a host changes shows in its control after one tick.
    for (int i = 0; i < numParameters; ++i)
    {
        const float v = value (i) > 0.5f ? 0.125f : 0.875f;
        set (i, v);
        editor->update();
        EXPECT_FLOAT_EQ (editor->getControlFor (i)->getValueFor (i), v) << i;
    }
    for (int i = 0; i < numParameters; ++i)
        set (i, static_cast<juce::AudioProcessorParameter&> (processor.getParameterAt (i)).getDefaultValue());
    set (inputGain, 0.5f); // unity; the meter reads after the input gain
    ts::processSignal (processor, {}, 48000);
    editor->update();
    editor->update(); // meters back at rest
    for (int i = 0; i < 10; ++i)
        editor->update();

    // A tone: the input meter shows half the largest |L + R|; the band bars follow.
    const auto tone = ts::sineSignal (0.4f, 997.0, 48000.0);
    ts::processSignal (processor, tone, 4800);
    double largest = 0.0;
    for (int n = 0; n < 4800; ++n)
        largest = std::max (largest, std::abs ((double) tone (0, n) + tone (1, n)));
    editor->update();
    EXPECT_NEAR (editor->getInputMeter().getLevel(), 0.5 * largest, 1e-3);
    EXPECT_GT (editor->getOutputMeter().getLevel(), 0.0f);
    EXPECT_GT (editor->getFreqSplit().getBandLevel (1), 0.1f); // 1 kHz sits in the mid band

    // After the tone, the meter falls by 0.1 a tick; a held gain reduction by 0.05.
    const float shown = editor->getInputMeter().getLevel();
    editor->getHeldMeters()[4] = 0.5f;
    editor->update();
    EXPECT_NEAR (editor->getInputMeter().getLevel(), std::max (0.0f, shown - 0.1f), 1e-6f);
    EXPECT_NEAR (editor->getHeldMeters()[4], 0.45f, 1e-6f);
    EXPECT_NEAR (editor->getFreqSplit().getGainReduction (1), 0.45f, 1e-6f);
    editor->update();
    EXPECT_NEAR (editor->getHeldMeters()[4], 0.40f, 1e-6f);

    // A held band level above 1 reaches the graph as 1.
    editor->getHeldMeters()[0] = 1.3f + 0.05f;
    editor->update();
    EXPECT_NEAR (editor->getHeldMeters()[0], 1.3f, 1e-6f);
    EXPECT_FLOAT_EQ (editor->getFreqSplit().getBandLevel (0), 1.0f);
}
} // namespace
} // namespace zentor
