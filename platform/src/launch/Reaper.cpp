#include "Reaper.h"

#include "platform/EventCounter.h"
#include "platform/Launch.h"
#include "platform/ThreadStart.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::launch {
namespace {

struct Child {
    pid_t pid;
    int descriptor;  // readable once the child has exited; -1 when none could be had
};

// How often children without a descriptor are looked at, each by its own pid: well within a second of their exit.
constexpr int kLookMilliseconds = 200;

struct Reaper {
    std::mutex mutex;  // guards the fields below
    std::vector<Child> children;
    int wake = -1;  // an eventfd: a child added, or stopping
    bool stopping = false;
    std::thread thread;
};

Reaper& TheReaper() {
    static Reaper* const reaper = new Reaper;  // kept to the very end: a launch may come after the reaper ended
    return *reaper;
}

// Whether the child without a descriptor is gone: collected now, or by someone else already. A wait for its own
// pid never takes the status of another child of this process.
bool CollectedByPid(pid_t pid) {
    int status = 0;
    const pid_t waited = ::waitpid(pid, &status, WNOHANG);
    return waited == pid || (waited < 0 && errno == ECHILD);
}

// Collects the children whose descriptors said they exited (or that someone else collected already) and those
// without a descriptor that have exited, and forgets them.
void CollectExited(Reaper& reaper, const std::vector<pid_t>& exited) {
    std::lock_guard<std::mutex> lock(reaper.mutex);
    for (auto it = reaper.children.begin(); it != reaper.children.end();) {
        bool done = false;
        if (it->descriptor < 0) {
            done = CollectedByPid(it->pid);
        } else {
            for (const pid_t pid : exited) done = done || pid == it->pid;
            if (done) {
                int status = 0;
                ::waitpid(it->pid, &status, WNOHANG);
                ::close(it->descriptor);
            }
        }
        it = done ? reaper.children.erase(it) : it + 1;
    }
}

void Run() {
    Reaper& reaper = TheReaper();
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<pid_t> pids;
        bool looking = false;  // a child without a descriptor waits to be looked at
        {
            std::lock_guard<std::mutex> lock(reaper.mutex);
            if (reaper.stopping) return;
            watched.push_back(pollfd{reaper.wake, POLLIN, 0});
            for (const Child& child : reaper.children) {
                if (child.descriptor < 0) {
                    looking = true;
                    continue;
                }
                watched.push_back(pollfd{child.descriptor, POLLIN, 0});
                pids.push_back(child.pid);
            }
        }
        if (::poll(watched.data(), watched.size(), looking ? kLookMilliseconds : -1) < 0) continue;
        if ((watched[0].revents & POLLIN) != 0) {
            TakeEventCount(watched[0].fd);
        }
        std::vector<pid_t> exited;
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents != 0) exited.push_back(pids[i - 1]);
        }
        if (!exited.empty() || looking) CollectExited(reaper, exited);
    }
}

}  // namespace

void Reap(pid_t child) {
    // None on a kernel without process descriptors (ENOSYS) or with the descriptor table full: the child is
    // then looked at by its pid.
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    Reaper& reaper = TheReaper();
    std::lock_guard<std::mutex> lock(reaper.mutex);
    reaper.children.push_back(Child{child, descriptor});
    if (!reaper.thread.joinable()) {
        reaper.wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        reaper.thread = platform::StartThread(&Run);
    }
    AddToEventCounter(reaper.wake);
}

}  // namespace platform::launch

namespace platform {

void EndLaunchReaper() {
    launch::Reaper& reaper = launch::TheReaper();
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(reaper.mutex);
        if (!reaper.thread.joinable()) return;
        thread.swap(reaper.thread);
        reaper.stopping = true;
        AddToEventCounter(reaper.wake);
    }
    thread.join();
    std::lock_guard<std::mutex> lock(reaper.mutex);
    // Children still running are the system's now: once this process exits, they are collected for it.
    for (const launch::Child& child : reaper.children) {
        if (child.descriptor >= 0) ::close(child.descriptor);
    }
    reaper.children.clear();
    ::close(reaper.wake);
    reaper.wake = -1;
    reaper.stopping = false;
}

}  // namespace platform
