// Tobrak's editor as a buyer first sees it: painted whole at defaults, and with a low tone moving
// the spectrum while the pad is held (its read-out showing), written to the build folder's
// screenshots/. Tobrak's images load only for a display marked main, so these run with one (the
// test scripts start a virtual display).

#include "TobrakAudioProcessor.h"
#include "ui/TobrakAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>

#include <gtest/gtest.h>

namespace tobrak
{
namespace
{
namespace ts = harvelin::testsupport;
using Snapshot = ts::EditorSnapshot<TobrakAudioProcessor, TobrakAudioProcessorEditor>;

bool hasMainDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

TEST (TobrakEditorSnapshot, AtDefaults)
{
    ASSERT_TRUE (hasMainDisplay()) << "run under a display (xvfb-run): without one Tobrak shows no images";
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    ASSERT_TRUE (snapshot.editor->getOutputKnob().getImage().isValid());
    snapshot.editor->update();
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "tobrak-default"));
}

TEST (TobrakEditorSnapshot, WithTheSpectrumMoving)
{
    ASSERT_TRUE (hasMainDisplay()) << "run under a display (xvfb-run): without one Tobrak shows no images";
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    auto& editor = *snapshot.editor;
    // More drive than the default, so the shaper's harmonics stand out.
    snapshot.processor->getParameterAt (levelIndex).setValueNotifyingHost (0.55f);
    snapshot.processor->getParameterAt (rangeIndex).setValueNotifyingHost (0.35f);

    // A bass note with its octave, held while the timer runs at 16 ms.
    const double rate = snapshot.sampleRate;
    const ts::TestSignal bass = [rate] (int, int n)
    {
        const double t = n / rate;
        const double pi2 = 2.0 * juce::MathConstants<double>::pi;
        return (float) (0.45 * std::sin (pi2 * 82.4 * t) + 0.2 * std::sin (pi2 * 164.8 * t + 0.3));
    };
    const int samplesPerTick = (int) (rate * 0.016);
    for (int tick = 0; tick < 40; ++tick)
    {
        ts::processSignal (*snapshot.processor, bass, samplesPerTick, snapshot.block, tick * samplesPerTick);
        editor.update();
    }
    float highest = 0.0f;
    for (float v : editor.getDisplayValues())
        highest = std::max (highest, v);
    EXPECT_GT (highest, 0.05f);

    // The pad held, its read-out faded in.
    auto& pad = editor.getPad();
    ts::pressAt (pad, pad.getHandleCentre());
    for (int tick = 0; tick < 14; ++tick)
        editor.update();

    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "tobrak-meters"));
    ts::releaseAt (pad, pad.getHandleCentre());
}
} // namespace
} // namespace tobrak
