/*
 * Runs a function on a host thread that first waits and enters the function after Resume. The
 * handle and the thread share one state block, whose mutex guards the flags and the priority and
 * whose condition announces each change of the flags. Destroying the handle cancels a thread that
 * was not resumed and lets a resumed one run on. Threads come from the installed launcher, or from
 * the built-in one when none is installed.
 */
#include "platform/Threads.h"

#include "platform/Clock.h"
#include "platform/ThreadStart.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

// A level below normal as a niceness: each level one step further from the scheduler's favour than the process.
// Levels at or above normal leave the host's priority as it is.
void ApplyLowering(pid_t thread, int level) {
    // A zero id means the thread has not stored its own yet; it applies the stored level itself
    // later.
    if (thread == 0 || level <= kThreadPriorityNormal) return;
    constexpr int kNicest = 19;
    // Higher levels mean lower priority: from a niceness of 18, two levels past normal give 19,
    // not 20.
    const int niceness = std::min(::getpriority(PRIO_PROCESS, 0) + level - kThreadPriorityNormal, kNicest);
    // Advisory: a host that refuses keeps the thread at its priority.
    [[maybe_unused]] const int ignored = ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), niceness);
}

// What the host thread and its handle share: the thread may outlive a handle that detached it.
struct HostThreadState {
    std::mutex mutex;
    std::condition_variable changed;
    bool resumed = false;
    bool abandoned = false;  // the handle went before resuming: the body never runs
    bool finished = false;
    int priority = kThreadPriorityNormal;
    // The kernel's thread id, which setpriority takes; zero until the thread runs.
    pid_t thread = 0;
};

void RunHostThread(const std::shared_ptr<HostThreadState>& state, const std::function<void()>& body) {
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        state->thread = static_cast<pid_t>(::syscall(SYS_gettid));
        // The condition is tested before waiting, so a Resume that came before this point is not
        // lost.
        state->changed.wait(lock, [&] { return state->resumed || state->abandoned; });
        if (state->abandoned) return;
        // Applies a level set while suspended before the body starts.
        ApplyLowering(state->thread, state->priority);
    }
    // Runs without the mutex, so calls on the handle do not block for as long as the body runs.
    body();
    std::lock_guard<std::mutex> lock(state->mutex);
    state->finished = true;
    state->changed.notify_all();
}

class HostThread final : public Thread {
public:
    explicit HostThread(std::function<void()> body) : state_(std::make_shared<HostThreadState>()) {
        // The thread holds its own reference to the state, which therefore survives the handle.
        thread_ = platform::StartThread([state = state_, body = std::move(body)] { RunHostThread(state, body); });
    }

    ~HostThread() override {
        bool resumed = false;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            resumed = state_->resumed;
            if (!resumed) {
                state_->abandoned = true;
                state_->changed.notify_all();
            }
        }
        if (!thread_.joinable()) return;
        if (resumed) {
            thread_.detach();
        } else {
            // The mutex is free again by now; the waiting thread needs it to wake and see that it
            // was abandoned.
            thread_.join();  // it only waited for its resumption
        }
    }

    bool Resume() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Fails once the thread was joined or detached; a repeated Resume before that succeeds and
        // changes nothing.
        if (state_->abandoned || !thread_.joinable()) return false;
        state_->resumed = true;
        state_->changed.notify_all();
        return true;
    }

    bool SetPriority(int level) override {
        if (level < 0 || level >= kThreadPriorityLevels) return false;
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->priority = level;
        // Before resumption storing the level is enough. After the end the host may give the id to
        // another thread, so it is no longer used.
        if (state_->resumed && !state_->finished) ApplyLowering(state_->thread, level);
        return true;
    }

    int GetPriority() const override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->priority;
    }

    void Join() override {
        // Joining a suspended thread would block with nobody to resume it. WasResumed gives the
        // mutex back before the join, because the thread needs it to mark itself finished.
        if (!WasResumed() || !thread_.joinable()) return;
        thread_.join();
    }

    bool JoinFor(std::chrono::milliseconds timeout) override {
        if (!WasResumed() || !thread_.joinable()) return true;
        Clock& clock = CurrentClock();
        // A negative timeout becomes zero, and the upper bound keeps the value within a DWORD.
        const DWORD milliseconds = static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, 0x7FFFFFFF));
        const std::int64_t deadline = clock.Counter() + MillisecondsToTicks(milliseconds);
        std::unique_lock<std::mutex> lock(state_->mutex);
        // Tested before the time, so a finished thread gives true even with a timeout of zero.
        while (!state_->finished) {
            // Computed anew each round, so early wakeups do not lengthen the wait. 500 ticks left
            // at 1000 per second wait half a second.
            const std::int64_t remaining = deadline - clock.Counter();
            if (remaining <= 0) return false;
            // A manual clock moves without telling anyone here: look at it again every few milliseconds.
            const auto slice = clock.IsManual()
                                   ? std::chrono::duration<double>(0.005)
                                   : std::chrono::duration<double>(static_cast<double>(remaining) /
                                                                   static_cast<double>(clock.Frequency()));
            state_->changed.wait_for(lock, slice);
        }
        lock.unlock();
        // The body has returned by now, so this waits just for the thread's own end.
        thread_.join();
        return true;
    }

    void Detach() override {
        if (thread_.joinable()) thread_.detach();
    }

private:
    bool WasResumed() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->resumed;
    }

    std::shared_ptr<HostThreadState> state_;
    std::thread thread_;
};

class HostThreadLauncher final : public ThreadLauncher {
public:
    std::unique_ptr<Thread> CreateSuspended(std::function<void()> body) override {
        try {
            return std::make_unique<HostThread>(std::move(body));
        } catch (const std::system_error&) {
            return nullptr;
        }
    }
};

HostThreadLauncher g_HostLauncher;
std::atomic<ThreadLauncher*> g_Installed{nullptr};

}  // namespace

ThreadLauncher& CurrentThreadLauncher() {
    // Pairs with the exchange below, so a launcher built before its installation is seen complete.
    ThreadLauncher* installed = g_Installed.load(std::memory_order_acquire);
    return installed != nullptr ? *installed : g_HostLauncher;
}

// Returns the launcher installed before, and null brings the built-in one back. The pointer is not
// owned, so the launcher must outlive its use.
ThreadLauncher* InstallThreadLauncher(ThreadLauncher* launcher) {
    return g_Installed.exchange(launcher, std::memory_order_acq_rel);
}

}  // namespace platform
