// Hobrin's editor opened, ticked, painted and closed again and again while an audio thread
// processes its instance, another thread moves a second instance between groups (as a state
// restore on a host thread does) and a third instance joins and leaves the group on the message
// thread. The editor meets the audio side only through the spectrum hand-over, the transport
// flag and the parameters' atomics, and the pool only through its locked copy of a row. Run
// under ThreadSanitizer (label "tsan"), this finds any other shared state.

#include "HobrinAudioProcessor.h"
#include "ui/HobrinAudioProcessorEditor.h"

#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

namespace hobrin
{
namespace
{
namespace ts = harvelin::testsupport;

TEST (HobrinEditorConcurrency, OpensPaintsAndClosesWhileAudioRunsAndTheGroupChanges)
{
    HobrinAudioProcessor processor, wanderer;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    const int home = processor.getGroup();

    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        std::mt19937 generator (3u);
        std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
        const ts::TestSignal noise = [&] (int, int) { return uniform (generator); };
        while (running.load())
            ts::processSignal (processor, noise, 256, 256);
    });
    std::thread restores ([&]
    {
        for (int round = 0; running.load(); ++round)
        {
            wanderer.setGroup (round % 2 == 0 ? home : (home + 1) % HobrinAudioProcessor::numEditorGroups);
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 40; ++round)
    {
        auto joiner = std::make_unique<HobrinAudioProcessor>();
        joiner->setGroup (home);
        auto editor = std::make_unique<HobrinAudioProcessorEditor> (processor);
        for (int tick = 0; tick < 5; ++tick)
        {
            // A drag's worth of crossover changes, passed on to the group while stopped.
            processor.getParameters()[tick % 3]->setValueNotifyingHost ((float) ((round + tick) % 9) / 8.0f);
            editor->update();
        }
        EXPECT_FALSE (ts::isSingleColour (ts::paintWithChildren (*editor)));
        if (round % 2 == 0)
            joiner.reset(); // leaves while the editor is open
        editor.reset();
    }
    running.store (false);
    audio.join();
    restores.join();
}
} // namespace
} // namespace hobrin
