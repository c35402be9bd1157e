// The real-time bracket catches what it must: an allocation or a nested lock inside it ends the
// process with a report, also when the call comes from a module loaded at run time (as a plug-in
// is); a first-level lock (the host-held callback lock) and anything outside it pass.
#include "RealtimeBracket.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <mutex>
#include <thread>

namespace harvelin::hosttest
{
namespace
{
struct ProbeModule
{
    ProbeModule() : handle (dlopen (HARVELIN_REALTIME_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL))
    {
        if (handle != nullptr)
        {
            allocate = reinterpret_cast<void* (*) (int)> (dlsym (handle, "harvelinProbeAllocate"));
            release = reinterpret_cast<void (*) (void*)> (dlsym (handle, "harvelinProbeRelease"));
            lock = reinterpret_cast<void (*) (pthread_mutex_t*, pthread_mutex_t*)> (dlsym (handle, "harvelinProbeLock"));
            touchThreadLocal = reinterpret_cast<int (*) (int)> (dlsym (handle, "harvelinProbeTouchThreadLocal"));
        }
    }

    ~ProbeModule()
    {
        if (handle != nullptr)
            dlclose (handle);
    }

    bool isLoaded() const { return allocate != nullptr && release != nullptr && lock != nullptr && touchThreadLocal != nullptr; }

    void* handle;
    void* (*allocate) (int) = nullptr;
    void (*release) (void*) = nullptr;
    void (*lock) (pthread_mutex_t*, pthread_mutex_t*) = nullptr;
    int (*touchThreadLocal) (int) = nullptr;
};

// A default mutex, set up with pthread_mutex_init (PTHREAD_MUTEX_INITIALIZER spells its null
// pointers as 0).
struct DefaultMutex
{
    DefaultMutex() { pthread_mutex_init (&mutex, nullptr); }
    pthread_mutex_t mutex;
};

DefaultMutex outer, inner;
pthread_mutex_t* const outerLock = &outer.mutex;
pthread_mutex_t* const innerLock = &inner.mutex;

class RealtimeBracket : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! isRealtimeCheckActive())
            GTEST_SKIP() << "built without the RealtimeSanitizer runtime";

        GTEST_FLAG_SET (death_test_style, "threadsafe");
        ASSERT_TRUE (probe.isLoaded()) << dlerror();
    }

    ProbeModule probe;
};

void* volatile keep = nullptr;

TEST_F (RealtimeBracket, AllocationInsideEndsTheProcess)
{
    EXPECT_EXIT ({
        const ScopedRealtime realtime;
        keep = std::malloc (64);
    }, ::testing::ExitedWithCode (1), "malloc");
}

TEST_F (RealtimeBracket, AllocationInLoadedModuleEndsTheProcess)
{
    EXPECT_EXIT ({
        const ScopedRealtime realtime;
        keep = probe.allocate (64);
    }, ::testing::ExitedWithCode (1), "malloc");
}

TEST_F (RealtimeBracket, LockTakenWhileHoldingAnotherEndsTheProcess)
{
    EXPECT_EXIT ({
        const ScopedRealtime realtime;
        probe.lock (outerLock, innerLock);
    }, ::testing::ExitedWithCode (1), "pthread_mutex_lock");
}

TEST_F (RealtimeBracket, StandardMutexInsideTheCallbackLockEndsTheProcess)
{
    EXPECT_EXIT ({
        static std::mutex pluginsOwnMutex;
        const ScopedRealtime realtime;
        pthread_mutex_lock (outerLock);
        pluginsOwnMutex.lock();
        pluginsOwnMutex.unlock();
        pthread_mutex_unlock (outerLock);
    }, ::testing::ExitedWithCode (1), "pthread_mutex_lock");
}

TEST_F (RealtimeBracket, FirstLevelLockPasses)
{
    {
        const ScopedRealtime realtime;
        probe.lock (outerLock, nullptr);
        probe.lock (outerLock, nullptr);
    }

    SUCCEED();
}

// A new audio thread's first touch of a loaded module's thread-local storage makes the C library
// allocate that storage: the library's work, once per thread, not the plug-in's.
TEST_F (RealtimeBracket, ThreadLocalStorageOfLoadedModuleOnNewThreadPasses)
{
    for (int round = 0; round < 3; ++round)
    {
        int result = -1;
        std::thread audio ([&]
        {
            const ScopedRealtime realtime;
            result = probe.touchThreadLocal (round + 1);
        });
        audio.join();
        EXPECT_EQ (result, 0);
    }
}

TEST_F (RealtimeBracket, OutsideTheBracketEverythingPasses)
{
    keep = probe.allocate (64);
    probe.release (keep);
    probe.lock (outerLock, innerLock);
    SUCCEED();
}
} // namespace
} // namespace harvelin::hosttest

int main (int argc, char** argv)
{
    harvelin::hosttest::initialiseRealtimeCheck();
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
