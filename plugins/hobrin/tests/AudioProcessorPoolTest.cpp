/*
 * Checks how the pool groups processors into rows, what it reports to listeners and how it answers
 * for bad rows or absent members. The first three tests use a local pool, filled by hand, so that
 * row contents and notifications are predictable. The last uses the process-wide pool, which
 * instances join when constructed, and so depends on no other instance being alive.
 */
#include "AudioProcessorPool.h"
#include "HobrinAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hobrin
{
namespace
{
// Logs the row of each callback in call order. Each kind has its own vector, so the order between
// different kinds is not recorded.
struct RecordingListener : AudioProcessorPool::Listener
{
    std::vector<int> added, changed;
    std::vector<std::pair<int, int>> parameters; // (parameter index, row)
    void rowAdded (const AudioProcessorPool::Row&, int row) override { added.push_back (row); }
    void rowChanged (const AudioProcessorPool::Row&, int row) override { changed.push_back (row); }
    void parameterChanged (HobrinAudioProcessor*, int parameterIndex, int row) override
    {
        parameters.emplace_back (parameterIndex, row);
    }
};

// Processors for the tests of a pool of their own (they are members of the process-wide pool
// too, which the tests here do not look at).
std::vector<std::unique_ptr<HobrinAudioProcessor>> makeProcessors (int count)
{
    std::vector<std::unique_ptr<HobrinAudioProcessor>> processors;
    for (int i = 0; i < count; ++i)
        processors.push_back (std::make_unique<HobrinAudioProcessor>());
    return processors;
}
} // namespace

TEST (AudioProcessorPool, KeepsMembersInJoinOrderAndRefusesDuplicates)
{
    AudioProcessorPool pool;
    RecordingListener listener;
    pool.addListener (&listener);
    auto p = makeProcessors (3);

    EXPECT_EQ (pool.getNumRows(), 0);
    // The returned number is the position within the row, which is why the first member of row 1
    // also gets 0 further down; -1 means refused.
    EXPECT_EQ (pool.addProcessor (p[0].get(), 0), 0); // the first add makes row 0
    EXPECT_EQ (pool.getNumRows(), 1);
    EXPECT_EQ (pool.addProcessor (p[1].get(), 0), 1);
    EXPECT_EQ (pool.addProcessor (p[1].get(), 0), -1);
    EXPECT_EQ (pool.getRowSize (0), 2);
    EXPECT_EQ (pool.addProcessor (p[2].get(), 5), -1); // no such row
    EXPECT_EQ (pool.findRow (p[2].get()), -1);

    EXPECT_EQ (pool.addRow(), 1);
    EXPECT_EQ (pool.addProcessor (p[2].get(), 1), 0);
    EXPECT_EQ (pool.addProcessor (p[2].get(), 0), -1); // already in row 1
    EXPECT_EQ (pool.findRow (p[2].get()), 1);
    EXPECT_EQ (pool.getFirstInRow (0), p[0].get());

    // One entry comes from the row made by the first add and one from `addRow`. The three
    // successful adds account for the changes, and the refused ones leave no trace.
    EXPECT_EQ (listener.added, (std::vector<int> { 0, 1 }));
    EXPECT_EQ (listener.changed, (std::vector<int> { 0, 0, 1 }));

    pool.notifyParameterChanged (p[2].get(), 1);
    ASSERT_EQ (listener.parameters.size(), 1u);
    EXPECT_EQ (listener.parameters[0], std::make_pair (1, 1));
}

TEST (AudioProcessorPool, RemovalKeepsOrderAndLeavesEmptyRows)
{
    AudioProcessorPool pool;
    auto p = makeProcessors (3);
    pool.ensureRows (8);
    EXPECT_EQ (pool.getNumRows(), 8);
    for (auto& processor : p)
        pool.addProcessor (processor.get(), 0);

    // Registered after the adds, so only the removals below are recorded.
    RecordingListener listener;
    pool.addListener (&listener);
    pool.addListener (&listener);
    // If just one of the two entries went, the listener would end up registered twice and the
    // removal below would log row 0 twice.
    pool.removeListener (&listener); // every occurrence
    pool.addListener (&listener);

    pool.removeProcessor (p[1].get(), true);
    EXPECT_EQ (pool.getRowMembers (0), (AudioProcessorPool::Row { p[0].get(), p[2].get() }));
    EXPECT_EQ (listener.changed, (std::vector<int> { 0 }));

    pool.removeProcessor (p[1].get(), true); // in no row: nothing
    // With false as the second argument the members leave silently, so the log still holds the
    // single entry from the first removal.
    pool.removeProcessor (p[0].get(), false);
    pool.removeProcessor (p[2].get(), false);
    EXPECT_EQ (listener.changed, (std::vector<int> { 0 }));
    // Emptied rows stay in place, so row indices remain valid; queries for rows that do not exist
    // give null or 0.
    EXPECT_EQ (pool.getNumRows(), 8);
    EXPECT_EQ (pool.getRowSize (0), 0);
    EXPECT_EQ (pool.getFirstInRow (0), nullptr);
    EXPECT_EQ (pool.getFirstInRow (42), nullptr);
    EXPECT_EQ (pool.getRowSize (-1), 0);
}

TEST (AudioProcessorPool, VisitsOnlyTheRowOfAMember)
{
    AudioProcessorPool pool;
    auto p = makeProcessors (3);
    pool.ensureRows (2);
    pool.addProcessor (p[0].get(), 0);
    pool.addProcessor (p[1].get(), 1);
    pool.addProcessor (p[2].get(), 1);

    AudioProcessorPool::Row seen;
    EXPECT_TRUE (pool.tryVisitRowOf (p[2].get(), [&] (const AudioProcessorPool::Row& row) { seen = row; }));
    EXPECT_EQ (seen, (AudioProcessorPool::Row { p[1].get(), p[2].get() }));

    pool.removeProcessor (p[2].get(), true);
    // For a processor in no row the visitor must not run at all, which the `FAIL` in its body
    // enforces.
    EXPECT_FALSE (pool.tryVisitRowOf (p[2].get(), [&] (const AudioProcessorPool::Row&) { FAIL(); }));
}

TEST (AudioProcessorPool, ProcessWidePoolStartsEveryInstanceInRowZeroOfEightRows)
{
    auto& pool = AudioProcessorPool::getInstance();
    // An assertion that stops the test, since the exact row contents checked below make sense only
    // from an empty row 0.
    ASSERT_EQ (pool.getRowSize (0), 0) << "an earlier test left an instance alive";
    auto first = std::make_unique<HobrinAudioProcessor>();
    EXPECT_GE (pool.getNumRows(), 8);
    EXPECT_EQ (pool.getFirstInRow (0), first.get());
    auto second = std::make_unique<HobrinAudioProcessor>();
    EXPECT_EQ (pool.getRowMembers (0), (AudioProcessorPool::Row { first.get(), second.get() }));
    // Destroying an instance is expected to take it out of the shared pool, leaving the second as
    // the sole member.
    first.reset();
    EXPECT_EQ (pool.getRowMembers (0), (AudioProcessorPool::Row { second.get() }));
}
} // namespace hobrin
