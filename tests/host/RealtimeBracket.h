#pragma once

// The real-time check around a hosted plug-in's audio callback.
//
// In the optimised test build the RealtimeSanitizer runtime is linked into the host test
// executable (HARVELIN_RTSAN=1). Inside a bracket, any allocation, free, blocking call, file or
// socket I/O, or lock on the calling thread ends the process with a report naming the call.
//
// One kind of lock is let through: the framework's plug-in wrappers lock the processor's callback
// lock before they call processBlock, and a parameter's listener lock while they apply a host's
// parameter change, each while the thread holds no other lock. Such a first-level lock (and
// re-locking one already held) is what a host-held callback lock looks like from inside the
// process; every lock taken while one is held is the plug-in's own code, and is reported. Locks
// in the host's own code are kept outside the bracket (see PluginHost).
//
// In builds without the runtime (the AddressSanitizer build) the bracket does nothing.
namespace harvelin::hosttest
{
/** True when the RealtimeSanitizer runtime is linked in and the bracket checks. */
bool isRealtimeCheckActive() noexcept;

/** Starts the runtime; call once, first thing in main. */
void initialiseRealtimeCheck() noexcept;

/** Marks the calling thread as running real-time code for the lifetime of the object. */
class ScopedRealtime
{
public:
    ScopedRealtime() noexcept;
    ~ScopedRealtime() noexcept;

    ScopedRealtime (const ScopedRealtime&) = delete;
    ScopedRealtime& operator= (const ScopedRealtime&) = delete;
};
} // namespace harvelin::hosttest
