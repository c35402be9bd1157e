// Zentor's editor ticking on the message thread while the audio thread processes: the meters
// cross between them only through the engine's atomics, and parameter values through the
// framework's. Run under ThreadSanitizer (label "tsan"), this finds any other shared state.

#include "ZentorAudioProcessor.h"
#include "ui/ZentorAudioProcessorEditor.h"

#include <EditorSnapshot.h>

#include <gtest/gtest.h>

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
    audio.reset();
    EXPECT_GE (editor.getInputMeter().getLevel(), 0.0f);
}
} // namespace
} // namespace zentor
