#pragma once
// Threads as the platform makes them: created suspended, given a priority, resumed, and joined. Every thread
// of the services goes through the installed ThreadLauncher, so tests put in one that runs bodies when told and
// fails on demand. A thread is never terminated: whoever stops waiting for it detaches it.
//
// Priorities are the platform's eight levels, 0 (time critical) to 7 (idle), 3 being normal. They are advisory:
// a level below normal (4 to 7) lowers the host thread's scheduling priority; a level above normal is only
// recorded, since raising a thread needs rights an ordinary process does not have.

#include <chrono>
#include <functional>
#include <memory>

namespace platform {

// The level a new thread runs at, and the number of levels.
constexpr int kThreadPriorityNormal = 3;
constexpr int kThreadPriorityLevels = 8;

// One launched thread. Destroying a thread that still runs detaches it.
class Thread {
public:
    virtual ~Thread() = default;

    // Lets a suspended thread run its body; false when it cannot (it then never runs).
    virtual bool Resume() = 0;
    // Sets the priority level (0 to 7); false for a level outside them. Any time, from any thread.
    virtual bool SetPriority(int level) = 0;
    // The level last set (3 until one is).
    virtual int GetPriority() const = 0;
    // Waits until the body has returned, with no time-out. A thread never resumed has nothing to wait for.
    virtual void Join() = 0;
    // Waits at most `timeout` on the process's clock; true when the body has returned (or never will run).
    virtual bool JoinFor(std::chrono::milliseconds timeout) = 0;
    // Stops owning the thread: it runs on and its end is nobody's concern.
    virtual void Detach() = 0;
};

class ThreadLauncher {
public:
    virtual ~ThreadLauncher() = default;
    // A new suspended thread that will run `body` once resumed; null when it cannot be created.
    virtual std::unique_ptr<Thread> CreateSuspended(std::function<void()> body) = 0;
};

// The launcher in force: the host's threads unless a test installed another.
ThreadLauncher& CurrentThreadLauncher();

// Installs the process-wide launcher (not owned; it must outlive its installation). nullptr restores the
// host's. Returns the previously installed one (nullptr for the host's).
ThreadLauncher* InstallThreadLauncher(ThreadLauncher* launcher);

}  // namespace platform
