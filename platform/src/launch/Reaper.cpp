#include "Reaper.h"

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
    int descriptor;  // readable once the child has exited
};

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

void Poke(int wake) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake, &one, sizeof one);
}

// Collects the children that have exited (or that someone else collected already) and forgets them.
void CollectExited(Reaper& reaper, const std::vector<pid_t>& exited) {
    std::lock_guard<std::mutex> lock(reaper.mutex);
    for (auto it = reaper.children.begin(); it != reaper.children.end();) {
        bool done = false;
        for (const pid_t pid : exited) done = done || pid == it->pid;
        if (done) {
            int status = 0;
            ::waitpid(it->pid, &status, WNOHANG);
            ::close(it->descriptor);
            it = reaper.children.erase(it);
        } else {
            ++it;
        }
    }
}

void Run() {
    Reaper& reaper = TheReaper();
    for (;;) {
        std::vector<pollfd> watched;
        std::vector<pid_t> pids;
        {
            std::lock_guard<std::mutex> lock(reaper.mutex);
            if (reaper.stopping) return;
            watched.push_back(pollfd{reaper.wake, POLLIN, 0});
            for (const Child& child : reaper.children) {
                watched.push_back(pollfd{child.descriptor, POLLIN, 0});
                pids.push_back(child.pid);
            }
        }
        if (::poll(watched.data(), watched.size(), -1) < 0) continue;
        if ((watched[0].revents & POLLIN) != 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(watched[0].fd, &count, sizeof count);
        }
        std::vector<pid_t> exited;
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents != 0) exited.push_back(pids[i - 1]);
        }
        if (!exited.empty()) CollectExited(reaper, exited);
    }
}

}  // namespace

void Reap(pid_t child) {
    const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (descriptor < 0) return;
    Reaper& reaper = TheReaper();
    std::lock_guard<std::mutex> lock(reaper.mutex);
    reaper.children.push_back(Child{child, descriptor});
    if (!reaper.thread.joinable()) {
        reaper.wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        reaper.thread = platform::StartThread(&Run);
    }
    Poke(reaper.wake);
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
        launch::Poke(reaper.wake);
    }
    thread.join();
    std::lock_guard<std::mutex> lock(reaper.mutex);
    // Children still running are the system's now: once this process exits, they are collected for it.
    for (const launch::Child& child : reaper.children) ::close(child.descriptor);
    reaper.children.clear();
    ::close(reaper.wake);
    reaper.wake = -1;
    reaper.stopping = false;
}

}  // namespace platform
