// Marvon's editor opened, ticked, dragged on, given a random pattern, painted and closed over and
// over on the message thread while the audio thread processes and a host thread automates: the
// editor reads parameters (the framework's atomics) and the engine's rate (an atomic) and writes
// only parameters, so nothing else crosses. Run under ThreadSanitizer (label "tsan"), this finds
// any other shared state.

#include "MarvonAudioProcessor.h"
#include "ui/MarvonAudioProcessorEditor.h"

#include <ComponentTestEvents.h>
#include <EditorSnapshot.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace marvon
{
namespace
{
namespace ts = harvelin::testsupport;

TEST (MarvonEditorConcurrency, EditorsTickDragAndPaintWhileAnotherThreadProcessesAndAutomates)
{
    MarvonAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        const auto tone = ts::sineSignal (0.5f, 330.0, 48000.0);
        int offset = 0;
        while (running.load())
        {
            ts::processSignal (processor, tone, 256, 256, offset);
            offset += 256;
            ++blocks;
        }
    });
    std::thread host ([&]
    {
        int step = 0;
        while (running.load())
        {
            const int index = (step * 37) % numParameters;
            processor.getParameterAt (index).setValueNotifyingHost ((float) (step % 11) / 10.0f);
            ++step;
            std::this_thread::yield();
        }
    });

    for (int round = 0; round < 10; ++round)
    {
        MarvonAudioProcessorEditor editor (processor);
        editor.update();
        auto& view = editor.getDelaysView();
        const auto o = view.getOrigin();

        // A band, then drags across the map with the timer ticking between the events.
        ts::pressAt (view, o + juce::Point<float> (-300.0f, 40.0f));
        ts::dragTo (view, o + juce::Point<float> (300.0f, 390.0f));
        ts::releaseAt (view, o + juce::Point<float> (300.0f, 390.0f));
        auto p = o + juce::Point<float> (0.0f, 100.0f);
        ts::pressAt (view, p);
        for (int step = 0; step < 15; ++step)
        {
            p += juce::Point<float> ((float) (step % 5) - 2.0f, 6.0f);
            ts::dragTo (view, p);
            editor.update();
        }
        ts::releaseAt (view, p);
        if (round % 3 == 0)
        {
            editor.getRandomGenerator().seed ((std::uint64_t) round);
            editor.renderRandomPattern();
        }
        editor.update();

        EXPECT_FALSE (ts::isSingleColour (ts::paintWithChildren (editor)));
        std::this_thread::yield();
    }

    running.store (false);
    audio.join();
    host.join();
    EXPECT_GT (blocks.load(), 0);
}
} // namespace
} // namespace marvon
