// Marvon's host state: 357 little-endian floats, short and odd blobs.
#include "MarvonProcessorFixture.h"

namespace marvon::test
{
// Saves random values from one processor, loads them into a second and saves again. All
// comparisons of the blobs are byte for byte, so any rounding on the way would fail.
TEST (MarvonState, BlobIs357LittleEndianFloatsAppendedToTheBlock)
{
    MarvonAudioProcessor processor;
    std::mt19937 generator (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<float> values;
    for (int i = 0; i < 357; ++i)
    {
        values.push_back (unit (generator));
        setParameter (processor, i, values.back());
    }

    // The three bytes already in the block show whether saving appends or overwrites: they must
    // survive, with 357 x 4 = 1428 bytes after them.
    juce::MemoryBlock state ("abc", 3);
    processor.getStateInformation (state);
    // A fatal check, because the comparisons below read 1431 bytes and would run past the end of a
    // shorter block.
    ASSERT_EQ (state.getSize(), 3u + 1428u);
    EXPECT_EQ (std::memcmp (state.getData(), "abc", 3), 0);
    const auto expected = blobOf (values);
    EXPECT_EQ (std::memcmp (static_cast<const char*> (state.getData()) + 3, expected.getData(), 1428), 0);

    FakeClock::set (100000);
    MarvonAudioProcessor restored (&FakeClock::now);
    NotificationCounter counter;
    restored.addListener (&counter);
    restore (restored, expected);
    restored.removeListener (&counter);
    EXPECT_EQ (currentValues (restored), values);
    EXPECT_EQ (counter.count, 0); // the host is loading this state itself

    // The engine has the restored values at once, before any block.
    EXPECT_FLOAT_EQ (restored.getEngine().getMix(), values[0]);
    // The last parameter of all: 7 globals + 49 x 7 + field 6 = index 356.
    EXPECT_FLOAT_EQ (restored.getTapDisplaySnapshot()[49].predelayGain, values[356]);

    EXPECT_TRUE (stateOf (restored) == expected);
}

TEST (MarvonState, ShortBlobsRestoreTheirPartAndGarbageIsHarmless)
{
    MarvonAudioProcessor source;
    for (int i = 0; i < 357; ++i)
        setParameter (source, i, (float) ((i * 37) % 101) / 100.0f);
    const auto full = stateOf (source);
    const auto sourceValues = currentValues (source);

    struct Case
    {
        int bytes;
        int restored;
    };
    // Only complete floats count, so the number restored is bytes / 4 rounded down: 7 bytes give
    // 1, and 1427 give 356, leaving the last parameter at its default.
    const Case cases[] = { { 0, 0 }, { 1, 0 }, { 3, 0 }, { 4, 1 }, { 7, 1 }, { 700, 175 }, { 1427, 356 }, { 1428, 357 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bytes);
        // A new processor for each size, so values from the previous case cannot pass for restored
        // ones.
        MarvonAudioProcessor processor;
        const auto defaults = currentValues (processor);
        processor.setStateInformation (full.getData(), c.bytes);
        const auto values = currentValues (processor);
        for (int i = 0; i < 357; ++i)
            ASSERT_EQ (values[(size_t) i], i < c.restored ? sourceValues[(size_t) i] : defaults[(size_t) i]) << i;
    }

    // Null data; a longer blob (the floats after the 357th ignored); values that are not numbers
    // keep the parameter; values outside 0..1 are held at the ends.
    MarvonAudioProcessor processor;
    const auto defaults = currentValues (processor);
    // The size claims a full blob, so the null pointer has to be noticed on its own account.
    processor.setStateInformation (nullptr, 1428);
    EXPECT_EQ (currentValues (processor), defaults);

    std::vector<float> longer (400, 0.25f);
    longer[1] = std::numeric_limits<float>::quiet_NaN();
    // Infinity is treated like NaN and skipped, not held at 1; only finite values such as -7 and
    // 1e30 are moved to the nearest end.
    longer[2] = std::numeric_limits<float>::infinity();
    longer[3] = -7.0f;
    longer[4] = 1.0e30f;
    const auto blob = blobOf (longer);
    // The null load changed nothing, so the parameters still hold their defaults, and those are
    // what the skipped entries must show.
    restore (processor, blob);
    const auto values = currentValues (processor);
    EXPECT_EQ (values[0], 0.25f);
    EXPECT_EQ (values[1], defaults[1]);
    EXPECT_EQ (values[2], defaults[2]);
    EXPECT_EQ (values[3], 0.0f);
    EXPECT_EQ (values[4], 1.0f);
    EXPECT_EQ (values[356], 0.25f);

    // Random garbage of odd sizes: the output stays finite and the state still saves.
    std::mt19937 generator (3);
    // Sizes on both sides of 1428, three of them not multiples of four. They go into the same
    // processor in turn, so a short blob lands on top of whatever the earlier ones left.
    for (const int size : { 5, 99, 1429, 5000 })
    {
        juce::MemoryBlock garbage ((size_t) size);
        for (size_t i = 0; i < garbage.getSize(); ++i)
            garbage[i] = (char) (generator() & 0xff);
        processor.setStateInformation (garbage.getData(), size);
        // Four blocks of noise follow each load, so the engine really runs with the odd values
        // before its output is checked.
        auto audio = stereoNoise (2048, 9);
        processInBlocks (processor, audio, 512);
        EXPECT_TRUE (allFinite (audio)) << size;
        EXPECT_EQ (stateOf (processor).getSize(), 1428u);
    }
}
} // namespace marvon::test
