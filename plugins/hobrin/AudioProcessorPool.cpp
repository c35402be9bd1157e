/*
 * Edits the rows under two locks taken in a fixed order: the message lock for the whole call, then
 * the row guard just around the lines that change the vectors. Listeners are told after the guard
 * is released but with the message lock still held, so a callback may itself read or edit the
 * pool. Reads here take the message lock alone, since no edit can run without it.
 */
#include "AudioProcessorPool.h"

#include "HobrinAudioProcessor.h"

#include <algorithm>
#include <thread>

namespace hobrin
{
AudioProcessorPool& AudioProcessorPool::getInstance()
{
    static AudioProcessorPool pool;
    return pool;
}

// The exchange returns the previous flag, so the loop ends once this thread turns false into true.
// The flag is not recursive: a second RowEdit on the same thread would spin forever.
AudioProcessorPool::RowEdit::RowEdit (const AudioProcessorPool& p) noexcept : pool (p)
{
    // An audio thread holds the guard only while it walks one row, without blocking.
    while (pool.rowGuard.exchange (true, std::memory_order_acquire))
        std::this_thread::yield();
}

AudioProcessorPool::RowEdit::~RowEdit() noexcept
{
    // The release pairs with the acquire in the next exchange, so the next holder sees the
    // finished edit.
    pool.rowGuard.store (false, std::memory_order_release);
}

void AudioProcessorPool::addListener (Listener* listener)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    listeners.push_back (listener);
}

void AudioProcessorPool::removeListener (Listener* listener)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

int AudioProcessorPool::addProcessor (HobrinAudioProcessor* processor, int row)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);

    // Must come before the RowEdit below, because addRow takes the guard itself. The new row stays
    // even if the call then fails: row 2 on an empty pool creates row 0 and returns -1.
    if (rows.empty())
        addRow();

    if (processor == nullptr || findRowUnguarded (processor) >= 0 || ! rowExists (row))
        return -1;

    int index = 0;
    {
        // push_back may reallocate the members, which would invalidate an audio thread's walk.
        const RowEdit edit (*this);
        auto& members = rows[(size_t) row];
        members.push_back (processor);
        index = (int) members.size() - 1;
    }
    notifyRowChanged (row);
    return index;
}

int AudioProcessorPool::joinRow (HobrinAudioProcessor* processor, int row)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);

    if (rows.empty())
        addRow();

    if (processor == nullptr || findRowUnguarded (processor) >= 0 || ! rowExists (row))
        return -1;

    int index = 0;
    {
        const RowEdit edit (*this);
        auto& members = rows[(size_t) row];
        if (! members.empty())
            processor->takeCrossoversOf (*members.front());
        members.push_back (processor);
        index = (int) members.size() - 1;
    }
    notifyRowChanged (row);
    return index;
}

void AudioProcessorPool::removeProcessor (HobrinAudioProcessor* processor, bool notify)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);

    // Null gives -1 here, as both ways into a row reject it.
    const int row = findRowUnguarded (processor);
    if (row < 0)
        return;

    {
        const RowEdit edit (*this);
        auto& members = rows[(size_t) row];
        // Later members move down: removing A from {A, B, C} makes B the first, so indices
        // returned earlier no longer hold.
        members.erase (std::remove (members.begin(), members.end(), processor), members.end());
    }
    if (notify)
        notifyRowChanged (row);
}

int AudioProcessorPool::getNumRows() const
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    return (int) rows.size();
}

int AudioProcessorPool::findRow (const HobrinAudioProcessor* processor) const
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    return findRowUnguarded (processor);
}

// The caller must hold the message lock or the row guard; tryVisitRowOf holds only the guard.
int AudioProcessorPool::findRowUnguarded (const HobrinAudioProcessor* processor) const noexcept
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (auto* member : rows[r])
            if (member == processor)
                return (int) r;
    return -1;
}

int AudioProcessorPool::getRowSize (int row) const
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    return rowExists (row) ? (int) rows[(size_t) row].size() : 0;
}

int AudioProcessorPool::addRow()
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    int index = 0;
    {
        const RowEdit edit (*this);
        rows.emplace_back();
        index = (int) rows.size() - 1;
    }
    notifyRowAdded (index);
    return index;
}

HobrinAudioProcessor* AudioProcessorPool::getFirstInRow (int row) const
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    return rowExists (row) && ! rows[(size_t) row].empty() ? rows[(size_t) row].front() : nullptr;
}

AudioProcessorPool::Row AudioProcessorPool::getRowMembers (int row) const
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    return rowExists (row) ? rows[(size_t) row] : Row {};
}

void AudioProcessorPool::ensureRows (int numRows)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    // Each pass notifies separately: going from 1 row to 4 reports rows 1, 2 and 3.
    while ((int) rows.size() < numRows)
        addRow();
}

void AudioProcessorPool::notifyRowAdded (int row)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    if (! rowExists (row))
        return;
    // Looping over a copy keeps the iteration valid when a callback adds or removes listeners.
    const auto toTell = listeners;
    for (auto* listener : toTell)
        listener->rowAdded (rows[(size_t) row], row);
}

void AudioProcessorPool::notifyRowChanged (int row)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    if (! rowExists (row))
        return;
    const auto toTell = listeners;
    for (auto* listener : toTell)
        listener->rowChanged (rows[(size_t) row], row);
}

void AudioProcessorPool::notifyParameterChanged (HobrinAudioProcessor* processor, int parameterIndex)
{
    const std::lock_guard<std::recursive_mutex> lock (messageMutex);
    // May be -1; listeners are still told, unlike in the two row notifications.
    const int row = findRowUnguarded (processor);
    const auto toTell = listeners;
    for (auto* listener : toTell)
        listener->parameterChanged (processor, parameterIndex, row);
}
} // namespace hobrin
