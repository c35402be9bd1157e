// Nimbel's editor ticking on the message thread while the audio thread processes and learns:
// the block time, the host-playing flag and the learn state cross between them only through the
// processor's atomics, parameter values through the framework's. Run under ThreadSanitizer
// (label "tsan"), this finds any other shared state.

#include "NimbelEditorTestSupport.h"
#include "NimbelTestSupport.h"
#include "ui/NimbelAudioProcessorEditor.h"

#include <atomic>
#include <thread>

namespace nimbel
{
namespace
{
TEST (NimbelEditorConcurrency, TimerTicksWhileAnotherThreadProcesses)
{
    auto processor = test::makeProcessor (48000.0, 256);
    NimbelEditorSetup setup;
    setup.archiveFile = test::packedArchive();
    NimbelAudioProcessorEditor editor (*processor, std::move (setup));

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        const auto hiss = test::noise (256, 0.05f, 9);
        const std::vector<std::vector<float>> block { hiss, hiss };
        while (running.load())
            test::processSignal (*processor, block, 256);
    });

    auto& learn = editor.getLearnButton();
    for (int tick = 0; tick < 400; ++tick)
    {
        // The user holds Learn for a while and lets go; the timer follows the processor.
        if (tick % 100 == 10)
            test::ts::pressAt (learn, { 100.0f, 100.0f });
        if (tick % 100 == 60)
            test::ts::releaseAt (learn, { 100.0f, 100.0f });
        processor->getNimbelParameter (tick % numParameters == learnIndex ? mixIndex : tick % numParameters)
            .setValueNotifyingHost ((float) (tick % 7) / 6.0f);
        editor.tick();
        std::this_thread::yield();
    }
    running.store (false);
    audio.join();
    EXPECT_GE (processor->getLearnState(), 0);
}
} // namespace
} // namespace nimbel
