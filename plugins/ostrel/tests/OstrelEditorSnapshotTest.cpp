// Ostrel's editor as a buyer first sees it: painted whole at defaults, and with drawn envelopes
// while a drum loop plays, so the input level and the play position show; written to the build
// folder's screenshots/.

#include "OstrelProcessorFixture.h"
#include "ui/OstrelAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <cmath>

namespace ostrel
{
namespace
{
namespace ts = harvelin::testsupport;
using Snapshot = ts::EditorSnapshot<OstrelAudioProcessor, OstrelAudioProcessorEditor>;

TEST (OstrelEditorSnapshot, AtDefaults)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    snapshot.editor->update();
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "ostrel-default"));
}

TEST (OstrelEditorSnapshot, WithDrawnEnvelopesWhileADrumLoopPlays)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    auto& editor = *snapshot.editor;
    auto& processor = *snapshot.processor;

    // The other pages hold shapes of their own, seen behind the one being drawn.
    {
        const juce::ScopedLock lock (processor.getCallbackLock());
        for (int i = 0; i < EnvelopeTable::size; ++i)
        {
            const double x = (double) i / EnvelopeTable::size;
            processor.getTable (EnvelopeEditor::highCutPage).setPointAt (i, (float) (0.55 + 0.35 * std::cos (2.0 * juce::MathConstants<double>::pi * x)));
            processor.getTable (EnvelopeEditor::delaySendPage).setPointAt (i, (float) std::fmod (4.0 * x, 1.0) * 0.5f);
        }
    }

    // The volume envelope drawn on a 16-cell grid: a beat accent and a gate.
    editor.getGridGroup().getButton (3).mouseUp (ts::mouseEventAt (editor.getGridGroup().getButton (3), { 5, 5 }));
    editor.showPage (EnvelopeEditor::volumePage);
    auto& envelope = editor.getEnvelopeEditor();
    const float levels[16] = { 0.95f, 0.3f, 0.55f, 0.3f, 0.9f, 0.3f, 0.6f, 0.15f, 0.95f, 0.3f, 0.55f, 0.3f, 0.9f, 0.7f, 0.8f, 0.5f };
    for (int cell = 0; cell < 16; ++cell)
    {
        const juce::Point<float> p ((cell + 0.5f) * 46.0f, (1.0f - levels[cell]) * 274.0f);
        ts::pressAt (envelope, p);
        ts::releaseAt (envelope, p);
    }

    // A kick on every beat and a hat between, at 120 beats per minute, played up to 0.6 of the
    // four-beat cycle.
    test::TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    const double rate = snapshot.sampleRate;
    const ts::TestSignal drums = [rate] (int, int n)
    {
        const double beat = rate * 0.5;
        const double t = std::fmod ((double) n, beat) / rate, half = std::fmod ((double) n + beat * 0.5, beat) / rate;
        const double kick = 0.9 * std::exp (-t * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * t * (1.0 + 2.0 * std::exp (-t * 40.0)));
        const double hat = 0.25 * std::exp (-half * 60.0) * std::sin (n * 2.3);
        return (float) (kick + hat);
    };
    const int block = snapshot.block;
    const int total = (int) (rate * 2.0 * 0.6);
    for (int start = 0; start < total; start += block)
    {
        playHead.place (start, 120.0, rate, true);
        ts::processSignal (processor, drums, block, block, start);
        if ((start / block) % 3 == 0)
            editor.update();
    }
    editor.update();
    EXPECT_NEAR (envelope.getPlayPosition(), 0.6, 0.01);

    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "ostrel-playing"));
    processor.setPlayHead (nullptr);
}
} // namespace
} // namespace ostrel
