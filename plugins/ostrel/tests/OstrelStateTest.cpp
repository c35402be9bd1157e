// Ostrel's state: the blob's layout, round trips, damaged blobs, page resets and the restore
// notification.
#include "OstrelProcessorFixture.h"

#include <gtest/gtest.h>

namespace ostrel::test
{
// Five tables of 736 points, 13 parameters and three editor settings, at four bytes each, make
// 14720 + 52 + 12 = 14784 bytes.
TEST (OstrelState, DefaultStateIsTheFlatLayoutOf14784Bytes)
{
    OstrelAudioProcessor processor;
    const auto state = stateOf (processor);
    ASSERT_EQ (state.getSize(), (size_t) stateBytes);
    EXPECT_EQ (state, StateImage::defaults().toBlob());
}

TEST (OstrelState, StateIsAppendedBehindWhatTheDestinationHolds)
{
    OstrelAudioProcessor processor;
    juce::MemoryBlock destination ("head", 4);
    processor.getStateInformation (destination);
    ASSERT_EQ (destination.getSize(), (size_t) stateBytes + 4);
    EXPECT_EQ (std::memcmp (destination.getData(), "head", 4), 0);
    const auto expected = StateImage::defaults().toBlob();
    EXPECT_EQ (std::memcmp (static_cast<const char*> (destination.getData()) + 4, expected.getData(), (size_t) stateBytes), 0);
}

TEST (OstrelState, RoundTripRestoresTablesParametersAndEditorSettings)
{
    auto image = StateImage::defaults();
    // The multipliers 3 to 7 share no factor with 737 = 11 * 67, so the 736 points of a table all
    // differ, and they stay within 0 to 1, where a restore limits nothing. Each table has its own
    // multiplier, so swapped tables or shifted points show. Point 100 of table 2, checked below,
    // is 500 / 736.
    for (int t = 0; t < 5; ++t)
        for (int i = 0; i < 736; ++i)
            image.tables[t][i] = static_cast<float> ((i * (t + 3)) % 737) / 736.0f;
    for (int p = 0; p < 13; ++p)
        image.parameters[p] = static_cast<float> (p) / 13.0f;
    image.grid = 5;
    image.page = 3;
    image.width = 72.5f;

    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    EXPECT_EQ (stateOf (processor), image.toBlob());
    EXPECT_EQ (processor.getGridIndex(), 5);
    EXPECT_EQ (processor.getEnvelopePage(), 3);
    EXPECT_FLOAT_EQ (processor.getStoredWidth(), 72.5f);
    EXPECT_FLOAT_EQ (processor.getTable (2).getPoint (100), image.tables[2][100]);
    EXPECT_TRUE (processor.getTable (4).takeDirty());

    OstrelAudioProcessor second;
    restore (second, stateOf (processor));
    EXPECT_EQ (stateOf (second), stateOf (processor));
}

TEST (OstrelState, ShortBlobIsIgnoredAndLongerOneReadAsTheLayout)
{
    auto image = StateImage::defaults();
    image.tables[0][7] = 0.5f;
    image.parameters[3] = 0.75f;
    image.grid = 2;
    const auto blob = image.toBlob();

    OstrelAudioProcessor processor;
    const auto before = stateOf (processor);
    // One byte short is enough to refuse the whole blob; no field that is still complete in it is
    // taken over.
    processor.setStateInformation (blob.getData(), stateBytes - 1);
    EXPECT_EQ (stateOf (processor), before);
    processor.setStateInformation (nullptr, stateBytes);
    processor.setStateInformation (blob.getData(), 0);
    EXPECT_EQ (stateOf (processor), before);

    // The 16 extra bytes must leave no trace: the state written afterwards equals the blob without
    // them.
    juce::MemoryBlock longer (blob);
    longer.append ("sixteen bytes!!!", 16);
    restore (processor, longer);
    EXPECT_EQ (stateOf (processor), blob);
}

// A value that is not finite falls back to the default of its place, while a finite one is limited
// to 0 to 1. The infinity in table 2 tells the two rules apart, since limiting it would give 1
// where the flat value is 0.
TEST (OstrelState, BadValuesAreReplacedOrLimitedAndIndicesChecked)
{
    auto image = StateImage::defaults();
    image.tables[0][0] = nan;   // volume: flat value 1
    image.tables[2][1] = inf;   // low-cut: flat value 0
    image.tables[1][2] = -0.5f; // limited to 0
    image.tables[3][3] = 7.0f;  // limited to 1
    image.parameters[0] = nan;  // default
    image.parameters[1] = -inf; // default
    image.parameters[2] = 3.0f; // limited to 1
    image.parameters[4] = -1.0f;
    image.grid = 99;
    image.page = -4;
    image.width = nan;

    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());

    // Parameters 0 and 1, the grid, the page and the width are not set here because the defaults
    // are what must come back for them.
    auto expected = StateImage::defaults();
    expected.tables[0][0] = 1.0f;
    expected.tables[2][1] = 0.0f;
    expected.tables[1][2] = 0.0f;
    expected.tables[3][3] = 1.0f;
    expected.parameters[2] = 1.0f;
    expected.parameters[4] = 0.0f;
    EXPECT_EQ (stateOf (processor), expected.toBlob());
    EXPECT_EQ (processor.getGridIndex(), 0);
    EXPECT_EQ (processor.getEnvelopePage(), 0);

    // Page 5 is the first index past the five tables. An index out of range goes back to 0 and is
    // not pulled to the nearest valid one, which would be page 4.
    auto page = StateImage::defaults();
    page.page = 5;
    page.grid = 8;
    restore (processor, page.toBlob());
    EXPECT_EQ (processor.getEnvelopePage(), 0);
    EXPECT_EQ (processor.getGridIndex(), 0);
}

TEST (OstrelState, PageResetFlattensOnlyThatTable)
{
    auto image = StateImage::defaults();
    for (auto& table : image.tables)
        for (auto& v : table)
            v = 0.5f;
    OstrelAudioProcessor processor;
    restore (processor, image.toBlob());
    // The restore has marked the tables dirty. Taking the marks here means that the one found
    // after each reset comes from that reset.
    for (int page = 0; page < 5; ++page)
        processor.getTable (page).takeDirty();

    const float flat[5] = { 1.0f, 1.0f, 0.0f, 1.0f, 0.0f };
    for (int page = 0; page < 5; ++page)
    {
        processor.resetTable (page);
        EXPECT_TRUE (processor.getTable (page).takeDirty()) << page;
        for (int i = 0; i < 736; ++i)
            ASSERT_EQ (processor.getTable (page).getPoint (i), flat[page]) << page;
        // Pages are reset in ascending order, so the next table still holds 0.5 unless a reset
        // reached too far. The last page has no next one.
        if (page < 4)
        {
            EXPECT_EQ (processor.getTable (page + 1).getPoint (0), 0.5f) << page;
        }
    }
    processor.resetTable (5); // no such page: nothing happens
    processor.resetTable (-1);
}

TEST (OstrelState, RestoreTellsListenersAsynchronously)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;

    OstrelAudioProcessor processor;
    auto& broadcaster = processor.getStateRestoredBroadcaster();
    // Delivers whatever construction may have left pending before the listener is added, so the
    // count covers the restore alone.
    broadcaster.dispatchPendingMessages();
    broadcaster.addChangeListener (&counter);
    restore (processor, StateImage::defaults().toBlob());
    EXPECT_EQ (counter.count, 0); // not from the restoring thread
    // Delivers the pending message at once on this thread, so the test needs no running message
    // loop.
    broadcaster.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 1);
    broadcaster.removeChangeListener (&counter);
}
} // namespace ostrel::test
