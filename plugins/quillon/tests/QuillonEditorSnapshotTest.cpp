// Quillon's editor as a buyer first sees it: painted whole at its defaults, and with a tone
// playing, the transport running and the needles up; also its back panel. Written to the build
// folder's screenshots/.

#include "QuillonEditorTestSupport.h"

namespace quillon::test
{
namespace
{
TEST_F (EditorFixture, SnapshotAtDefaults)
{
    editor->update();
    const auto image = paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "quillon-default"));
}

TEST_F (EditorFixture, SnapshotWithTheTapeRunningAndTheNeedlesUp)
{
    playHead.playing = true;
    const double rate = 48000.0;
    const ts::TestSignal music = [rate] (int channel, int n)
    {
        const double t = n / rate;
        const double pi2 = 2.0 * juce::MathConstants<double>::pi;
        return (float) ((channel == 0 ? 0.55 : 0.42) * std::sin (pi2 * 220.0 * t) + 0.25 * std::sin (pi2 * 1760.0 * t + channel));
    };
    for (int tick = 0; tick < 40; ++tick)
    {
        feed (768, music);
        editor->update();
    }
    EXPECT_TRUE (editor->getTapeView().isPlaying());
    EXPECT_GT (editor->getMeter (0).getNeedleAngle(), 0.0f);
    EXPECT_GT (editor->getMeter (1).getNeedleAngle(), -0.2f);
    const auto image = paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "quillon-meters"));
}

TEST_F (EditorFixture, SnapshotOfTheBackPanel)
{
    set (noiseIndex, 0.1f);
    set (eqBand1GainIndex, 0.7f);
    set (eqBand4GainIndex, 0.35f);
    set (headTiltIndex, 0.62f);
    set (crossbleedIndex, 0.3f);
    editor->update();
    editor->openSettings();
    editor->update();
    const auto image = paint();
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "quillon-back"));
}

TEST_F (EditorFixture, SnapshotOfThePresetBrowser)
{
    auto& bar = editor->getPresetController().view.bar;
    ts::pressAt (bar, { 10.0f, 8.0f });
    ts::releaseAt (bar, { 10.0f, 8.0f });
    const auto image = paint();
    EXPECT_TRUE (ts::writeScreenshot (image, "quillon-presets"));
}
} // namespace
} // namespace quillon::test
