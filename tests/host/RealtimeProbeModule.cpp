// A module loaded at run time by the real-time bracket's self-test, like a plug-in: its calls to
// the C library must reach the real-time check of the executable that loaded it.
#include <cstdlib>
#include <pthread.h>

extern "C" __attribute__ ((visibility ("default"))) void* harvelinProbeAllocate (int bytes)
{
    return std::malloc ((size_t) bytes);
}

extern "C" __attribute__ ((visibility ("default"))) void harvelinProbeRelease (void* block)
{
    std::free (block);
}

// Locks `outer`, then (when given) `inner` while holding `outer`, and releases both.
extern "C" __attribute__ ((visibility ("default"))) void harvelinProbeLock (pthread_mutex_t* outer, pthread_mutex_t* inner)
{
    pthread_mutex_lock (outer);

    if (inner != nullptr)
    {
        pthread_mutex_lock (inner);
        pthread_mutex_unlock (inner);
    }

    pthread_mutex_unlock (outer);
}

// The module's own thread-local storage, which the C library sets up for each thread on its
// first touch.
thread_local char probeThreadLocal[4096];

extern "C" __attribute__ ((visibility ("default"))) int harvelinProbeTouchThreadLocal (int index)
{
    probeThreadLocal[index % 4096] = (char) index;
    return probeThreadLocal[(index * 7) % 4096];
}
