// Marvon's built-in programs: their rows, their ranges, the guard after a state load and their
// way into the engine.
#include "MarvonProcessorFixture.h"

namespace marvon::test
{
TEST (MarvonPrograms, EachProgramSetsItsNormalisedRow)
{
    FakeClock::set (100000);
    MarvonAudioProcessor processor (&FakeClock::now);
    ASSERT_EQ (processor.getNumPrograms(), 6);

    // Tap 0 of four programs as written (pan, high cut, feedback, pre-delay, delay, active, gain).
    struct TellingRow
    {
        int program;
        double values[7];
    };
    // Pan is written here in its natural -1..1 range but the parameter holds 0..1, so the check
    // maps it: -0.5044 becomes (-0.5044 + 1) * 0.5 = 0.2478. The other six columns are compared as
    // they stand.
    const TellingRow telling[] = {
        { 0, { -0.5044, 0.865736, 0.54942, 0.089907, 0.063455, 1, 0.7788 } },
        { 2, { 0.287833, 0.8, 0.924347, 0.001547, 0.036675, 1, 0.8 } },
        { 4, { -0.87696, 1, 0, 0.051891, 0.001, 1, 0.543047 } },
        { 5, { -0.7802, 0.90725, 0.906524, 0.019634, 0.008921, 1, 0.966222 } },
    };
    // An empty list means that the active taps are simply the first activeCount of them. Program 3
    // needs its list because its eight taps have a gap: 0 to 6, then 9, where a plain count would
    // expect tap 7.
    const std::vector<std::vector<int>> activeTaps = { {}, {}, {}, { 0, 1, 2, 3, 4, 5, 6, 9 }, {}, {} };
    const int activeCount[6] = { 49, 36, 24, 8, 6, 36 };

    // The order matters. A fresh processor already holds program 5, so starting there would load
    // nothing, and ending on 0 leaves program 0's values in place for the engine checks after the
    // loop.
    for (int program : { 1, 2, 3, 4, 5, 0 })
    {
        SCOPED_TRACE (programRows[program].name);
        EXPECT_EQ (processor.getProgramName (program), juce::String (programRows[program].name));
        processor.setCurrentProgram (program);
        EXPECT_EQ (processor.getCurrentProgram(), program);

        const auto globals = normalisedGlobals (programRows[program]);
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR (processor.getParameterAt (i).get(), globals[(size_t) i], 2.0e-6) << "parameter " << i;

        for (const auto& row : telling)
        {
            if (row.program != program)
                continue;
            EXPECT_NEAR (processor.getParameterAt (7).get(), (row.values[0] + 1.0) * 0.5, 1.0e-6);
            for (int j = 1; j < 7; ++j)
                EXPECT_NEAR (processor.getParameterAt (7 + j).get(), row.values[j], 1.0e-6) << "parameter " << 7 + j;
        }

        int active = 0;
        for (int k = 0; k < 50; ++k)
        {
            const float a = processor.getParameterAt (tapParameter (k, MarvonProcessor::tapActive)).get();
            // Compared exactly, since the switch must land on one of its two ends and not merely
            // near it.
            EXPECT_TRUE (a == 0.0f || a == 1.0f);
            const bool expected = activeTaps[(size_t) program].empty() ? k < activeCount[program]
                                                                       : std::count (activeTaps[(size_t) program].begin(),
                                                                                     activeTaps[(size_t) program].end(), k) > 0;
            EXPECT_EQ (a == 1.0f, expected) << "tap " << k;
            active += a == 1.0f ? 1 : 0;
        }
        EXPECT_EQ (active, activeCount[program]);
    }

    // A program's split reaches the engine in Hz.
    juce::AudioBuffer<float> block (2, 8);
    block.clear();
    processInBlocks (processor, block, 8);
    // The tolerance is relative, one part in a million of the expected frequency, so both splits
    // are held to the same precision despite their different sizes.
    EXPECT_NEAR (processor.getEngine().getLowSplit(), 360.25446, 360.25446 * 1.0e-6);
    EXPECT_NEAR (processor.getEngine().getMidSplit(), 3741.4175, 3741.4175 * 1.0e-6);
}

// Gathers the smallest and largest value of each tap field over 6 programs x 50 taps. Switched-off
// taps count too, so editing the row of a silent tap can also break these limits.
TEST (MarvonPrograms, TapRowsStayWithinTheDocumentedRanges)
{
    const auto& programs = normalisedPrograms();
    double lowest[7], highest[7];
    // The starting values lie far outside the data, so the first value read replaces both.
    std::fill (std::begin (lowest), std::end (lowest), 1.0e9);
    std::fill (std::begin (highest), std::end (highest), -1.0e9);
    for (int p = 0; p < 6; ++p)
        for (int k = 0; k < 50; ++k)
            for (int j = 0; j < 7; ++j)
            {
                const double v = programs[(size_t) p][(size_t) tapParameter (k, j)];
                // Field 0 is pan, turned back from 0..1 to -1..1: a stored 0.006 reads as -0.988.
                const double natural = j == 0 ? 2.0 * v - 1.0 : v;
                lowest[j] = std::min (lowest[j], natural);
                highest[j] = std::max (highest[j], natural);
            }

    EXPECT_NEAR (lowest[0], -0.988, 1.0e-6);
    EXPECT_NEAR (highest[0], 0.940, 1.0e-6);
    EXPECT_GE (lowest[1], 0.0);
    EXPECT_LE (highest[1], 1.0);
    // Exact equality asks for two things: no feedback is below zero, and at least one is precisely
    // zero, as in tap 0 of program 4.
    EXPECT_EQ (lowest[2], 0.0);
    EXPECT_NEAR (highest[2], 0.995, 1.0e-6);
    EXPECT_NEAR (lowest[3], 0.001547, 1.0e-6);
    EXPECT_NEAR (highest[3], 0.4144, 1.0e-6);
    EXPECT_NEAR (lowest[4], 0.001, 1.0e-6);
    EXPECT_NEAR (highest[4], 0.2744, 1.0e-6);
    // Field 5, the active switch, is left out here; the row test checks it tap by tap.
    EXPECT_NEAR (lowest[6], 0.266, 1.0e-6);
    EXPECT_NEAR (highest[6], 0.999, 1.0e-6);
}

TEST (MarvonPrograms, ChangeWithin200msOfStateLoadIsIgnored)
{
    struct Case
    {
        juce::uint32 loadTime, changeTime;
        bool applies;
    };
    // The edge is exclusive: 199 ms after the load is still ignored, 200 ms applies. Across the
    // wrap the elapsed time has to come from unsigned 32-bit subtraction: 0x10 - 0xffffff00 =
    // 0x110 = 272, and 0x10 - 0xffffffa0 = 0x70 = 112. Comparing the raw times would get these
    // wrong.
    const Case cases[] = {
        { 50000, 50000, false },      { 50000, 50199, false },           { 50000, 50200, true },
        { 50000, 90000, true },       { 0xffffff00u, 0x00000010u, true }, // the counter wrapped: 272 ms later
        { 0xffffffa0u, 0x00000010u, false },                             // the counter wrapped: 112 ms later
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.loadTime << " -> " << c.changeTime);
        FakeClock::set (c.loadTime);
        MarvonAudioProcessor processor (&FakeClock::now);
        // The processor is given its own values back, so the load starts the guard yet leaves
        // program 5's settings in place. An ignored change must therefore still show program 5's
        // mix.
        const auto blob = blobOf (currentValues (processor));
        restore (processor, blob);

        NotificationCounter counter;
        // Added after the restore, so the count covers the program change alone: 357
        // notifications, one for each parameter, or none.
        processor.addListener (&counter);
        FakeClock::set (c.changeTime);
        processor.setCurrentProgram (3);
        EXPECT_EQ (processor.getCurrentProgram(), c.applies ? 3 : 5);
        EXPECT_NEAR (processor.getParameterAt (mixParameter).get(),
                     c.applies ? programRows[3].mix : programRows[5].mix, 1.0e-6);
        EXPECT_EQ (counter.count, c.applies ? 357 : 0);
        // The counter is destroyed before the processor, which was declared earlier, so it must be
        // taken off the listener list first.
        processor.removeListener (&counter);
    }
}

TEST (MarvonPrograms, FreshInstanceReportsTheProgramItHoldsAndLoadsEveryOther)
{
    // The defaults are "Small Complex Room": a fresh instance reports that program, choosing it
    // changes nothing, and "Bright Ambience" (program 0) loads at the first request.
    FakeClock::set (100000);
    MarvonAudioProcessor processor (&FakeClock::now);
    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.getProgramName (processor.getCurrentProgram()), "Small Complex Room");

    // Taken before any request, so that choosing program 5 can be shown to leave every value
    // untouched as well as sending no notification.
    const auto defaults = currentValues (processor);
    NotificationCounter counter;
    processor.addListener (&counter);
    processor.setCurrentProgram (5);
    EXPECT_EQ (counter.count, 0);
    EXPECT_EQ (currentValues (processor), defaults);

    processor.setCurrentProgram (0);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (counter.count, 357);
    EXPECT_NEAR (processor.getParameterAt (mixParameter).get(), programRows[0].mix, 1.0e-6);
    EXPECT_NEAR (processor.getParameterAt (tapParameter (0, MarvonProcessor::tapPan)).get(), (-0.5044 + 1.0) * 0.5, 1.0e-6);
    processor.removeListener (&counter);
}

TEST (MarvonPrograms, TheCurrentIndexAndIndicesOutsideTheListChangeNothing)
{
    FakeClock::set (100000);
    MarvonAudioProcessor processor (&FakeClock::now);
    processor.setCurrentProgram (2);
    // Moves tap 3's feedback away from program 2's row. Without this edit, a reload of the same
    // program would leave the values equal and go unnoticed.
    setParameter (processor, tapParameter (3, 2), 0.1f);
    const auto before = currentValues (processor);

    // Moves the clock on by 100 seconds, so the 200 ms guard cannot be what holds the changes
    // back.
    FakeClock::set (200000);
    // Covers the current index, both neighbours of the valid range 0..5, and the extreme ints,
    // where arithmetic on the index could overflow.
    for (int index : { 2, -1, 6, 7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (index);
        processor.setCurrentProgram (index);
        EXPECT_EQ (processor.getCurrentProgram(), 2);
        EXPECT_EQ (currentValues (processor), before);
    }
    EXPECT_EQ (processor.getProgramName (6), juce::String());
    EXPECT_EQ (processor.getProgramName (-1), juce::String());
}

// No audio block is processed between the change and the reads, so the values must reach the
// engine within setCurrentProgram itself.
TEST (MarvonPrograms, ProgramChangeReachesTheEngineAtOnce)
{
    FakeClock::set (100000);
    MarvonAudioProcessor processor (&FakeClock::now);
    processor.setCurrentProgram (4);
    const auto* records = processor.getTapDisplaySnapshot();
    EXPECT_NEAR (records[0].pan, -0.87696, 1.0e-6);
    // The engine keeps delays as whole samples: 0.001 s at 44100 Hz is 44.1 samples, floored to
    // 44, which is about 0.000998 s.
    EXPECT_FLOAT_EQ (records[0].delaySeconds, (float) std::floor (0.001f * 44100.0) / 44100.0f);
    EXPECT_NEAR (processor.getEngine().getMix(), 0.495201, 1.0e-6);
}
} // namespace marvon::test
