#include "kit/ChildSpawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace testkit {
namespace {

// The program a child runs: as named, or the first executable of that name along PATH; empty when none is.
std::string ProgramPath(const char* path, bool searchPath) {
    const std::string name(path);
    if (!searchPath || name.find('/') != std::string::npos) return name;
    const char* const list = std::getenv("PATH");
    std::istringstream folders(list != nullptr ? list : "/usr/local/bin:/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Asks for the signal when the thread that forked this process ends, and ends at once when it has already.
void EndWithParentBy(pid_t parent, int signal) {
    if (::prctl(PR_SET_PDEATHSIG, signal) != 0 || ::getppid() != parent) ::_exit(127);
}

// Tells the parent why the child could not run its program, and ends the child.
[[noreturn]] void Fail(int report) {
    const int error = errno;
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

// The child's side between fork and exec: system calls only, since another thread of the parent may have held a
// lock of the allocator at the fork.
[[noreturn]] void RunChild(pid_t parent, const char* program, char* const argv[], char* const envp[],
                           const ChildStart& start, int report) {
    ::setpgid(0, 0);
    EndWithParentBy(parent, start.endSignal);
    int highest = 2;
    for (const ChildDescriptor& descriptor : start.descriptors) highest = std::max(highest, descriptor.target);
    // The report's descriptor must not be one the child is given.
    report = ::fcntl(report, F_DUPFD_CLOEXEC, highest + 1);
    if (report < 0) ::_exit(127);
    for (const ChildDescriptor& descriptor : start.descriptors) {
        const int source =
            descriptor.path.empty() ? descriptor.from : ::open(descriptor.path.c_str(), descriptor.flags, 0666);
        if (source < 0) Fail(report);
        if (source == descriptor.target) {
            if (::fcntl(source, F_SETFD, 0) != 0) Fail(report);
            continue;
        }
        if (::dup2(source, descriptor.target) < 0) Fail(report);
        if (!descriptor.path.empty()) ::close(source);
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        const bool ignored = std::find(start.ignored.begin(), start.ignored.end(), signal) != start.ignored.end();
        action.sa_handler = ignored ? SIG_IGN : SIG_DFL;
        if (::sigaction(signal, &action, nullptr) != 0) Fail(report);
    }
    sigset_t none;
    sigemptyset(&none);
    if (::sigprocmask(SIG_SETMASK, &none, nullptr) != 0) Fail(report);
    ::execve(program, argv, envp);
    Fail(report);
}

}  // namespace

int SpawnChild(pid_t* pid, const char* path, char* const argv[], char* const envp[], const ChildStart& start) {
    const std::string program = ProgramPath(path, start.searchPath);
    if (program.empty()) return ENOENT;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        return error;
    }
    if (child == 0) RunChild(parent, program.c_str(), argv, envp, start, report[1]);
    ::close(report[1]);
    // The pipe closes with the child's exec, or carries the reason it did not get there.
    int error = 0;
    ssize_t count = 0;
    do {
        count = ::read(report[0], &error, sizeof error);
    } while (count < 0 && errno == EINTR);
    ::close(report[0]);
    if (count == static_cast<ssize_t>(sizeof error)) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        return error;
    }
    *pid = child;
    return 0;
}

void KillChild(pid_t pid) {
    if (pid <= 0) return;
    // The group first, while the child, still uncollected, keeps its number from being taken by another group.
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<int> CollectChild(pid_t pid, std::chrono::milliseconds guard) {
    const auto end = std::chrono::steady_clock::now() + guard;
    auto pause = std::chrono::microseconds(500);
    for (;;) {
        int status = 0;
        const pid_t collected = ::waitpid(pid, &status, WNOHANG);
        if (collected == pid) return status;
        if (collected < 0 && errno != EINTR) return std::nullopt;
        if (std::chrono::steady_clock::now() >= end) {
            KillChild(pid);
            return std::nullopt;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
    }
}

void EndWithParent(pid_t parent) { EndWithParentBy(parent, SIGKILL); }

}  // namespace testkit
