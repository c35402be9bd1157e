// Zentor's editor ticking on the message thread while the audio thread processes: the meters
// cross between them only through the engine's atomics, and parameter values through the
// framework's. Run under ThreadSanitizer (label "tsan"), this finds any other shared state.

#include "ZentorAudioProcessor.h"
#include "ui/ZentorAudioProcessorEditor.h"

#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace zentor
{
namespace
{
TEST (ZentorEditorConcurrency, TimerTicksWhileAnotherThreadProcesses)
{
    ZentorAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    ZentorAudioProcessorEditor editor (processor);

    auto audio = std::make_unique<harvelin::testsupport::ProcessingThread> (processor, harvelin::testsupport::sineSignal (0.7f, 220.0, 48000.0), 256);

    for (int tick = 0; tick < 400; ++tick)
    {
        // The editor writes parameters (a drag) and reads the meters (its timer).
        processor.getParameterAt (tick % numParameters).setValueNotifyingHost ((float) (tick % 7) / 6.0f);
        editor.update();
        std::this_thread::yield();
    }
    // The ticks above may outrun a lagging audio thread (a sanitizer build on a loaded machine):
    // with audio still running, the input meter shows the tone once blocks arrive again.
    for (int wait = 0; wait < 500 && ! (editor.getInputMeter().getLevel() > 0.0f); ++wait)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        editor.update();
    }
    audio.reset();
    EXPECT_GT (editor.getInputMeter().getLevel(), 0.0f);
}
} // namespace
} // namespace zentor
