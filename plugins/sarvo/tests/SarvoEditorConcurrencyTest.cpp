// Sarvo's editor ticking on the message thread while the audio thread processes: the meters
// cross between them only through the processor's atomics, parameter values through the
// framework's, and preset loads through the state reader, which holds the callback lock only
// while it moves the ramps. Run under ThreadSanitizer (label "tsan"), this finds any other
// shared state.

#include "SarvoEditorTestSupport.h"

#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace sarvo::test
{
namespace
{
TEST (SarvoEditorConcurrency, TimerTicksAndPresetLoadsWhileAnotherThreadProcesses)
{
    FolderWithFactoryPresets presets;
    SarvoAudioProcessor processor (presets.temporary.folder);
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    SarvoAudioProcessorEditor editor (processor);

    auto audio = std::make_unique<harvelin::testsupport::ProcessingThread> (processor, harvelin::testsupport::sineSignal (0.7f, 220.0, 48000.0), 256);

    for (int tick = 0; tick < 400; ++tick)
    {
        // The editor writes parameters (a drag), loads presets (the browser) and reads the
        // meters and the linked values (its timer).
        editor.valueChanged (nullptr, tick % numParameters, static_cast<float> (tick % 7) / 6.0f);
        if (tick % 50 == 0)
        {
            const auto state = presetState (factoryPresets[(size_t) (tick / 50) % factoryPresets.size()]);
            editor.setPresetState (state.getData(), static_cast<int> (state.getSize()));
        }
        editor.timerCallback();
        std::this_thread::yield();
    }
    // The ticks above run as fast as they can; the audio thread may lag far behind them (a
    // sanitizer build on a loaded machine), and a tick with no block since the last one lets the
    // meters fall. With audio still running, they show its level once blocks arrive again.
    for (int wait = 0; wait < 500 && editor.getMeters().getLeftLevel() <= -100.0f; ++wait)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        editor.timerCallback();
    }
    audio.reset();
    EXPECT_GT (editor.getMeters().getLeftLevel(), -100.0f);
}
} // namespace
} // namespace sarvo::test
