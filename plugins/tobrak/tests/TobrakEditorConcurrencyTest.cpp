// Tobrak's editor ticking on the message thread while the audio thread processes a tone: the
// display frames cross between them only through the rings' lock-free hand-over and the
// latched peaks' atomics, parameter values through the framework's atomics. Run under
// ThreadSanitizer (label "tsan"), this finds any other state the two share.

#include "TobrakEditorTestSupport.h"

#include <EditorSnapshot.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>

namespace tobrak::test
{
namespace
{
TEST_F (EditorFixture, TheSpectrumTicksWhileAnotherThreadProcesses)
{
    set (levelIndex, 1.0f);
    std::atomic<bool> running { true };
    std::thread audio ([this, &running]
    {
        const auto tone = harvelin::testsupport::sineSignal (0.6f, 100.0, rate);
        for (int offset = 0; running.load(); offset += 256)
            harvelin::testsupport::processSignal (processor, tone, 256, 256, offset);
    });

    for (int tick = 0; tick < 400; ++tick)
    {
        // The user turns Bite while the timer shows the spectrum.
        editor->valueChanged (&editor->getBiteSelector(), biteIndex, (float) (tick % 3) / 3.0f);
        editor->update();
        std::this_thread::yield();
    }
    const auto highestShown = [this]
    {
        float highest = 0.0f;
        for (float v : editor->getDisplayValues())
            highest = std::max (highest, v);
        return highest;
    };
    // The ticks above may outrun an audio thread that starts late or lags (a sanitizer build on a
    // loaded machine): with audio still running, the timer goes on until frames have reached the
    // display.
    for (int wait = 0; wait < 500 && ! (highestShown() > 0.0f); ++wait)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
        editor->update();
    }
    running.store (false);
    audio.join();

    editor->update();
    for (float v : editor->getDisplayValues())
        EXPECT_TRUE (std::isfinite (v));
    EXPECT_GT (highestShown(), 0.0f);
}
} // namespace
} // namespace tobrak::test
