#pragma once

#include <atomic>
#include <mutex>
#include <vector>

namespace hobrin
{
class HobrinAudioProcessor;

/** The one registry of every Hobrin processor in the process, in numbered rows. A row is what
    the editor calls a group: its members share their crossover frequencies, and a newcomer's
    position in its row decides which band it passes at first. The pool keeps lists only; it
    owns no processor.

    Locking. Rows change on the message thread (construction, destruction, group changes) and
    are read there and by every member's audio thread, which propagates crossover changes to the
    other members of its row. So:
    - every change and every message-thread read holds messageMutex (recursive, so a listener may
      read the pool while it is told about a change);
    - a change also holds the row guard while it edits the rows, waiting for any audio thread
      that is walking a row;
    - an audio thread only tries the row guard (tryVisitRowOf): when it is taken it does nothing
      and retries at its next block, so it never blocks. Since removal waits for the guard, no
      audio thread touches a processor after it has left the pool.
    The row guard is an atomic flag, so the audio side makes no system call. */
class AudioProcessorPool
{
public:
    using Row = std::vector<HobrinAudioProcessor*>;

    /** Told about changes of the rows. Calls come on the thread that made the change, with the
        pool's message lock held. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void rowAdded (const Row& row, int rowIndex) = 0;
        virtual void rowChanged (const Row& row, int rowIndex) = 0;
        virtual void parameterChanged (HobrinAudioProcessor* processor, int parameterIndex, int rowIndex) = 0;
    };

    /** The process-wide pool, created at the first call and destroyed when the library unloads. */
    static AudioProcessorPool& getInstance();

    /** A pool of its own (the process-wide one is getInstance()). */
    AudioProcessorPool() = default;
    virtual ~AudioProcessorPool() = default;

    AudioProcessorPool (const AudioProcessorPool&) = delete;
    AudioProcessorPool& operator= (const AudioProcessorPool&) = delete;

    virtual void addListener (Listener* listener);
    /** Removes every occurrence. */
    virtual void removeListener (Listener* listener);

    /** Appends processor to the row (adding a first row when there is none) and returns its
        index in the row; -1 when it is already in a row or the row does not exist. */
    virtual int addProcessor (HobrinAudioProcessor* processor, int row);
    /** Removes processor from its row (the row stays, even when empty); nothing when it is in
        none. On return no audio thread is walking a row that held it. */
    virtual void removeProcessor (HobrinAudioProcessor* processor, bool notify);

    virtual int getNumRows() const;
    /** The first row holding processor, -1 when none. */
    virtual int findRow (const HobrinAudioProcessor* processor) const;
    /** Members in the row, 0 for a row that does not exist. */
    virtual int getRowSize (int row) const;
    /** Appends an empty row and returns its index. */
    virtual int addRow();
    /** The row's first member; null when the row is empty or does not exist. */
    virtual HobrinAudioProcessor* getFirstInRow (int row) const;

    virtual void notifyRowAdded (int row);
    virtual void notifyRowChanged (int row);
    virtual void notifyParameterChanged (HobrinAudioProcessor* processor, int parameterIndex);

    /** Adds empty rows until there are at least numRows. */
    void ensureRows (int numRows);

    /** Joins a processor to a row as one step: when the row has a first member, that member's
        crossover values are copied to the newcomer (set value only, no host notification), then
        the newcomer is appended. Returns the index in the row, or -1 as addProcessor does. No
        crossover change of the row can slip between the copy and the join. */
    int joinRow (HobrinAudioProcessor* processor, int row);

    /** A copy of a row's members (message thread). */
    Row getRowMembers (int row) const;

    /** Audio thread: calls visit (row) with the row holding member, unless the row guard is
        taken or member is in no row; returns whether visit was called. visit must not block. */
    template <typename Visitor>
    bool tryVisitRowOf (const HobrinAudioProcessor* member, Visitor&& visit) const noexcept
    {
        if (rowGuard.exchange (true, std::memory_order_acquire))
            return false;

        const int row = findRowUnguarded (member);
        if (row >= 0)
            visit (static_cast<const Row&> (rows[(size_t) row]));

        rowGuard.store (false, std::memory_order_release);
        return row >= 0;
    }

private:
    // Holds the row guard for the lifetime of the object, waiting for audio threads to leave.
    struct RowEdit
    {
        explicit RowEdit (const AudioProcessorPool& p) noexcept;
        ~RowEdit() noexcept;
        const AudioProcessorPool& pool;
    };

    int findRowUnguarded (const HobrinAudioProcessor* processor) const noexcept;
    bool rowExists (int row) const noexcept { return row >= 0 && row < (int) rows.size(); }

    mutable std::recursive_mutex messageMutex;
    mutable std::atomic<bool> rowGuard { false };
    std::vector<Listener*> listeners;
    std::vector<Row> rows;
};
} // namespace hobrin
