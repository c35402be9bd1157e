// Nimbel's editor as a buyer first sees it, with its artwork from the packed asset archive:
// at defaults, and while it learns a noise profile from moving audio. Written to the build
// folder's screenshots/.

#include "NimbelEditorTestSupport.h"
#include "ui/NimbelAudioProcessorEditor.h"

namespace nimbel
{
namespace
{
using namespace test;
using Editor = NimbelAudioProcessorEditor;
using Snapshot = ts::EditorSnapshot<NimbelAudioProcessor, Editor>;

/** The processor as a host holds it, with an editor on the packed archive. */
struct ArchiveSnapshot : Snapshot
{
    ArchiveSnapshot()
    {
        editor.reset(); // the one createEditor made, on the product's data folder
        NimbelEditorSetup setup;
        setup.archiveFile = packedArchive();
        setup.clock = [this] { return processor->getLastBlockTime(); };
        editor = std::make_unique<Editor> (*processor, std::move (setup));
    }

    /** Blocks of a signal, one editor tick per 16 ms of audio. */
    void run (const ts::TestSignal& signal, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            ts::processSignal (*processor, signal, 768, 768, i * 768); // 16 ms at 48 kHz
            editor->tick();
        }
    }
};

TEST (NimbelEditorSnapshot, AtDefaults)
{
    ArchiveSnapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    snapshot.run ({}, 3);
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "nimbel-default"));
}

TEST (NimbelEditorSnapshot, LearningFromMovingAudio)
{
    ArchiveSnapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    // Hiss with a little hum under it, held on the learn button for 45 ticks.
    juce::Random random (17);
    const ts::TestSignal hiss = [&random] (int, int n)
    {
        return 0.04f * (random.nextFloat() * 2.0f - 1.0f)
               + 0.02f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 60.0 * n / 48000.0);
    };
    auto& learn = snapshot.editor->getLearnButton();
    ts::enter (learn);
    ts::pressAt (learn, { 100.0f, 100.0f });
    snapshot.run (hiss, 45);
    EXPECT_EQ (snapshot.processor->getLearnState(), LearnSequence::learning);
    EXPECT_EQ (learn.getLearnState(), HVLearnButton::learningState);
    EXPECT_EQ (learn.getMode(), AnimatedFilmstripComponent::looping);
    for (int i = 0; i < 12; ++i)
        snapshot.editor->getStatusLine().timerCallback(); // the status line fades in on its own timer
    EXPECT_EQ (snapshot.editor->getStatusLine().getTitle(), "Learning:");
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "nimbel-learning"));
    ts::releaseAt (learn, { 100.0f, 100.0f });
}
} // namespace
} // namespace nimbel
