// The display rings: frame timing at every rate, the window, and the hand-over to the editor.

#include "dsp/DisplayRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tobrak
{
namespace
{
/** Samples pushed until the first frame is ready. */
int samplesToFirstFrame (DisplayRing& ring)
{
    for (int n = 1; n < 100000; ++n)
    {
        ring.push (0.5f);
        if (ring.isReady())
            return n;
    }
    return -1;
}
} // namespace

TEST (TobrakDisplayRing, FrameSpans1024PositionsAtThe44100HzRate)
{
    // 1024 positions at 44100 Hz: every rate at or below it advances one position per sample;
    // above it the first sample advances the frame and each further position takes
    // rate / 44100 samples.
    for (double rate : { 8000.0, 44100.0, 88200.0, 96000.0, 384000.0 })
    {
        DisplayRing ring;
        ring.setSampleRate (rate);
        const double expected = 1.0 + 1023.0 * std::max (1.0, rate / 44100.0);
        EXPECT_NEAR (samplesToFirstFrame (ring), expected, 2.0) << "rate " << rate;
    }
}

TEST (TobrakDisplayRing, FramesCarryWindowedSamplesAndTheirPeak)
{
    DisplayRing ring;
    ring.setSampleRate (44100.0);
    std::vector<float> frame (DisplayRing::size, -1.0f);
    EXPECT_FALSE (ring.takeFrame (frame.data()));

    for (int n = 0; n < DisplayRing::size; ++n)
        ring.push (n == 300 ? -2.0f : 0.25f);

    ASSERT_TRUE (ring.takeFrame (frame.data()));
    EXPECT_FALSE (ring.takeFrame (frame.data())); // each frame is handed over once
    EXPECT_FLOAT_EQ (ring.getLatchedPeak(), 2.0f);

    for (int n = 0; n < DisplayRing::size; ++n)
    {
        const double window = std::sin (std::sin (n * 3.14159265358979323846 / 1024.0));
        EXPECT_NEAR (frame[(size_t) n], (n == 300 ? -2.0 : 0.25) * window, 1.0e-6) << n;
    }
    EXPECT_EQ (frame[0], 0.0f);
}

TEST (TobrakDisplayRing, EditorAlwaysReceivesAWholeFrame)
{
    // Frames the editor does not take in time are replaced by newer ones: it always receives the
    // newest complete frame, from a single pass, never a mix of two.
    DisplayRing ring;
    ring.setSampleRate (44100.0);
    std::vector<float> frame (DisplayRing::size);

    for (int pass = 1; pass <= 5; ++pass)
    {
        for (int n = 0; n < DisplayRing::size; ++n)
            ring.push ((float) pass);
        if (pass == 2 || pass == 5)
        {
            ASSERT_TRUE (ring.takeFrame (frame.data()));
            for (int n = 1; n < DisplayRing::size; ++n)
                ASSERT_FLOAT_EQ (frame[(size_t) n] / ring.getWindow (n), (float) pass) << "pass " << pass;
        }
    }
}
} // namespace tobrak
