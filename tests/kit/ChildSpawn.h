#pragma once
// The processes the tests start (a shell, a helper, an X server) end with the test at the latest, however it ends:
// a failed assertion that returns before the test's own kill, an exception, or the test program killed outright
// (CTest's time-out kills the program alone, and its destructors never run). Each child starts in a process
// group of its own and is killed by the kernel when the thread that started it ends; KillChild then reaches what
// the child started in turn.
//
// The child also starts with signal dispositions the test chooses rather than those the runner inherited: a suite
// started under nohup, or as a script's background job, ignores SIGINT and SIGHUP, and a child would inherit that.
// It starts with no signal blocked and SIGTERM, SIGINT, SIGHUP and SIGPIPE at their default action, but for the
// signals named in `ignored`, which it starts with ignored.

#include <sys/types.h>

#include <csignal>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// One descriptor the child starts with: `target` becomes a copy of this process's descriptor `from`, or the file
// at `path` opened with `flags`. The child has no other descriptor of this process's that is close-on-exec.
struct ChildDescriptor {
    static ChildDescriptor Copy(int target, int from) { return {target, from, {}, 0}; }
    static ChildDescriptor Open(int target, std::string path, int flags) {
        return {target, -1, std::move(path), flags};
    }

    int target = -1;
    int from = -1;
    std::string path;
    int flags = 0;
};

// How a child starts, beyond its program, arguments and environment.
struct ChildStart {
    std::vector<ChildDescriptor> descriptors;  // applied in this order
    std::vector<int> ignored;                  // ending signals it starts with ignored
    bool searchPath = false;                   // a program named without a '/' is looked up in PATH
    // What the child gets when the thread that started it ends: SIGTERM for a program that must tidy up on its way
    // out (an X server's lock file and socket), whose group is then orphaned and continued if it was stopped.
    int endSignal = SIGKILL;
};

// Starts the program as posix_spawn would: 0 once the child runs it, or the error number (the program could
// not be found or run; no child is left then). The child ends when the calling thread does, so a thread that
// starts one must outlive it (a test's own thread does).
int SpawnChild(pid_t* pid, const char* path, char* const argv[], char* const envp[], const ChildStart& start = {});

// Kills the child and every process left in its group, and collects the child.
void KillChild(pid_t pid);

// Waits for the child to end by itself and collects it: its wait status; nullopt when it still ran after the
// guard (a bound only a hung child reaches; it is killed and collected then) or was no child to collect.
std::optional<int> CollectChild(pid_t pid, std::chrono::milliseconds guard = std::chrono::seconds(30));

// For a child forked without a new program image (a copy of the test that writes, holds or crashes): called
// first thing in the child, with the parent's process id from before the fork, it makes the child end with the
// forking thread, and ends it at once when the parent has gone already.
void EndWithParent(pid_t parent);

}  // namespace testkit
