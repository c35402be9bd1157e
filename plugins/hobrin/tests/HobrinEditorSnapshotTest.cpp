// Hobrin's editor as a buyer first sees it: painted whole at defaults (zoom 1), and at zoom 1.5
// with noise playing so the spectrum shows behind the bands, written to the build folder's
// screenshots/.

#include "HobrinAudioProcessor.h"
#include "ui/HobrinAudioProcessorEditor.h"

#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <random>

namespace hobrin
{
namespace
{
namespace ts = harvelin::testsupport;
using Snapshot = ts::EditorSnapshot<HobrinAudioProcessor, HobrinAudioProcessorEditor>;

TEST (HobrinEditorSnapshot, AtDefaults)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    snapshot.editor->update();
    EXPECT_EQ (snapshot.editor->getWidth(), 400);
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "hobrin-default"));
}

TEST (HobrinEditorSnapshot, ZoomedWithNoisePlaying)
{
    Snapshot snapshot;
    ASSERT_NE (snapshot.editor, nullptr);
    snapshot.processor->setZoom (1.5f);
    // Two bands on, so both looks of a band show.
    snapshot.processor->getParameters()[5]->setValueNotifyingHost (1.0f);

    // Noise with a fixed seed, gently tilted towards the lows as music is.
    std::mt19937 generator (7u);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    float low = 0.0f;
    const ts::TestSignal noise = [&] (int channel, int)
    {
        if (channel == 0)
            low = 0.97f * low + 0.03f * uniform (generator);
        return 0.06f * uniform (generator) + 0.25f * low;
    };
    for (int tick = 0; tick < 40; ++tick)
    {
        snapshot.feed (noise, 768); // 16 ms at 48 kHz, one timer period
        snapshot.editor->update();
    }
    EXPECT_EQ (snapshot.editor->getWidth(), 600);
    EXPECT_EQ (snapshot.editor->getHeight(), 170);
    const auto& view = snapshot.editor->getMultiSlider().getFreqView();
    float highest = 0.0f;
    for (int k = 0; k < FreqView::numBins; ++k)
        highest = std::max (highest, view.getLevel (k));
    EXPECT_GT (highest, 0.3f);
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "hobrin-zoomed-spectrum"));
}
} // namespace
} // namespace hobrin
