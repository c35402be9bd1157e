// Quillon's editor ticking on the message thread while the audio thread processes with the
// transport playing: the transport flag, the meters' peaks and the parameter values cross between
// them only through atomics, and preset loads from the browser take the callback lock only for
// the engine's ramps. Run under ThreadSanitizer (label "tsan"), this finds any other shared state.

#include "QuillonEditorTestSupport.h"

#include <atomic>
#include <thread>

namespace quillon::test
{
namespace
{
TEST_F (EditorFixture, TheTimerTicksAndPresetsLoadWhileAnotherThreadProcesses)
{
    playHead.playing = true;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        const auto tone = ts::sineSignal (0.7f, 220.0, 48000.0);
        int offset = 0;
        while (running.load())
        {
            ts::processSignal (processor, tone, 256, 256, offset);
            offset += 256;
            ++blocks;
        }
    });

    auto& controller = editor->getPresetController();
    const int category = processor.getPresetLibrary().getCurrentPreset().categoryIndex;
    for (int tick = 0; tick < 400; ++tick)
    {
        // The editor writes parameters (a drag), loads presets (the browser) and reads the
        // transport and the meters (its timer).
        editor->valueChanged (nullptr, tick % numParameters, (float) (tick % 7) / 6.0f);
        if (tick % 50 == 0)
            controller.loadPreset (category, (tick / 50) % (int) factoryPresets.size());
        editor->update();
        std::this_thread::yield();
    }
    // The audio thread may start late: the timer goes on until it has seen some blocks.
    const auto until = juce::Time::getMillisecondCounter() + 10000;
    while (blocks.load() < 50 && juce::Time::getMillisecondCounter() < until)
        std::this_thread::yield();
    editor->update();
    running.store (false);
    audio.join();
    EXPECT_TRUE (editor->getTapeView().isPlaying());
    EXPECT_GT (editor->getMeter (0).getLevel(), 0.0f);
}
} // namespace
} // namespace quillon::test
