// What Quillon's editor timer shows: host changes in the controls, the reels while the transport
// plays, the needles of the two meters, and the back panel opening and closing.

#include "QuillonEditorTestSupport.h"

#include <dsp/VecMath.h>
#include <widgets-callback/SharedFonts.h>

#include <cmath>

namespace quillon::test
{
namespace
{
namespace kit = harvelin::callback_widgets;
using R = juce::Rectangle<int>;

TEST_F (EditorFixture, AHostChangeShowsInItsControlAfterOneTick)
{
    const int front[] = { tapeQualityIndex, headQualityIndex, motorQualityIndex, tapeIndex, noiseIndex, mixIndex, inputGainIndex, outputGainIndex };
    for (const int index : front)
    {
        const float v = index == tapeIndex || index == noiseIndex ? 0.0f : 0.25f;
        set (index, v);
        auto* control = editor->getControlFor (index);
        EXPECT_NE (control->getValue(), v) << index;
        editor->update();
        EXPECT_EQ (control->getValue(), v) << index;
    }

    // The back panel's controls follow only while it is open.
    for (int index = crossbleedIndex; index < numParameters; ++index)
    {
        set (index, 0.875f);
        editor->update();
        EXPECT_NE (editor->getControlFor (index)->getValue(), 0.875f) << index;
    }
    editor->openSettings();
    editor->update();
    for (int index = crossbleedIndex; index < numParameters; ++index)
    {
        EXPECT_EQ (editor->getControlFor (index)->getValue(), 0.875f) << index;
        set (index, 0.125f);
    }
    editor->update();
    for (int index = crossbleedIndex; index < numParameters; ++index)
        EXPECT_EQ (editor->getControlFor (index)->getValue(), 0.125f) << index;
}

TEST_F (EditorFixture, TheReelsTurnOnlyWhileTheTransportPlaysAndStopWhereTheyAre)
{
    auto& tape = editor->getTapeView();
    EXPECT_EQ (tape.getReelArea (0), R (45, 43, 42, 42)); // a 40-pixel wheel at (66.3, 64.0)
    EXPECT_EQ (tape.getReelArea (1), R (140, 43, 42, 42)); // and at (161.3, 64.0)

    feed (512);
    editor->update();
    EXPECT_FALSE (tape.isPlaying());
    EXPECT_EQ (tape.getReelAngle(), 0.0f);

    playHead.playing = true;
    feed (512);
    for (int tick = 1; tick <= 3; ++tick)
    {
        editor->update();
        EXPECT_NEAR (tape.getReelAngle(), -0.03f * tick, 1.0e-6f) << tick;
    }
    EXPECT_TRUE (tape.isPlaying());

    playHead.playing = false;
    feed (512);
    const float stopped = tape.getReelAngle();
    for (int tick = 0; tick < 5; ++tick)
        editor->update();
    EXPECT_FALSE (tape.isPlaying());
    EXPECT_EQ (tape.getReelAngle(), stopped);

    // A long run stays within one turn.
    playHead.playing = true;
    feed (512);
    for (int tick = 0; tick < 400; ++tick)
        editor->update();
    EXPECT_GT (tape.getReelAngle(), -juce::MathConstants<float>::twoPi);
    EXPECT_LE (tape.getReelAngle(), 0.0f);
}

TEST (VUMeterView, SetLevelRisesFastFallsSlowlyClampsAndLightsTheLamp)
{
    struct Step
    {
        float peak;
        float level;  // expected after the step
        bool lamp;
    };
    // latest = sqrt (peak); level += 15 % of the way up, 5 % of the way down.
    const Step steps[] = {
        { 0.25f, 0.075f, false },                      // latest 0.5
        { 0.25f, 0.075f + 0.15f * 0.425f, false },
        { 0.0f, 0.13875f * 0.95f, false },
        { 1.0f, 0.1318125f + 0.15f * (1.0f - 0.1318125f), true }, // latest 1: the lamp lights
        { 0.81f, 0.26198f + 0.15f * (0.9f - 0.26198f), false },  // latest 0.9, level below 0.87
    };
    VUMeterView meter;
    meter.setSize (138, 92);
    for (const auto& step : steps)
    {
        meter.setLevel (step.peak);
        EXPECT_NEAR (meter.getLatest(), std::sqrt (step.peak), 1.0e-6f);
        EXPECT_NEAR (meter.getLevel(), step.level, 1.0e-4f) << step.peak;
        EXPECT_EQ (meter.isLampLit(), step.lamp) << step.peak;
    }

    // Level above 0.87 lights the lamp while the readings stay below 1.
    for (int i = 0; i < 60; ++i)
        meter.setLevel (0.9025f); // latest 0.95
    EXPECT_GT (meter.getLevel(), 0.87f);
    EXPECT_TRUE (meter.isLampLit());

    // A falling needle repaints where it was and where it is.
    const juce::Rectangle<float> was (meter.getPivot(), meter.getTip());
    meter.setLevel (0.0f);
    const juce::Rectangle<float> is (meter.getPivot(), meter.getTip());
    EXPECT_NE (was, is);
    EXPECT_TRUE (meter.getLastRepaintArea().toFloat().contains (was.expanded (1.0f)));
    EXPECT_TRUE (meter.getLastRepaintArea().toFloat().contains (is.expanded (1.0f)));

    // The needle stops at +0.48 rad however loud it gets.
    for (int i = 0; i < 60; ++i)
        meter.setLevel (16.0f);
    EXPECT_NEAR (meter.getLevel(), 4.0f, 0.01f);
    EXPECT_FLOAT_EQ (meter.getNeedleAngle(), 0.48f);

    // The needle's geometry: pivot (69, 93.84); tip (69 + 93.84 sin a, 93.84 - 62.56 cos a).
    const float a = 0.48f;
    EXPECT_NEAR (meter.getPivot().x, 69.0f, 1.0e-4f);
    EXPECT_NEAR (meter.getPivot().y, 93.84f, 1.0e-4f);
    EXPECT_NEAR (meter.getTip().x, 69.0f + 93.84f * std::sin (a), 1.0e-3f);
    EXPECT_NEAR (meter.getTip().y, 93.84f - 62.56f * std::cos (a), 1.0e-3f);
    // What setLevel repaints covers the needle with a pixel to spare.
    EXPECT_TRUE (meter.getLastRepaintArea().toFloat().contains (juce::Rectangle<float> (meter.getPivot(), meter.getTip()).expanded (1.0f)));

    // A reading that is no number moves nothing.
    const float before = meter.getLevel();
    meter.setLevel (std::numeric_limits<float>::quiet_NaN());
    meter.setLevel (-1.0f);
    EXPECT_EQ (meter.getLevel(), before);
}

TEST_F (EditorFixture, AToneRaisesTheNeedlesAndSilenceOrNoBlocksLetThemFall)
{
    const ts::TestSignal tone = ts::sineSignal (0.5f, 1000.0, 48000.0);
    for (int tick = 0; tick < 30; ++tick)
    {
        feed (768, tone); // 16 ms at 48 kHz
        editor->update();
    }
    for (const int channel : { 0, 1 })
        EXPECT_GT (editor->getMeter (channel).getLevel(), 0.3f) << channel;
    EXPECT_GT (editor->getMeter (0).getNeedleAngle(), -0.2f);

    // Silence reads as the -100 dB floor, so the needle falls 5 % of the way each tick.
    const float floor = std::sqrt (harvelin::dsp::dbToGain (-100.0f));
    feed (48000); // the tape's delay lines run empty
    editor->update();
    for (const bool withBlocks : { true, false })
    {
        for (int tick = 0; tick < 10; ++tick)
        {
            const float level = editor->getMeter (0).getLevel();
            if (withBlocks)
                feed (768);
            editor->update();
            EXPECT_NEAR (editor->getMeter (0).getLevel(), level + (floor - level) * 0.05f, 1.0e-5f)
                << (withBlocks ? "silence" : "no blocks") << " tick " << tick;
            EXPECT_NEAR (editor->getMeter (0).getLatest(), floor, 1.0e-6f);
        }
    }
}

TEST_F (EditorFixture, TheBackPanelDimsTheNoiseKnobsWhenTheNoiseIsOffAndClosesAgain)
{
    auto& settings = editor->getSettingsView();
    struct Case
    {
        float noise;
        float alpha;
    };
    const Case cases[] = { { 0.2f, 0.6f }, { 0.0f, 1.0f }, { 0.1f, 1.0f }, { 0.2f, 0.6f } };
    for (const auto& c : cases)
    {
        set (noiseIndex, c.noise);
        editor->update();
        editor->getFlipButton().onClick();
        EXPECT_TRUE (editor->isShowingSettings());
        EXPECT_EQ (settings.getParentComponent(), editor.get());
        EXPECT_TRUE (settings.isVisible());
        EXPECT_FLOAT_EQ (settings.noiseGainKnob.getAlpha(), c.alpha) << c.noise;
        EXPECT_FLOAT_EQ (settings.noiseTypeKnob.getAlpha(), c.alpha) << c.noise;

        // Switching the noise while the panel is open leaves the dimming until it opens again.
        set (noiseIndex, c.noise < 0.15f ? 0.2f : 0.0f);
        editor->update();
        EXPECT_FLOAT_EQ (settings.noiseGainKnob.getAlpha(), c.alpha);

        settings.backButton.onClick();
        EXPECT_FALSE (editor->isShowingSettings());
        EXPECT_EQ (settings.getParentComponent(), nullptr);
    }

    // A press that reaches the editor itself closes the panel too.
    editor->openSettings();
    editor->mouseDown (ts::mouseEventAt (*editor, { 5.0f, 295.0f }));
    EXPECT_FALSE (editor->isShowingSettings());
    editor->mouseDown (ts::mouseEventAt (*editor, { 5.0f, 295.0f }));
    EXPECT_FALSE (editor->isShowingSettings());
}

TEST_F (EditorFixture, TheReadOutOfTheBackPanelFadesOnlyWhileItIsOpen)
{
    editor->openSettings();
    paint();
    auto& fader = *editor->getControlFor (eqBand2GainIndex);
    ts::pressAt (fader, { 6.0f, 40.0f });
    for (int tick = 0; tick < 13; ++tick)
        editor->update();
    EXPECT_EQ (editor->getSettingsView().valueView.getFadeAlpha(), 1.0f);
    EXPECT_EQ (editor->getValueView().getFadeAlpha(), 0.0f); // the front one stays hidden
    ts::releaseAt (fader, { 6.0f, 40.0f });
    editor->closeSettings();
    for (int tick = 0; tick < 13; ++tick)
        editor->update();
    EXPECT_EQ (editor->getSettingsView().valueView.getFadeAlpha(), 1.0f); // no fading while closed
}

TEST (QuillonEditorFonts, TwoEditorsShareOneRecordAndTheLastOneFreesIt)
{
    FactoryDataFolder data;
    QuillonAudioProcessor first (data.folder), second (data.folder);
    ASSERT_EQ (kit::SharedFonts::get(), nullptr);
    auto a = std::make_unique<QuillonAudioProcessorEditor> (first);
    auto* record = kit::SharedFonts::get();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->font0.getTypefaceName(), "Liberation Sans");
    auto b = std::make_unique<QuillonAudioProcessorEditor> (second);
    EXPECT_EQ (kit::SharedFonts::get(), record);
    EXPECT_EQ (kit::SharedFonts::getUserCount(), 2);
    a.reset();
    EXPECT_EQ (kit::SharedFonts::get(), record);
    b.reset();
    EXPECT_EQ (kit::SharedFonts::get(), nullptr);
    EXPECT_EQ (kit::SharedFonts::getUserCount(), 0);
}

const char* findNothing (const char*, int& size)
{
    size = 0;
    return nullptr;
}

TEST (QuillonEditorResources, AnEditorWhoseLookupFindsNothingOpensPaintsAndCloses)
{
    FactoryDataFolder data;
    QuillonAudioProcessor processor (data.folder);
    {
        QuillonAudioProcessorEditor editor (processor, &findNothing);
        EXPECT_FALSE (kit::loadImage ("quillon").isValid());
        editor.update();
        editor.openSettings();
        const auto image = ts::paintWithChildren (editor);
        EXPECT_FALSE (ts::isSingleColour (image)); // the controls draw themselves
        editor.closeSettings();
        ts::paintWithChildren (editor);
    }
    // The real table again for everything after.
    QuillonAudioProcessorEditor editor (processor);
    EXPECT_TRUE (kit::loadImage ("quillon").isValid());
}

TEST (QuillonEditorResources, TheTableHoldsEveryImageInBothDensitiesTheFontsAndTheStates)
{
    FactoryDataFolder data;
    QuillonAudioProcessor processor (data.folder);
    QuillonAudioProcessorEditor editor (processor);
    struct Image
    {
        const char* name;
        int width, height;
    };
    const Image images[] = {
        { "quillon", 224, 132 }, { "wheel", 40, 40 },      { "vu", 138, 92 },         { "knob", 81, 80 },
        { "knobhandle", 60, 60 }, { "flip", 20, 12 },      { "noise_overlay", 667, 300 }, { "caution", 150, 98 },
        { "ios_logo", 116, 15 }, { "harvel_logo", 105, 21 }, { "harvel", 64, 64 },    { "tapehead_path", 150, 92 },
        { "glowline", 64, 6 },   { "glowpoint", 12, 12 },  { "glowknob", 60, 60 },
    };
    for (const auto& image : images)
    {
        const auto normal = kit::loadImage (image.name, 1.0f, kit::getResourceLookup());
        const auto dense = kit::loadImage (image.name, 2.0f, kit::getResourceLookup());
        ASSERT_TRUE (normal.isValid() && dense.isValid()) << image.name;
        EXPECT_EQ (normal.getBounds(), R (0, 0, image.width, image.height)) << image.name;
        EXPECT_EQ (dense.getBounds(), R (0, 0, 2 * image.width, 2 * image.height)) << image.name;
    }
    // Square, at most 90 across, round inside its square (it turns in place).
    const auto wheel = kit::loadImage ("wheel", 1.0f, kit::getResourceLookup());
    EXPECT_EQ (wheel.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (wheel.getPixelAt (39, 39).getAlpha(), 0);
    const auto icon = kit::loadImage ("appicon", 1.0f, kit::getResourceLookup());
    EXPECT_TRUE (icon.isValid() && icon.getWidth() == icon.getHeight());

    for (const char* font : { "arial_ttf", "NanumBrushScript_ttf", "NanumBrushScriptStripped_otf" })
    {
        int size = 0;
        const char* bytes = kit::getNamedResource (font, size);
        ASSERT_NE (bytes, nullptr) << font;
        auto typeface = juce::Typeface::createSystemTypefaceFor (bytes, (size_t) size);
        ASSERT_NE (typeface, nullptr) << font;
        EXPECT_TRUE (typeface->getName().isNotEmpty()) << font;
    }
    int brush = 0, stripped = 0;
    kit::getNamedResource ("NanumBrushScript_ttf", brush);
    kit::getNamedResource ("NanumBrushScriptStripped_otf", stripped);
    EXPECT_LT (stripped, brush / 4); // the Latin cut is a small part of the whole face
    EXPECT_EQ (editor.getPresetController().view.bar.getPreset().name, "QUILLON");
}
} // namespace
} // namespace quillon::test
