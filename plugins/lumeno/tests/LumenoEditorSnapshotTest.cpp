// Lumeno's editor without a host: at its defaults, and with its displays moving while a drum-like
// signal plays; the pictures go into the build folder's screenshots/.
#include "LumenoEditorTestSupport.h"

#include <EditorSnapshot.h>

#include <cmath>

namespace lumeno::test
{
namespace
{
/** Kick-like hits twice a second at 48 kHz: a falling 60 Hz tone with a click. */
float drums (int, int n)
{
    const auto t = (double) (n % 24000) / 48000.0;
    const auto tone = std::sin (2.0 * juce::MathConstants<double>::pi * (60.0 + 90.0 * std::exp (-t * 40.0)) * t);
    return (float) (0.8 * std::exp (-t * 9.0) * tone + 0.3 * std::exp (-t * 300.0));
}
} // namespace

TEST (LumenoEditorSnapshot, AtDefaults)
{
    EditorRig rig;
    rig.tick();
    for (int i = 0; i < 3; ++i) // the LEDs fade in over three paints
        ts::paintWithChildren (*rig.editor);
    const auto image = ts::paintWithChildren (*rig.editor);
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "lumeno-default"));
}

TEST (LumenoEditorSnapshot, WithItsDisplaysMoving)
{
    EditorRig rig;
    rig.processor->setTriggerLock (true);
    rig.editor->getOscilloscope().getRandom().setSeed (5);
    int offset = 0;
    for (int tick = 0; tick < 60; ++tick)
    {
        ts::processSignal (*rig.processor, drums, 768, 256, offset);
        offset += 768;
        rig.tick();
        ts::paintWithChildren (*rig.editor); // the meters' and the scope's glides advance per paint
    }
    const auto image = ts::paintWithChildren (*rig.editor);
    EXPECT_FALSE (ts::isSingleColour (image));
    EXPECT_TRUE (ts::writeScreenshot (image, "lumeno-meters"));
}
} // namespace lumeno::test
