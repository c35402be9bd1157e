// The host conformance suite, the editor: only when the plug-in says it has one, and only with a
// display.
#include "HostConformanceFixture.h"
#include "EditorWindowProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

#include <unistd.h>

namespace harvelin::hosttest
{
namespace
{
class HostConformanceEditor : public HostConformance
{
protected:
    void SetUp() override
    {
        const auto* display = std::getenv ("DISPLAY");

        if (display == nullptr || *display == '\0')
            GTEST_SKIP() << "no X display (run under xvfb-run)";

        HostConformance::SetUp();

        if (plugin != nullptr && ! plugin->hasEditor())
            GTEST_SKIP() << "the plug-in has no editor";
    }

    // Where to open the editor: somewhere on the screen that depends on the process, so that the
    // editors of cases running side by side on one display rarely cover each other.
    static juce::Point<int> editorPosition (const juce::Component& editor, int round)
    {
        juce::Rectangle<int> screen (0, 0, 640, 480);

        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            screen = display->totalArea;

        const auto spareX = juce::jmax (1, screen.getWidth() - editor.getWidth());
        const auto spareY = juce::jmax (1, screen.getHeight() - editor.getHeight());
        const auto seed = (int) (::getpid() % 9973) + 31 * round;
        return { screen.getX() + (seed * 97) % spareX, screen.getY() + (seed * 61) % spareY };
    }

    // Opens the editor on screen, waits until its area shows a drawing, closes it.
    void openPaintAndClose (int round)
    {
        SCOPED_TRACE ("editor round " + std::to_string (round));
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        editor->setTopLeftPosition (editorPosition (*editor, round));
        editor->addToDesktop (0);
        editor->setVisible (true);

        EditorWindowProbe probe;
        const auto drawn = pumpMessagesUntil ([&]
        {
            return probe.showsDrawing (editor->getScreenBounds());
        }, 10000);

        EXPECT_TRUE (drawn) << "the editor's area on screen stayed one colour";

        editor->repaint();
        pumpMessages (50);
        editor.reset();
        pumpMessages (50);
    }
};

TEST_F (HostConformanceEditor, OpensPaintsAndClosesRepeatedly)
{
    for (int round = 0; round < 3; ++round)
        openPaintAndClose (round);
}

TEST_F (HostConformanceEditor, OpensWhileProcessing)
{
    plugin->prepareToPlay (defaultRate, 256);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<bool> dirty { false };

    std::thread audio ([&]
    {
        SignalSource noise (Signal::noise);
        juce::AudioBuffer<float> buffer (channels, 256);

        while (! stop.load())
        {
            noise.fill (buffer);
            process (*plugin, buffer);

            if (! outputIsClean (buffer, outputs))
                dirty = true;

            ++blocks;
        }
    });

    std::mt19937 random (8u);

    for (int round = 0; round < 3; ++round)
    {
        setRandomParameters (*plugin, random, 4);
        openPaintAndClose (round);
    }

    stop = true;
    audio.join();
    EXPECT_GT (blocks.load(), 0);
    EXPECT_FALSE (dirty.load());
}
} // namespace
} // namespace harvelin::hosttest
