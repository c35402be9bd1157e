// Sarvo's editor as a buyer first sees it: painted whole at defaults (the Default factory preset
// current), and with a tone crushed hard enough to light the meters and step the wave, written
// to the build folder's screenshots/.

#include "SarvoEditorTestSupport.h"

#include <EditorSnapshot.h>

#include <gtest/gtest.h>

namespace sarvo::test
{
namespace
{
namespace ts = harvelin::testsupport;

struct SarvoEditorSnapshot : ::testing::Test
{
    FolderWithFactoryPresets presets;
    ts::EditorSnapshot<SarvoAudioProcessor, SarvoAudioProcessorEditor> snapshot { 48000.0, 512, presets.temporary.folder };
};

TEST_F (SarvoEditorSnapshot, AtDefaults)
{
    ASSERT_NE (snapshot.editor, nullptr);
    snapshot.editor->timerCallback();
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "sarvo-default"));
}

TEST_F (SarvoEditorSnapshot, WithMetersMoving)
{
    ASSERT_NE (snapshot.editor, nullptr);
    auto& processor = *snapshot.processor;
    // A crushed, saturated setting with the rate tied to the bit depth, and a tone near full scale.
    for (const auto& [index, value] : { std::pair { bitDepthIndex, 0.45f }, { saturationIndex, 0.6f },
                                        { rateFromDepthLinkIndex, 1.0f }, { preFilterIndex, 1.0f } })
        processor.getParameterAt (index).setValueNotifyingHost (value);
    processor.dispatchPendingMessages();
    snapshot.editor->changeListenerCallback (nullptr);
    for (int tick = 0; tick < 10; ++tick)
    {
        snapshot.feed (ts::sineSignal (0.8f, 220.0, snapshot.sampleRate), 768); // 16 ms at 48 kHz
        snapshot.editor->timerCallback();
    }
    EXPECT_GE (Meters::litSegments (snapshot.editor->getMeters().getLeftLevel()), 6);
    const auto image = snapshot.paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "sarvo-meters"));
}
} // namespace
} // namespace sarvo::test
