#include "RealtimeBracket.h"

#if HARVELIN_RTSAN

#include <link.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C"
{
void __rtsan_init();
void __rtsan_realtime_enter();
void __rtsan_realtime_exit();
void __rtsan_off();
void __rtsan_on();

// The runtime's checking versions of the lock calls (they report inside a bracket, then call
// the C library's).
int ___interceptor_pthread_mutex_lock (pthread_mutex_t*);
int ___interceptor_pthread_mutex_unlock (pthread_mutex_t*);
void* ___interceptor_malloc (size_t);
void* ___interceptor_calloc (size_t, size_t);
void* ___interceptor_realloc (void*, size_t);
}

namespace
{
// Per-thread record of the bracket and of the first-level locks it let through.
struct BracketState
{
    static constexpr int maxAdmitted = 8;

    bool inside = false;
    int depth = 0;                                  // nested brackets
    int locksHeld = 0;                              // locks taken inside the bracket, not yet released
    const void* admitted[maxAdmitted] {};
    int admittedCount[maxAdmitted] {};
};

thread_local BracketState bracket;

int findAdmitted (const void* mutex) noexcept
{
    for (int i = 0; i < BracketState::maxAdmitted; ++i)
        if (bracket.admittedCount[i] > 0 && bracket.admitted[i] == mutex)
            return i;

    return -1;
}

bool admit (const void* mutex) noexcept
{
    if (const auto index = findAdmitted (mutex); index >= 0)
    {
        ++bracket.admittedCount[index];
        return true;
    }

    if (bracket.locksHeld > 0)
        return false;

    for (int i = 0; i < BracketState::maxAdmitted; ++i)
    {
        if (bracket.admittedCount[i] == 0)
        {
            bracket.admitted[i] = mutex;
            bracket.admittedCount[i] = 1;
            return true;
        }
    }

    return false;
}

// The dynamic loader's code: it allocates a loaded module's thread-local storage when a thread
// first touches it (once per thread and module, for example on a new audio thread's first
// callback). That allocation is the C library's, not the plug-in's, and is let through.
std::uintptr_t loaderStart = 0, loaderEnd = 0;

int findLoader (dl_phdr_info* info, size_t, void*)
{
    if (info->dlpi_name == nullptr || std::strstr (info->dlpi_name, "/ld-linux") == nullptr)
        return 0;

    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& header = info->dlpi_phdr[i];

        if (header.p_type != PT_LOAD)
            continue;

        const auto start = (std::uintptr_t) (info->dlpi_addr + header.p_vaddr);
        const auto end = start + (std::uintptr_t) header.p_memsz;

        loaderStart = loaderStart == 0 ? start : std::min (loaderStart, start);
        loaderEnd = std::max (loaderEnd, end);
    }

    return 1;
}

bool calledByLoader (const void* returnAddress) noexcept
{
    const auto address = (std::uintptr_t) returnAddress;
    return address >= loaderStart && address < loaderEnd;
}

template <typename Allocation>
auto allocate (const void* caller, Allocation&& allocation)
{
    if (bracket.inside && calledByLoader (caller))
    {
        __rtsan_off();
        auto result = allocation();
        __rtsan_on();
        return result;
    }

    return allocation();
}
} // namespace

// The allocation functions stand in front of the runtime's interceptors for the same reason.
extern "C" void* malloc (size_t size)
{
    return allocate (__builtin_return_address (0), [&] { return ___interceptor_malloc (size); });
}

extern "C" void* calloc (size_t count, size_t size)
{
    return allocate (__builtin_return_address (0), [&] { return ___interceptor_calloc (count, size); });
}

extern "C" void* realloc (void* block, size_t size)
{
    return allocate (__builtin_return_address (0), [&] { return ___interceptor_realloc (block, size); });
}

// These definitions take the place of the runtime's own (weak) lock interceptors; they are
// exported from the executable so that the hosted plug-ins' calls land here too.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (! bracket.inside)
        return ___interceptor_pthread_mutex_lock (mutex);

    int result = 0;

    if (admit (mutex))
    {
        __rtsan_off();
        result = ___interceptor_pthread_mutex_lock (mutex);
        __rtsan_on();
    }
    else
    {
        result = ___interceptor_pthread_mutex_lock (mutex);
    }

    ++bracket.locksHeld;
    return result;
}

extern "C" int pthread_mutex_unlock (pthread_mutex_t* mutex)
{
    if (! bracket.inside)
        return ___interceptor_pthread_mutex_unlock (mutex);

    if (bracket.locksHeld > 0)
        --bracket.locksHeld;

    if (const auto index = findAdmitted (mutex); index >= 0)
    {
        --bracket.admittedCount[index];
        __rtsan_off();
        const auto result = ___interceptor_pthread_mutex_unlock (mutex);
        __rtsan_on();
        return result;
    }

    return ___interceptor_pthread_mutex_unlock (mutex);
}

namespace harvelin::hosttest
{
bool isRealtimeCheckActive() noexcept { return true; }

void initialiseRealtimeCheck() noexcept
{
    __rtsan_init();
    dl_iterate_phdr (&findLoader, nullptr);
}

ScopedRealtime::ScopedRealtime() noexcept
{
    if (bracket.depth++ == 0)
    {
        const auto depth = bracket.depth;
        bracket = {};
        bracket.depth = depth;
        bracket.inside = true;
    }

    __rtsan_realtime_enter();
}

ScopedRealtime::~ScopedRealtime() noexcept
{
    __rtsan_realtime_exit();

    if (--bracket.depth == 0)
        bracket = {};
}
} // namespace harvelin::hosttest

#else

namespace harvelin::hosttest
{
bool isRealtimeCheckActive() noexcept { return false; }
void initialiseRealtimeCheck() noexcept {}
ScopedRealtime::ScopedRealtime() noexcept = default;
ScopedRealtime::~ScopedRealtime() noexcept = default;
} // namespace harvelin::hosttest

#endif
