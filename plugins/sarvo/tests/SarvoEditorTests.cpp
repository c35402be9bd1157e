// Sarvo's editor as a user and a host meet it: where every control sits, the read-out over a held
// knob, what the controls do under the mouse, the gestures a host sees, the links, what the timer
// shows, the meters, the wave screen, the preset bar and browser, and the shared fonts.

#include "SarvoEditorTestSupport.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>
#include <HostRecorder.h>
#include <sarvo_artwork.h>
#include <widgets-callback/SharedFonts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace sarvo::test
{
namespace
{
namespace ts = harvelin::testsupport;
namespace kit = harvelin::callback_widgets;
using Editor = SarvoAudioProcessorEditor;

/** A prepared processor on a data folder with the factory presets, and its editor. */
struct EditorRig
{
    // The processor is prepared before the editor is built on it, so the editor meets a running
    // configuration of 48 kHz and 512 samples. One channel gives the mono case; another lookup
    // replaces the artwork.
    explicit EditorRig (int numChannels = 2, kit::ResourceLookup lookup = &resources::getNamedResource)
        : processor (std::make_unique<SarvoAudioProcessor> (presets.temporary.folder))
    {
        harvelin::testsupport::prepare (*processor, 48000.0, 512, harvelin::testsupport::mainBuses (numChannels));
        editor = std::make_unique<Editor> (*processor, nullptr, lookup);
    }
    // The editor refers to the processor, so it goes first. A test may already have reset it to
    // close the window early; resetting an empty pointer does nothing.
    ~EditorRig() { editor.reset(); }

    float value (int index) const { return processor->getParameterAt (index).getValue(); }
    // Changes the parameter as host automation does. The control still shows its old value until
    // the next tick, so tests that look at a control call tick in between.
    void hostSet (int index, float v) { processor->getParameterAt (index).setValueNotifyingHost (v); }
    // Calls the timer's callback directly, so a test decides how many frames pass and never waits
    // for a real timer.
    void tick() { editor->timerCallback(); }
    /** Delivers the processor's change messages, as the message loop does. */
    void deliverChangeMessages() { processor->dispatchPendingMessages(); }
    // Loads a whole state as a host does when it opens a session. The link dimming follows only
    // after deliverChangeMessages, so callers that need it must make both calls.
    void restore (const std::array<float, numParameters>& values)
    {
        const auto blob = stateBlob (values);
        processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }
    kit::EComponent& control (int index) { return *editor->getControlFor (index); }
    // The pointer is dereferenced unchecked, so the index must belong to a knob: 0, 1, 2, 4, 5, 6
    // or 7. The switches and filter selectors are reached through control.
    HVImageKnob& knob (int index) { return *editor->getKnobFor (index); }

    // The order of these members matters: the folder and its preset files must exist before the
    // processor is constructed on them, and must outlast it when the rig is destroyed.
    FolderWithFactoryPresets presets;
    std::unique_ptr<SarvoAudioProcessor> processor;
    std::unique_ptr<Editor> editor;
};

/** A press and release at the same point of a control. */
void click (juce::Component& c, juce::Point<float> at)
{
    ts::pressAt (c, at);
    ts::releaseAt (c, at);
}

void clickCentre (juce::Component& c) { click (c, c.getLocalBounds().toFloat().getCentre()); }

/** The point a knob turns about, in its own coordinates: where a press lands on the knob. */
const juce::Point<float> knobCentre { 46.0f, 35.0f };

using harvelin::testsupport::HostRecorder;

// A plain sum from 0 for black to 3 for white, with alpha ignored. It serves for comparing pixels,
// not as a perceptual measure.
float brightness (juce::Colour c) { return c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue(); }

//==============================================================================
TEST (SarvoEditorLayout, EveryControlSitsWhereTheLayoutPutsIt)
{
    EditorRig rig;
    auto& editor = *rig.editor;
    EXPECT_EQ (editor.getWidth(), 700);
    EXPECT_EQ (editor.getHeight(), 300);
    EXPECT_FALSE (editor.isResizable());

    struct Row
    {
        int index, x, y, w, h;
        int liftedY; // y on a display with a scale above 1
    };
    // Only two rows move on the finer display: the mix knob from y 192 to 191 and the jitter knob
    // from 191 to 190. The other rows repeat their y as liftedY.
    const Row rows[] = {
        { inputGainIndex, 479, 93, 93, 93, 93 },      { outputGainIndex, 584, 93, 93, 93, 93 },
        { mixIndex, 479, 192, 93, 93, 191 },          { powerIndex, 608, 207, 44, 44, 207 },
        { bitDepthIndex, 243, 188, 93, 93, 188 },     { saturationIndex, 348, 191, 93, 93, 191 },
        { sampleRateIndex, 127, 188, 93, 93, 188 },   { jitterIndex, 22, 191, 93, 93, 190 },
        { preFilterIndex, 51, 56, 140, 54, 56 },      { postFilterIndex, 51, 126, 140, 54, 126 },
        { resamplerLinkIndex, 101, 216, 25, 15, 216 }, { bitcrusherLinkIndex, 336, 216, 25, 15, 216 },
        { rateFromDepthLinkIndex, 218, 216, 25, 15, 216 },
    };

    for (const float scale : { 1.0f, 2.0f })
    {
        // The same editor is laid out twice, so the second pass also shows that a change of scale
        // moves controls that already have bounds.
        editor.setLayoutDisplayScale (scale);
        for (const auto& row : rows)
        {
            auto* control = editor.getControlFor (row.index);
            ASSERT_NE (control, nullptr) << row.index;
            EXPECT_EQ (control->getBounds(), juce::Rectangle<int> (row.x, scale > 1.0f ? row.liftedY : row.y, row.w, row.h))
                << "parameter " << row.index << " at scale " << scale;
            EXPECT_TRUE (control->isVisible()) << row.index;
        }
        EXPECT_EQ (editor.getWave().getBounds(), juce::Rectangle<int> (242, 55, 198, 120));
        EXPECT_EQ (editor.getMeters().getBounds(), juce::Rectangle<int> (504, 11, 184, 22));
        EXPECT_EQ (editor.getPresetController().view.bar.getBounds(), juce::Rectangle<int> (220, 10, 250, 30));
    }

    // The kinds of knob: orange for the gains and mix, big for depth and rate, yellow and small
    // for saturation and jitter.
    for (const int index : { 0, 1, 2, 4, 6 })
        EXPECT_FALSE (rig.knob (index).isSmallKnob()) << index;
    for (const int index : { 5, 7 })
        EXPECT_TRUE (rig.knob (index).isSmallKnob()) << index;
    for (const int index : { 0, 1, 2, 4, 5, 6, 7 })
    {
        EXPECT_TRUE (rig.knob (index).hasBackgroundImage()) << index;
        EXPECT_FALSE (rig.knob (index).isOpaque()) << index; // the panel shows round the knob
    }

    // The read-out lies above every control; the preset bar above the controls.
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.getReadout()), editor.getNumChildComponents() - 2);
    // Later children paint over earlier ones. The meters take the last place and the read-out the
    // one before, which still puts it above the knobs it may overlap.
    EXPECT_EQ (editor.getIndexOfChildComponent (&editor.getMeters()), editor.getNumChildComponents() - 1);
    EXPECT_FALSE (editor.getReadout().isOpaque());
    bool clicks = true, childClicks = true;
    // Both flags start as true, so the check below passes only if the call really writes false; a
    // read-out that took clicks would block the knob under it.
    editor.getReadout().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
}

TEST (SarvoEditorLayout, PaintsTheBackgroundPanelsAndHeadings)
{
    // With one-colour images the paint can be read pixel by pixel.
    static juce::MemoryBlock pngs[4];
    const juce::Colour colours[4] = { juce::Colours::darkblue, juce::Colours::red, juce::Colours::green, juce::Colours::yellow };
    for (int i = 0; i < 4; ++i)
    {
        // Passing false makes the stream overwrite the static block instead of appending, so a
        // repeated run does not grow it. The stream ends with each pass, which leaves the block at
        // its written length before the lookup reads the size.
        juce::MemoryOutputStream stream (pngs[i], false);
        juce::PNGImageFormat().writeImageToStream (ts::solidImage (colours[i]), stream);
    }
    static const char* names[4] = { "big_bg_png", "sarvo_png", "master_png", "power_png" };
    // The lambda captures nothing and so can use only static data, which is why the images and
    // names are static. It gives the same colour for a name and its double-size form, for example
    // big_bg_png and big_bg2x_png, so the probes do not depend on which one the editor picks.
    // Other names get null and size 0.
    const kit::ResourceLookup lookup = [] (const char* name, int& size) -> const char* {
        size = 0;
        for (int i = 0; i < 4; ++i)
            if (juce::String (name) == names[i] || juce::String (name) == juce::String (names[i]).replace ("_png", "2x_png"))
            {
                size = static_cast<int> (pngs[i].getSize());
                return static_cast<const char*> (pngs[i].getData());
            }
        return nullptr;
    };
    // The image cache outlives a single test, so pictures left by earlier editors are dropped here
    // and the one-colour ones at the end.
    juce::ImageCache::releaseUnusedImages();

    EditorRig rig (2, lookup);
    juce::Image image (juce::Image::ARGB, 700, 300, true);
    {
        juce::Graphics g (image);
        rig.editor->paint (g);
    }
    // The panels are white at 3 percent over the background: dark blue (0, 0, 139) becomes about
    // (8, 8, 142). That is a small difference, so the tolerance of 2 used below must stay well
    // under it.
    const auto panel = juce::Colours::darkblue.interpolatedWith (juce::Colours::white, 0.03f);
    struct Probe
    {
        int x, y;
        juce::Colour colour;
    };
    // Each panel is probed near two opposite corners, (13, 46) with (458, 287) and (470, 46) with
    // (687, 287), while x 5 and x 464 lie outside them. The headings are probed near their ends
    // too, so a shifted or scaled picture misses at least one point.
    const Probe probes[] = {
        { 5, 150, juce::Colours::darkblue }, { 13, 46, panel },            { 458, 287, panel },
        { 464, 150, juce::Colours::darkblue }, { 470, 46, panel },         { 687, 287, panel },
        { 12, 7, juce::Colours::red },       { 201, 35, juce::Colours::red },
        { 533, 57, juce::Colours::green },   { 624, 68, juce::Colours::green },
        { 531, 62, panel },                  { 626, 62, panel },            // "master" spans 532.2 .. 625.2
        { 596, 265, juce::Colours::yellow }, { 662, 277, juce::Colours::yellow },
    };
    for (const auto& probe : probes)
        EXPECT_TRUE (ts::closeTo (image.getPixelAt (probe.x, probe.y), probe.colour, 2))
            << probe.x << ", " << probe.y << ": " << image.getPixelAt (probe.x, probe.y).toDisplayString (true);
    // Only images that nobody holds are released, so the editor has to be gone before the cache is
    // emptied.
    rig.editor.reset();
    juce::ImageCache::releaseUnusedImages();
}

//==============================================================================
TEST (SarvoEditorReadout, ShowsTheHeldKnobsValueCentredAboveIt)
{
    struct Case
    {
        int index;
        float value;
        const char* text;
        juce::Rectangle<int> bounds;
    };
    // The boxes follow from the knob's bounds: the output gain knob starts at x 584 and is 93
    // wide, so its middle is near 630, which a box 42 wide from 609 shares; its bottom edge, 79 +
    // 14, is the knob's top at 93. For the rate, 0.5 gives 250 + 95750 * 0.5^5, about 3242 Hz.
    const Case cases[] = {
        { outputGainIndex, 0.5f, "0.00 dB", { 609, 79, 42, 14 } },
        { inputGainIndex, 1.0f, "24.0 dB", { 504, 79, 42, 14 } },
        { sampleRateIndex, 1.0f, "96000 Hz", { 148, 174, 50, 14 } },
        { sampleRateIndex, 0.5f, "3242 Hz", { 148, 174, 50, 14 } },
        { bitDepthIndex, 1.0f, "24.0", { 274, 174, 30, 14 } },
        { bitDepthIndex, 0.5f, "4.635", { 274, 174, 30, 14 } },
        { bitDepthIndex, 0.0f, "3.000", { 274, 174, 30, 14 } },
        { mixIndex, 1.0f, "100%", { 510, 178, 30, 14 } },
        { jitterIndex, 0.25f, "25%", { 53, 177, 30, 14 } },
    };
    EditorRig rig;
    auto& readout = rig.editor->getReadout();
    for (const auto& c : cases)
    {
        // The value goes in through the host and reaches the knob with the tick. Without that tick
        // the press would find the knob at its former position.
        rig.hostSet (c.index, c.value);
        rig.tick();
        auto& knob = rig.knob (c.index);
        ts::pressAt (knob, knobCentre);
        EXPECT_EQ (readout.getText(), c.text) << c.index << " at " << c.value;
        EXPECT_EQ (readout.getBounds(), c.bounds) << c.index;
        EXPECT_TRUE (readout.isActive);
        ts::releaseAt (knob, knobCentre);
        EXPECT_FALSE (readout.isActive);
    }
}

TEST (SarvoEditorReadout, FollowsADragFadesInWhileHeldAndOutAfter)
{
    EditorRig rig;
    auto& readout = rig.editor->getReadout();
    auto& knob = rig.knob (sampleRateIndex);
    ts::pressAt (knob, knobCentre);
    for (int i = 0; i < 13; ++i)
        rig.tick();
    // Thirteen ticks are enough for a full fade in either direction. The test checks only the end
    // points, not the steps between.
    EXPECT_FLOAT_EQ (readout.getFadeAlpha(), 1.0f);

    // While the rate is dragged the read-out shows the plain rate of the knob's new position.
    ts::dragTo (knob, { knobCentre.x, knobCentre.y + 20.0f });
    const double v = knob.getValue();
    EXPECT_LT (v, 0.8);
    EXPECT_TRUE (readout.getText().endsWith (" Hz"));
    // The text carries whole hertz in the cases above while the formula does not round, hence the
    // tolerance of 1 Hz.
    EXPECT_NEAR (readout.getText().getDoubleValue(), 250.0 + 95750.0 * std::pow (v, 5.0), 1.0);

    ts::releaseAt (knob, { knobCentre.x, knobCentre.y + 20.0f });
    for (int i = 0; i < 13; ++i)
        rig.tick();
    EXPECT_FLOAT_EQ (readout.getFadeAlpha(), 0.0f);
}

//==============================================================================
TEST (SarvoEditorMouse, KnobsDragWheelClampAndReset)
{
    EditorRig rig;
    auto& knob = rig.knob (inputGainIndex);
    // Runs one complete drag from a known start and returns the parameter, not the knob's
    // position, so the write to the processor is covered as well. The tick makes the knob take
    // over the start value before the press. mouseDrag is called directly because the modifier
    // keys have to be passed along.
    const auto drag = [&] (float from, float dy, juce::ModifierKeys mods) {
        rig.hostSet (inputGainIndex, from);
        rig.tick();
        ts::pressAt (knob, knobCentre);
        knob.mouseDrag (ts::mouseEventAt (knob, { knobCentre.x, knobCentre.y + dy }, mods));
        ts::releaseAt (knob, { knobCentre.x, knobCentre.y + dy });
        return rig.value (inputGainIndex);
    };

    // A 93-pixel knob: 10 pixels up move 10 * 0.45 / 93, a tenth of that with Alt.
    EXPECT_NEAR (drag (0.5f, -10.0f, {}), 0.5 + 4.5 / 93.0, 1.0e-6);
    EXPECT_NEAR (drag (0.5f, -10.0f, ts::alt), 0.5 + 0.45 / 93.0, 1.0e-6);
    EXPECT_NEAR (drag (0.5f, 10.0f, {}), 0.5 - 4.5 / 93.0, 1.0e-6);
    // 100 pixels are worth about 0.48, so 0.99 would end near 1.47 and 0.01 near -0.47. The
    // results must be exactly 1 and 0, not merely close.
    EXPECT_EQ (drag (0.99f, -100.0f, {}), 1.0f);
    EXPECT_EQ (drag (0.01f, 100.0f, {}), 0.0f);

    rig.hostSet (inputGainIndex, 0.5f);
    rig.tick();
    // A wheel movement of 0.1 is worth 0.02, a fifth of the wheel's delta.
    ts::wheel (knob, 0.1f);
    EXPECT_NEAR (rig.value (inputGainIndex), 0.52, 1.0e-6);

    // A double-click resets a knob to its row's default.
    const std::pair<int, float> defaults[] = { { outputGainIndex, 0.5f }, { mixIndex, 1.0f }, { bitDepthIndex, 1.0f },
                                               { saturationIndex, 0.0f }, { sampleRateIndex, 1.0f }, { jitterIndex, 0.0f } };
    for (const auto& [index, expected] : defaults)
    {
        // 0.3 differs from every default in the table, so a double-click that did nothing would be
        // noticed.
        rig.hostSet (index, 0.3f);
        rig.tick();
        ts::doubleClickAt (rig.knob (index), knobCentre);
        EXPECT_EQ (rig.value (index), expected) << index;
    }
}

TEST (SarvoEditorMouse, SwitchesToggleOnReleaseInsideAndFiltersReportHalfSteps)
{
    EditorRig rig;
    for (const int index : { powerIndex, resamplerLinkIndex, bitcrusherLinkIndex, rateFromDepthLinkIndex })
    {
        auto& control = rig.control (index);
        const float before = rig.value (index);
        // Pressing alone must not switch: the release lands 3 pixels left of the control, and the
        // value has to stay as it was.
        ts::pressAt (control, { 5.0f, 5.0f });
        ts::releaseAt (control, { -3.0f, 5.0f });
        EXPECT_EQ (rig.value (index), before) << index << ": released outside";
        // Expected values are worked out from the starting one, because a switch may start on or
        // off. The second click brings the switch back.
        click (control, { 5.0f, 5.0f });
        EXPECT_EQ (rig.value (index), before > 0.5f ? 0.0f : 1.0f) << index;
        click (control, { 5.0f, 5.0f });
        EXPECT_EQ (rig.value (index), before > 0.5f ? 1.0f : 0.0f) << index;
    }

    for (const int index : { preFilterIndex, postFilterIndex })
    {
        auto& selector = rig.control (index);
        // The presses go right, left, middle on a selector 140 pixels wide. From the second one
        // on, each asks for a position other than the current one, so a click without effect
        // cannot pass.
        const std::pair<float, float> buttons[] = { { 125.0f, 1.0f }, { 15.0f, 0.0f }, { 70.0f, 0.5f } };
        for (const auto& [x, expected] : buttons)
        {
            click (selector, { x, 15.0f });
            EXPECT_EQ (rig.value (index), expected) << index << " at x " << x;
            rig.tick();
            EXPECT_EQ (selector.getValue(), expected);
        }
    }
}

TEST (SarvoEditorMouse, TheHostSeesEveryChangeInsideOneGesture)
{
    struct Case
    {
        const char* what;
        std::function<void (EditorRig&)> act;
        // The expected record of events, with b for a gesture's begin, v for a value and e for its
        // end, each followed by the parameter index. "b2 v2 e2" is one change of the mix inside
        // one gesture.
        const char* shape;
        bool rateLinked = false; // the rate link on (and the knob dimmed) before the recording
    };
    const Case cases[] = {
        { "drag", [] (EditorRig& rig) {
              auto& knob = rig.knob (inputGainIndex);
              ts::pressAt (knob, knobCentre);
              ts::dragTo (knob, { knobCentre.x, knobCentre.y - 5.0f });
              ts::dragTo (knob, { knobCentre.x, knobCentre.y - 9.0f });
              ts::releaseAt (knob, { knobCentre.x, knobCentre.y - 9.0f });
          }, "b0 v0 v0 e0" },
        { "wheel", [] (EditorRig& rig) { ts::wheel (rig.knob (mixIndex), -0.1f); }, "b2 v2 e2" },
        { "double-click after the second release", [] (EditorRig& rig) {
              // Each plain click opens and closes a gesture without a value; only the double-click
              // writes. That gives two empty pairs and then b1 v1 e1.
              auto& knob = rig.knob (outputGainIndex);
              click (knob, knobCentre);
              click (knob, knobCentre);
              ts::doubleClickAt (knob, knobCentre);
          }, "b1 e1 b1 e1 b1 v1 e1" },
        { "double-click on a linked knob", [] (EditorRig& rig) {
              // A tied knob ignores presses, so the two clicks leave no trace, unlike in the case
              // above. The double-click still resets the parameter behind it, and the wheel in the
              // next case still moves it.
              auto& knob = rig.knob (sampleRateIndex);
              click (knob, knobCentre);
              click (knob, knobCentre);
              ts::doubleClickAt (knob, knobCentre);
          }, "b6 v6 e6", true },
        { "wheel on a linked knob", [] (EditorRig& rig) { ts::wheel (rig.knob (sampleRateIndex), -0.1f); }, "b6 v6 e6", true },
        { "power click", [] (EditorRig& rig) { click (rig.control (powerIndex), { 20.0f, 20.0f }); }, "b3 v3 e3" },
        { "filter click", [] (EditorRig& rig) { click (rig.control (postFilterIndex), { 125.0f, 10.0f }); }, "b9 v9 e9" },
        { "link click", [] (EditorRig& rig) { click (rig.control (resamplerLinkIndex), { 12.0f, 7.0f }); }, "b10 v10 e10" },
        { "two presses on one parameter", [] (EditorRig& rig) {
              // Begins are counted per parameter: the host hears the first begin and the end that
              // matches it, not the nested pair. The third end has no begin; it must neither reach
              // the host nor push the count below 0, which the loop over getOpenGestures checks.
              rig.editor->beginGesture (nullptr, jitterIndex);
              rig.editor->beginGesture (nullptr, jitterIndex);
              rig.editor->valueChanged (nullptr, jitterIndex, 0.4f);
              rig.editor->endGesture (nullptr, jitterIndex);
              rig.editor->endGesture (nullptr, jitterIndex);
              rig.editor->endGesture (nullptr, jitterIndex);
          }, "b7 v7 e7" },
        { "closed during a drag", [] (EditorRig& rig) {
              auto& knob = rig.knob (bitDepthIndex);
              ts::pressAt (knob, knobCentre);
              ts::dragTo (knob, { knobCentre.x, knobCentre.y + 5.0f });
              // The knob is still held here, so the editor has to end the gesture while closing.
              // Otherwise the host would be left with b4 v4 and no e4.
              rig.editor.reset();
          }, "b4 v4 e4" },
    };
    for (const auto& c : cases)
    {
        EditorRig rig;
        if (c.rateLinked)
        {
            // Setting the parameter alone does not dim the knob; the listener callback makes the
            // editor look at the links again. Both happen before the recorder exists, so the
            // switch's own change does not appear in the shape.
            rig.hostSet (rateFromDepthLinkIndex, 1.0f);
            rig.editor->changeListenerCallback (nullptr);
            ASSERT_TRUE (rig.knob (sampleRateIndex).isLinked());
        }
        HostRecorder host (*rig.processor);
        c.act (rig);
        EXPECT_EQ (host.shape(), c.shape) << c.what;
        EXPECT_TRUE (host.everyChangeInsideAGesture()) << c.what;
        // The case that closes the editor leaves a null pointer here, so the count of open
        // gestures can be read only in the others.
        if (rig.editor != nullptr)
        {
            for (int i = 0; i < numParameters; ++i)
                EXPECT_EQ (rig.editor->getOpenGestures (i), 0) << c.what << " " << i;
        }
    }
}

TEST (SarvoEditorMouse, IndicesOutsideTheTableChangeNothing)
{
    EditorRig rig;
    HostRecorder host (*rig.processor);
    // The table has 13 parameters, so 13 is the first index past its end and -1 the last one
    // before its start. Reads give 0 or an empty text and writes send the host nothing.
    for (const int index : { -1, 13, 1000 })
    {
        rig.editor->valueChanged (nullptr, index, 0.5f);
        rig.editor->beginGesture (nullptr, index);
        rig.editor->endGesture (nullptr, index);
        EXPECT_EQ (rig.editor->getValue (index), 0.0f);
        EXPECT_EQ (rig.editor->getDefaultValue (index), 0.0f);
        EXPECT_EQ (rig.editor->getParameterName (index), "");
        EXPECT_EQ (Editor::valueText (index, 0.5f), "");
    }
    EXPECT_TRUE (host.events.empty());
    EXPECT_EQ (rig.editor->getParameterName (sampleRateIndex), "Sample Rate");
    EXPECT_EQ (rig.editor->getParameterLabel (bitcrusherLinkIndex), "Bitcrusher Lnk");
}

//==============================================================================
TEST (SarvoEditorLinks, ATiedKnobDimsIgnoresDragsAndFollowsItsSource)
{
    struct Case
    {
        int link, knob, source;
        std::function<double (double source)> shown; // the knob's position for the source's value
    };
    const Case cases[] = {
        // The rate follows the bit depth: factor = (P4^2)^3, shown as its fifth root.
        { rateFromDepthLinkIndex, sampleRateIndex, bitDepthIndex, [] (double p4) { return std::pow (std::pow (p4 * p4, 3.0), 0.2); } },
        // The jitter follows the rate: (1 - P6^5)^16.
        { resamplerLinkIndex, jitterIndex, sampleRateIndex, [] (double p6) { return std::pow (1.0 - std::pow (p6, 5.0), 16.0); } },
        // The saturation follows the bit depth: (1 - P4^2)^2.
        { bitcrusherLinkIndex, saturationIndex, bitDepthIndex, [] (double p4) { return std::pow (1.0 - p4 * p4, 2.0); } },
    };

    for (const auto& c : cases)
    {
        EditorRig rig;
        auto& knob = rig.knob (c.knob);
        auto& linkSwitch = rig.control (c.link);
        // With the source at 0.6 the tied knobs show about 0.542 for the rate, 0.274 for the
        // jitter and 0.4096 for the saturation. The knob's own value of 0.9 is far from these, so
        // a knob that kept it would fail.
        rig.hostSet (c.source, 0.6f);
        rig.hostSet (c.knob, 0.9f);
        rig.tick();
        const auto unlinked = ts::paintOnly (knob, juce::Colours::black);

        click (linkSwitch, { 12.0f, 7.0f });
        EXPECT_TRUE (knob.isLinked()) << c.link;
        // At once, not only from the next tick.
        EXPECT_NEAR (knob.getValue(), c.shown (0.6), 1.0e-5) << c.link;

        // Dimmed: the cap below its centre, where the pointer never is, is darker.
        rig.hostSet (c.knob, 0.6f); // the own value no longer shows
        rig.tick();
        const auto linked = ts::paintOnly (knob, juce::Colours::black);
        // Takes a point 6 pixels below the middle of the cap, which lies at y 30 on a small knob
        // and 36 on a big one. The picture from before the click is compared at the same point, so
        // only the dimming should matter.
        const int capY = knob.isSmallKnob() ? 30 + 6 : 36 + 6;
        EXPECT_LT (brightness (linked.getPixelAt (46, capY)), 0.75f * brightness (unlinked.getPixelAt (46, capY))) << c.link;

        // A drag does nothing: no change, no gesture.
        HostRecorder host (*rig.processor);
        // The recorder starts after the link was switched, so the list of events must stay empty
        // through the whole drag.
        const float before = knob.getValue();
        ts::pressAt (knob, knobCentre);
        ts::dragTo (knob, { knobCentre.x, knobCentre.y - 30.0f });
        ts::releaseAt (knob, { knobCentre.x, knobCentre.y - 30.0f });
        EXPECT_TRUE (host.events.empty()) << c.link << ": " << host.shape();
        EXPECT_EQ (knob.getValue(), before);

        // 1.0 is the end of the curves: a full source puts the rate at 1 but the jitter and the
        // saturation at 0.
        for (const float source : { 0.2f, 0.75f, 1.0f })
        {
            rig.hostSet (c.source, source);
            rig.tick();
            EXPECT_NEAR (knob.getValue(), c.shown (source), 1.0e-5) << c.link << " source " << source;
        }

        click (linkSwitch, { 12.0f, 7.0f });
        EXPECT_FALSE (knob.isLinked()) << c.link;
        rig.tick();
        // The comparison is exact because the link only changes what the knob shows. The parameter
        // kept 0.6 all along, and the first tick after the link is off brings it back.
        EXPECT_EQ (knob.getValue(), 0.6f) << c.link << ": its own value again";
    }
}

TEST (SarvoEditorLinks, AStateLoadUpdatesTheDimmingOnceTheChangeMessageArrives)
{
    const std::pair<int, int> pairs[] = { { rateFromDepthLinkIndex, sampleRateIndex },
                                          { resamplerLinkIndex, jitterIndex },
                                          { bitcrusherLinkIndex, saturationIndex } };
    for (const auto& [link, knobIndex] : pairs)
    {
        EditorRig rig;
        auto& knob = rig.knob (knobIndex);
        auto values = transparentValues();
        values[(size_t) link] = 1.0f;
        // Loading the state changes the parameter at once, but the knob's look waits for the
        // change message. The two checks around deliverChangeMessages pin down that order.
        rig.restore (values);
        EXPECT_FALSE (knob.isLinked()) << link << ": not before the message";
        rig.deliverChangeMessages();
        EXPECT_TRUE (knob.isLinked()) << link;

        // A preset load takes the same road.
        values[(size_t) link] = 0.0f;
        const auto blob = stateBlob (values);
        rig.editor->setPresetState (blob.getData(), static_cast<int> (blob.getSize()));
        EXPECT_TRUE (knob.isLinked()) << link;
        rig.deliverChangeMessages();
        EXPECT_FALSE (knob.isLinked()) << link;
    }
}

//==============================================================================
TEST (SarvoEditorTimer, AHostChangeOfEveryParameterShowsAfterOneTick)
{
    // The transparent state gives a known base with the links off, so each control shows its own
    // parameter. The values below are chosen to differ from it, as the check before the tick
    // requires.
    EditorRig rig;
    rig.restore (transparentValues());
    rig.deliverChangeMessages();
    rig.tick();
    const std::pair<int, float> changes[] = { { 0, 0.8f }, { 1, 0.2f }, { 2, 0.3f },  { 3, 0.0f },  { 4, 0.4f },
                                              { 5, 0.7f }, { 6, 0.25f }, { 7, 0.6f }, { 8, 0.5f }, { 9, 1.0f },
                                              { 10, 1.0f }, { 11, 1.0f }, { 12, 1.0f } };
    for (const auto& [index, v] : changes)
    {
        const float before = rig.value (index);
        auto& control = rig.control (index);
        rig.hostSet (index, v);
        EXPECT_NE (control.getValue(), v) << index << ": not before the tick";
        rig.tick();
        EXPECT_EQ (control.getValue(), v) << index;
        // The old value is put back before the next row, so each parameter is tested alone and no
        // link stays on to tie a knob.
        rig.hostSet (index, before);
        rig.tick();
    }
    // A cast to a reference throws when the type does not fit, so a wrong kind of control fails
    // here. Value 0.5 is the middle of three positions, counted from 0.
    auto& lowPass = dynamic_cast<ThreeSwitch&> (rig.control (postFilterIndex));
    rig.hostSet (postFilterIndex, 0.5f);
    rig.tick();
    EXPECT_EQ (lowPass.getPosition(), 1);
}

//==============================================================================
struct MeterRig : EditorRig
{
    // Passes the channel count on, then loads settings that leave the signal nearly untouched, so
    // the level of the test tone is also the level the meters should show.
    explicit MeterRig (int numChannels = 2) : EditorRig (numChannels)
    {
        // The crusher set transparent: Bit Depth 1, Sample Rate 1, Jitter 0, no filters.
        restore (transparentValues());
        deliverChangeMessages();
    }
    /** 16 ms of a 1 kHz tone at the given peak level (dBFS), then one tick. */
    void toneTick (float dbfs)
    {
        // 768 samples are three blocks of 256 before a single tick, so the meter must keep the
        // largest peak of several blocks. At 48 kHz a 1 kHz tone has 48 samples per cycle, which
        // makes 16 whole cycles.
        ts::processSignal (*processor, ts::sineSignal (juce::Decibels::decibelsToGain (dbfs), 1000.0, 48000.0), 768, 256);
        tick();
    }
    void silenceTick()
    {
        // An empty signal still runs three blocks, so the meter gets new data and can fall. That
        // differs from a tick alone, where no block has run.
        ts::processSignal (*processor, {}, 768, 256);
        tick();
    }
    Meters& meters() { return editor->getMeters(); }
};

TEST (SarvoEditorMeters, AToneLightsTheSegmentsItReachesInBothRows)
{
    MeterRig rig;
    rig.toneTick (-4.0f);
    EXPECT_NEAR (rig.meters().getLeftLevel(), -4.0f, 0.05f);
    EXPECT_NEAR (rig.meters().getRightLevel(), -4.0f, 0.05f);

    const auto image = ts::paintOnly (rig.meters(), juce::Colours::black);
    const juce::Colour a (212, 170, 64), b (205, 121, 48);
    // Ten segments share the width from x 10 to 184, so each takes 17.4 pixels. The probe sits 6
    // pixels into its segment: segment 0 is read at x 16 and segment 5 at x 103.
    const float f = (184.0f - 10.0f) / 10.0f;
    for (int segment = 0; segment < 10; ++segment)
    {
        const int x = static_cast<int> (10.0f + segment * f + 6.0f);
        for (const int y : { 5, 16 }) // the left row, the right row
        {
            const auto pixel = image.getPixelAt (x, y);
            if (segment <= 4)
                EXPECT_TRUE (ts::closeTo (pixel, a)) << segment << " " << y;
            else if (segment == 5)
                EXPECT_TRUE (ts::closeTo (pixel, b)) << segment << " " << y;
            else
                EXPECT_TRUE (ts::closeTo (pixel, juce::Colours::black)) << segment << " " << y;
        }
    }
}

TEST (SarvoEditorMeters, FallThreeDecibelsATickInSilenceAndHoldWithoutBlocks)
{
    MeterRig rig;
    rig.toneTick (-4.0f);
    // The starting point is the level the meter shows, not the nominal -4, so the narrow tolerance
    // below applies to the fall alone. After two silent ticks a level of -4 stands at -10.
    const float peak = rig.meters().getLeftLevel();
    for (int tick = 1; tick <= 4; ++tick)
    {
        rig.silenceTick();
        EXPECT_NEAR (rig.meters().getLeftLevel(), peak - 3.0f * tick, 1.0e-4f) << tick;
        EXPECT_NEAR (rig.meters().getRightLevel(), peak - 3.0f * tick, 1.0e-4f) << tick;
    }

    rig.toneTick (-4.0f);
    for (int tick = 0; tick < 5; ++tick)
    {
        // Here only the timer runs, and the level must stay at the tone's peak, while the silent
        // blocks above made it drop by 3 dB each tick.
        rig.tick(); // the host processes nothing
        EXPECT_NEAR (rig.meters().getLeftLevel(), peak, 0.05f) << tick;
    }
}

TEST (SarvoEditorMeters, AMonoOutputShowsTheLeftLevelInBothRows)
{
    MeterRig rig (1);
    // Stops the test if the layout did not become mono; with two outputs the equality below could
    // hold without showing anything about mono.
    ASSERT_EQ (rig.processor->getTotalNumOutputChannels(), 1);
    rig.toneTick (-4.0f);
    EXPECT_NEAR (rig.meters().getLeftLevel(), -4.0f, 0.05f);
    EXPECT_EQ (rig.meters().getRightLevel(), rig.meters().getLeftLevel());
    EXPECT_EQ (Meters::litSegments (rig.meters().getRightLevel()), 6);
}

//==============================================================================
TEST (SarvoEditorWave, FollowsTheLinkedValuesAndRepaintsOnlyWhenTheyChange)
{
    EditorRig rig;
    auto& wave = rig.editor->getWave();
    rig.hostSet (bitDepthIndex, 0.5f);
    rig.hostSet (bitcrusherLinkIndex, 1.0f);
    rig.tick();
    EXPECT_FLOAT_EQ (wave.getDepth(), 0.25f);
    EXPECT_FLOAT_EQ (wave.getSaturation(), 0.5625f); // (1 - 0.25)^2

    // Remembers how often the picture changed so far. Five ticks with the same values must leave
    // the count alone, and one new depth must add exactly 1 even though two ticks follow it.
    const int changes = wave.getPictureChanges();
    for (int i = 0; i < 5; ++i)
        rig.tick();
    EXPECT_EQ (wave.getPictureChanges(), changes);
    rig.hostSet (bitDepthIndex, 0.7f);
    rig.tick();
    rig.tick();
    EXPECT_EQ (wave.getPictureChanges(), changes + 1);
    EXPECT_FLOAT_EQ (wave.getDepth(), 0.49f);
}

TEST (SarvoEditorWave, ShowsTheCrackedGlassFromTheThirdClick)
{
    EditorRig rig;
    auto& wave = rig.editor->getWave();
    // Adds up the screen area of a complete paint of the editor, children included, so whatever is
    // drawn over the wave counts too. The sum depends on the artwork, so it is only compared with
    // an earlier one.
    const auto screenBrightness = [&] {
        const auto image = ts::paintWithChildren (*rig.editor).getClippedImage (wave.getBounds());
        float sum = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += brightness (image.getPixelAt (x, y));
        return sum;
    };
    const float clear = screenBrightness();
    // The first click must leave the picture as it was, within 1.0 of the sum. Two more follow
    // before the next look, which expects the cracks to add more than 100.
    click (wave, { 20.0f, 20.0f });
    EXPECT_NEAR (screenBrightness(), clear, 1.0f);
    click (wave, { 20.0f, 20.0f });
    click (wave, { 20.0f, 20.0f });
    EXPECT_GT (screenBrightness(), clear + 100.0f);
}

//==============================================================================
struct BrowserRig : EditorRig
{
    harvelin::presets::PresetManagerView& view() { return editor->getPresetController().view; }
    harvelin::presets::PMRevealButton& bar() { return view().bar; }
    /** The brightest pixel of the bar painted over black: the colour of the name's full strokes. */
    juce::Colour brightestBarPixel()
    {
        const auto image = ts::paintOnly (bar(), juce::Colours::black);
        juce::Colour brightest = juce::Colours::black;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (brightness (image.getPixelAt (x, y)) > brightness (brightest))
                    brightest = image.getPixelAt (x, y);
        return brightest;
    }
};

TEST (SarvoEditorPresets, TheBarShowsTheCurrentPresetValidOrUnsaved)
{
    BrowserRig rig;
    const juce::Colour valid (0xffe5d4c0u);
    // An unsaved preset's name is drawn at 125 / 255 opacity, about half: (229, 212, 192) over
    // black becomes roughly (112, 104, 94), well outside the tolerance of 6 around the valid
    // colour.
    const auto invalid = juce::Colours::black.interpolatedWith (valid, 0x7d / 255.0f);
    EXPECT_EQ (rig.bar().getPreset().name, "Default");
    EXPECT_TRUE (rig.bar().getPreset().valid);
    EXPECT_TRUE (ts::closeTo (rig.brightestBarPixel(), valid, 6)) << rig.brightestBarPixel().toDisplayString (true);

    // A host state naming no known preset leaves the current preset unsaved.
    const auto blob = stateBlob (transparentValues(), { 0u, 0u, 0u, 0x1234u, 0x5678u });
    rig.processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    rig.deliverChangeMessages();
    EXPECT_FALSE (rig.bar().getPreset().valid);
    EXPECT_TRUE (ts::closeTo (rig.brightestBarPixel(), invalid, 6)) << rig.brightestBarPixel().toDisplayString (true);
}

TEST (SarvoEditorPresets, AClickOpensTheBrowserOverTheEditorAndARowAppliesAPreset)
{
    BrowserRig rig;
    auto& editor = *rig.editor;
    clickCentre (rig.bar());
    ASSERT_TRUE (rig.view().isOpen());
    // The browser is centred on the editor: 165 + 370 / 2 is 350 and -5 + 310 / 2 is 150. It is 10
    // pixels taller than the editor, so 5 pixels hang over at the top and at the bottom.
    EXPECT_EQ (rig.view().getBounds(), juce::Rectangle<int> (165, -5, 370, 310));
    auto& plate = rig.view().backgroundPlate;
    EXPECT_EQ (plate.getParentComponent(), &editor);
    EXPECT_EQ (plate.getBounds(), editor.getLocalBounds());
    // The order from bottom to top is meters, plate, browser. The plate therefore covers the
    // controls and catches clicks beside the browser, while the browser itself stays reachable.
    EXPECT_GT (editor.getIndexOfChildComponent (&plate), editor.getIndexOfChildComponent (&editor.getMeters()));
    EXPECT_GT (editor.getIndexOfChildComponent (&rig.view()), editor.getIndexOfChildComponent (&plate));

    // "Extreme", "Pain": every link on.
    const auto& pain = factoryPresets[26];
    ASSERT_STREQ (pain.fileStem, "03_Pain");
    // The rows are picked by position, category 3 and preset 2. Reordering the factory presets
    // breaks this choice as well as the index 26 above, whose file name is checked first for that
    // reason.
    clickCentre (*rig.view().categoryList.getItem (3));
    auto* row = rig.view().presetList.getItem (2);
    ASSERT_NE (row, nullptr);
    clickCentre (*row);
    EXPECT_EQ (rig.bar().getPreset().name, "Pain");
    // Both calls are needed: the message updates the dimming of the linked knobs, and the tick
    // brings the values to the controls.
    rig.deliverChangeMessages();
    rig.tick();

    const auto& s = pain.state; // preset form: Bit Depth squared, Sample Rate to the fifth
    const double depth = s[4];
    // With the rate tied to the depth, the stored rate does not count and the cube of the stored
    // depth takes its place. A stored depth of 0.25 gives a rate of 0.015625, and the knobs show
    // 0.5 for the depth, 0.5625 for the saturation, about 0.435 for the rate and about 0.777 for
    // the jitter.
    const double rate = depth * depth * depth;
    std::array<double, numParameters> shown {};
    for (int i = 0; i < numParameters; ++i)
        shown[(size_t) i] = s[(size_t) i];
    shown[bitDepthIndex] = std::sqrt (depth);
    shown[saturationIndex] = (1.0 - depth) * (1.0 - depth);
    shown[sampleRateIndex] = std::pow (rate, 0.2);
    // The links form a chain: the jitter is worked out from the linked rate, not from the rate
    // stored in the preset.
    shown[jitterIndex] = std::pow (1.0 - rate, 16.0);
    for (int i = 0; i < numParameters; ++i)
        EXPECT_NEAR (rig.control (i).getValue(), shown[(size_t) i], 2.0e-5) << i;
    for (const int knob : { sampleRateIndex, jitterIndex, saturationIndex })
        EXPECT_TRUE (rig.knob (knob).isLinked()) << knob;

    // A click on the plate closes the browser again.
    ts::pressAt (plate, { 10.0f, 10.0f });
    EXPECT_FALSE (rig.view().isOpen());
    // The press alone closes the browser, without a release, and the plate must leave the editor
    // too, or it would go on covering the controls.
    EXPECT_EQ (plate.getParentComponent(), nullptr);
}

TEST (SarvoEditorPresets, SaveAsWritesThePresetModeState)
{
    BrowserRig rig;
    rig.hostSet (bitDepthIndex, 0.4f);
    rig.hostSet (sampleRateIndex, 0.5f);
    rig.hostSet (mixIndex, 0.25f);
    clickCentre (rig.bar());
    clickCentre (rig.view().panel.saveAsButton);
    auto& saveAs = rig.view().saveAs;
    saveAs.textInput.setText ("Crushed", false);
    // The text is set without a change notification, so the name check is called by hand. It is
    // what enables the save button, and the test stops if the button stays off.
    saveAs.validateName();
    ASSERT_TRUE (saveAs.saveButton.enabled);
    clickCentre (saveAs.saveButton);

    const auto file = rig.processor->getPresetLibrary().getUserFolder().getChildFile ("Crushed.sarvopreset");
    juce::MemoryBlock written;
    ASSERT_TRUE (file.loadFileAsData (written));
    // The file is 16 bytes of header and then 13 parameters of 4 bytes each, 52 in total. The
    // offsets used below, 16 + 4 * index, depend on this layout.
    ASSERT_EQ (written.getSize(), 16u + 52u);
    juce::MemoryBlock expected;
    // The true asks for the preset form of the state, the one that belongs in a file. The bytes
    // after the header must match it exactly.
    rig.processor->writeState (expected, true);
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (written.getData()) + 16, 52), expected);
    // Bit Depth squared, Sample Rate to the fifth, the rest as they are.
    EXPECT_FLOAT_EQ (floatAt (written, 16 + 4 * bitDepthIndex), 0.16f);
    EXPECT_FLOAT_EQ (floatAt (written, 16 + 4 * sampleRateIndex), 0.03125f);
    EXPECT_FLOAT_EQ (floatAt (written, 16 + 4 * mixIndex), 0.25f);
    EXPECT_EQ (rig.bar().getPreset().name, "Crushed");
}

//==============================================================================
TEST (SarvoEditorFonts, TwoEditorsShareOneRecordAndTheLastFreesIt)
{
    // The record is shared between editors, so one left open by an earlier test would spoil the
    // counts. The test stops here in that case.
    ASSERT_EQ (kit::SharedFonts::get(), nullptr);
    auto first = std::make_unique<EditorRig>();
    auto* record = kit::SharedFonts::get();
    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->font0.getTypefaceName(), "PT Mono");
    {
        // The second editor lives only in this inner scope. It has to find the same record and
        // raise the count to 2, and its end must bring the count back to 1 without freeing the
        // fonts that the first editor still uses.
        EditorRig second;
        EXPECT_EQ (kit::SharedFonts::get(), record);
        EXPECT_EQ (kit::SharedFonts::getUserCount(), 2);
    }
    EXPECT_EQ (kit::SharedFonts::get(), record);
    EXPECT_EQ (kit::SharedFonts::getUserCount(), 1);
    EXPECT_EQ (record->font0.getTypefaceName(), "PT Mono");
    first.reset();
    EXPECT_EQ (kit::SharedFonts::get(), nullptr);
    EXPECT_EQ (kit::SharedFonts::getUserCount(), 0);
}

TEST (SarvoEditorResources, AnEditorWhoseLookupFindsNothingOpensPaintsAndCloses)
{
    // Reports size 0 along with the null pointer, so the caller does not read an old length. The
    // editor must then get by without any picture or font data.
    const kit::ResourceLookup nothing = [] (const char*, int& size) -> const char* {
        size = 0;
        return nullptr;
    };
    EditorRig rig (2, nothing);
    rig.tick();
    const auto image = ts::paintWithChildren (*rig.editor);
    EXPECT_EQ (image.getWidth(), 700);
    // The controls still work.
    auto& knob = rig.knob (outputGainIndex);
    ts::pressAt (knob, knobCentre);
    ts::dragTo (knob, { knobCentre.x, knobCentre.y - 10.0f });
    ts::releaseAt (knob, { knobCentre.x, knobCentre.y - 10.0f });
    EXPECT_GT (rig.value (outputGainIndex), 0.5f);
    rig.editor.reset();
    // The lookup given to the editor is cleared once that editor is gone, so it does not carry
    // over into a later test.
    kit::setResourceLookup (nullptr);
}
} // namespace
} // namespace sarvo::test
