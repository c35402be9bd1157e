// Zentor's editor as a buyer first sees it: painted whole, at defaults and with a signal that
// moves every meter and gain-reduction bar, written to the build folder's screenshots/.

#include "ZentorAudioProcessor.h"
#include "ui/ZentorAudioProcessorEditor.h"

#include <EditorSnapshot.h>

#include <gtest/gtest.h>

namespace zentor
{
namespace
{
namespace ts = harvelin::testsupport;
using Snapshot = ts::EditorSnapshot<ZentorAudioProcessor, ZentorAudioProcessorEditor>;

TEST (ZentorEditorSnapshot, AtDefaults)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    snapshot.editor->update();
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "zentor-default"));
}

TEST (ZentorEditorSnapshot, WithMetersMoving)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    // A loud chord across the three bands drives every band's level and gain reduction.
    const double rate = snapshot.sampleRate;
    const ts::TestSignal chord = [rate] (int channel, int n)
    {
        const double t = n / rate;
        const double pi2 = 2.0 * juce::MathConstants<double>::pi;
        return (float) (0.45 * std::sin (pi2 * 90.0 * t) + 0.3 * std::sin (pi2 * 1200.0 * t + channel)
                        + 0.25 * std::sin (pi2 * 7000.0 * t));
    };
    for (int tick = 0; tick < 12; ++tick)
    {
        snapshot.feed (chord, 1200); // 25 ms at 48 kHz, one timer period
        snapshot.editor->update();
    }
    for (int band = 0; band < 3; ++band)
    {
        EXPECT_GT (snapshot.editor->getFreqSplit().getBandLevel (band), 0.05f) << band;
        EXPECT_GT (snapshot.editor->getFreqSplit().getGainReduction (band), 0.02f) << band;
    }
    EXPECT_GT (snapshot.editor->getInputMeter().getLevel(), 0.2f);
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "zentor-meters"));
}
} // namespace
} // namespace zentor
