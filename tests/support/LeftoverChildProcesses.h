#pragma once

// The framework starts short-lived helper processes of its own (it asks /usr/bin/gsettings for the
// desktop theme when a window system starts) and waits only 200 ms for them. Under
// AddressSanitizer a process forked from a multi-threaded one can hang for good in the
// sanitizer's allocator before it reaches exec; it then outlives the test and spins on a core.
// Test programs end every child they still have before they exit.

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/types.h>

namespace harvelin::testing
{
inline void endLeftoverChildProcesses()
{
    // Each thread lists the children it started.
    if (DIR* tasks = ::opendir ("/proc/self/task"))
    {
        while (const dirent* task = ::readdir (tasks))
        {
            if (task->d_name[0] == '.')
                continue;

            std::ifstream children (std::string ("/proc/self/task/") + task->d_name + "/children");
            for (long pid = 0; children >> pid;)
                if (pid > 0)
                    ::kill (static_cast<pid_t> (pid), SIGKILL);
        }
        ::closedir (tasks);
    }
}

/** Calls endLeftoverChildProcesses when it goes out of scope. */
struct LeftoverChildProcessGuard
{
    LeftoverChildProcessGuard() = default;
    LeftoverChildProcessGuard (const LeftoverChildProcessGuard&) = delete;
    LeftoverChildProcessGuard& operator= (const LeftoverChildProcessGuard&) = delete;
    ~LeftoverChildProcessGuard() { endLeftoverChildProcesses(); }
};
} // namespace harvelin::testing
