#pragma once

namespace ostrel
{
class EnvelopeTable;
class EnvelopeEditor;

/** Brackets every change the envelope editor makes to a table.

    The Ostrel editor implements it with the processor's callback lock, the lock the framework
    holds around every audio block, so a drawing stroke never changes a table in the middle of a
    block. lock() and unlock() always come in pairs, on the message thread, around one mouse
    event's writes.
*/
class EnvelopeCallback
{
public:
    /** Called before the editor writes `table`; blocks while an audio block runs. */
    virtual void lock (EnvelopeTable& table, EnvelopeEditor& source) = 0;
    /** Called after the editor's writes to `table`. */
    virtual void unlock (EnvelopeTable& table, EnvelopeEditor& source) = 0;
    virtual ~EnvelopeCallback() = default;
};
} // namespace ostrel
