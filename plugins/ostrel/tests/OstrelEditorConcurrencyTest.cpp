// Ostrel's editor opened, ticked, drawn into, painted and closed over and over on the message
// thread while the audio thread processes under a running transport: the tables cross between
// them only under the callback lock, the display buffer and the phase only through atomics, and
// parameter values through the framework's. Run under ThreadSanitizer (label "tsan"), this finds
// any other shared state.

#include "OstrelProcessorFixture.h"
#include "ui/OstrelAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace ostrel
{
namespace
{
namespace ts = harvelin::testsupport;

/** A play head whose position the audio thread moves; read and written only by that thread. */
struct RunningPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (140.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (samples);
        info.setPpqPosition ((double) samples / 48000.0 * 140.0 / 60.0);
        return info;
    }
    juce::int64 samples = 0;
};

TEST (OstrelEditorConcurrency, EditorsOpenDrawPaintAndCloseWhileAnotherThreadProcesses)
{
    OstrelAudioProcessor processor;
    RunningPlayHead playHead;
    processor.setPlayHead (&playHead);
    test::prepare (processor, 48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        const auto tone = ts::sineSignal (0.6f, 330.0, 48000.0);
        int offset = 0;
        while (running.load())
        {
            ts::processSignal (processor, tone, 256, 256, offset);
            offset += 256;
            playHead.samples = offset;
            ++blocks;
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        OstrelAudioProcessorEditor editor (processor);
        editor.showPage (round % 5);
        editor.getGridGroup().select (round % 8);
        auto& envelope = editor.getEnvelopeEditor();

        // A stroke across the screen, the timer ticking between its events.
        ts::pressAt (envelope, { 10.0f, 30.0f });
        for (int step = 1; step <= 20; ++step)
        {
            ts::dragTo (envelope, { 10.0f + 35.0f * (float) step, 30.0f + 11.0f * (float) (step % 7) });
            editor.update();
        }
        ts::releaseAt (envelope, { 710.0f, 60.0f });
        processor.getOstrelParameter ((ParameterIndex) (round % numParameters)).setValueNotifyingHost ((float) (round % 5) / 4.0f);
        editor.update();

        const auto image = ts::paintWithChildren (editor);
        EXPECT_FALSE (ts::isSingleColour (image));
        std::this_thread::yield();
    }

    running.store (false);
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    processor.setPlayHead (nullptr);
}
} // namespace
} // namespace ostrel
