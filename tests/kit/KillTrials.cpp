/*
 * Forks writer processes, kills them with SIGKILL and judges what they left, and also runs single
 * bodies in forked children. RunKillTrials takes its random delays from one seeded generator and
 * calls RunOneTrial, whose steps must keep their order: fork, wait for a first line, wait out the
 * delay, kill, drain the pipe, reap. Reported changes travel as lines from SavedReporter through
 * the pipe into ReportReader and end up in the outcome given to the check. StartChild and
 * WaitForChild use no pipe and share only the child-side helpers with the trials.
 */
#include "kit/KillTrials.h"

#include "kit/ChildSpawn.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>

namespace testkit {

namespace {

using Clock = std::chrono::steady_clock;

// An unset or empty variable gives a fresh random seed; text without a leading number parses as 0,
// which is then used as a fixed seed.
std::uint64_t KillTrialSeed() {
    if (const char* text = std::getenv("PARVEL_KILL_SEED"); text != nullptr && *text != '\0') {
        return std::strtoull(text, nullptr, 10);
    }
    return std::random_device{}();
}

// The parent's end of one child's pipe: gathers whole lines, drops a last line cut off by the kill.
class ReportReader {
public:
    explicit ReportReader(int fd) : fd_(fd) {}
    // The reader owns the descriptor, so copying is deleted: two copies would close the same
    // number twice.
    ~ReportReader() { ::close(fd_); }
    ReportReader(const ReportReader&) = delete;
    ReportReader& operator=(const ReportReader&) = delete;

    // Waits until something arrives or the deadline passes, and reads it.
    void ReadOnce(Clock::time_point deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() < 0) return;
        pollfd poller{fd_, POLLIN, 0};
        // The cast above drops the fraction, so the added 1 rounds up: 2.7 ms left becomes 2 and
        // polls for 3. Without it the last partial millisecond would poll with 0 and spin in the
        // callers' loops.
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()) + 1);
        if (ready > 0) ReadSome();
    }

    // Reads what arrives until the deadline or the end of the pipe.
    void ReadUntil(Clock::time_point deadline) {
        while (open_ && Clock::now() < deadline) ReadOnce(deadline);
    }

    // Reads until the first whole line, the end of the pipe or the deadline.
    void ReadFirstLine(Clock::time_point deadline) {
        while (open_ && lines_.empty() && Clock::now() < deadline) ReadOnce(deadline);
    }

    // Has no deadline: it returns only once no process holds the write end or a read fails, so the
    // child must be killed first.
    void ReadToEnd() {
        while (open_) ReadSome();
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void ReadSome() {
        char buffer[4096];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) return;
        if (got <= 0) {
            open_ = false;
            return;
        }
        pending_.append(buffer, static_cast<std::size_t>(got));
        std::size_t start = 0;
        // Cuts out each finished line and leaves the rest for the next read: "a\nb\nc" yields "a"
        // and "b", start ends at 4, and "c" stays pending.
        for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
            lines_.push_back(pending_.substr(start, end - start));
            start = end + 1;
        }
        pending_.erase(0, start);
    }

    int fd_;
    bool open_ = true;
    std::string pending_;
    std::vector<std::string> lines_;
};

// Uses _exit so that the child never returns into its copy of the test runner, nor runs the exit
// handlers and stream flushes inherited from the parent.
[[noreturn]] void RunChildBody(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        ::_exit(1);
    }
    ::_exit(0);
}

std::string DescribeStatus(int status) {
    std::ostringstream text;
    if (WIFEXITED(status)) {
        text << "exited with " << WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        text << "killed by signal " << WTERMSIG(status);
    } else {
        text << "status " << status;
    }
    return text.str();
}

// One trial: true when the check may run (the child reported and was killed or ended cleanly).
bool RunOneTrial(const KillTrialWriter& write, const KillTrialOptions& options, std::mt19937_64& random,
                 KillTrialOutcome& outcome) {
    int ends[2];
    if (::pipe(ends) != 0) {
        ADD_FAILURE() << "no pipe for the kill trial";
        return false;
    }
    const int trial = outcome.trial;
    // Taken before the fork, because getpid in the child would give the child's own id.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        ADD_FAILURE() << "fork failed for the kill trial";
        return false;
    }
    if (pid == 0) {
        EndWithParent(parent);
        ::close(ends[0]);
        SavedReporter reporter(ends[1]);
        RunChildBody([&] { write(trial, reporter); });
    }
    ::close(ends[1]);
    // The parent's own write end had to be closed first; while it stayed open the pipe would never
    // report its end.
    ReportReader reader(ends[0]);

    // This wait is separate from the random one, so the time spent opening a store does not eat
    // into the kill window. A child that dies early closes the pipe and ends the wait at once.
    reader.ReadFirstLine(Clock::now() + options.firstReportWithin);
    const bool reported = !reader.lines().empty();
    if (reported) {
        // Both bounds are included: the default 150 ms gives 0 to 150000 microseconds.
        std::uniform_int_distribution<std::int64_t> delay(0, options.longestRun.count());
        const std::chrono::microseconds wait =
            options.randomKill ? std::chrono::microseconds(delay(random)) : options.longestRun;
        // Reading goes on during the delay, otherwise a busy writer could fill the pipe and block
        // in Saved instead of writing to its store.
        reader.ReadUntil(Clock::now() + wait);
    }
    ::kill(pid, SIGKILL);
    // Lines written before the kill are still in the pipe's buffer and count as reported, so they
    // are collected afterwards. An already ended child keeps its pid until waitpid below, so the
    // signal cannot hit another process.
    reader.ReadToEnd();
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    outcome.saved = reader.lines();
    // Decided by the wait status, not by timing: exit code 0 counts as ended early and goes on to
    // the check, while exit code 1 or a crash signal fails the trial below.
    outcome.endedBeforeKill = !(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    if (outcome.endedBeforeKill && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ADD_FAILURE() << "the writer " << DescribeStatus(status) << " after " << outcome.saved.size()
                      << " changes reported saved";
        return false;
    }
    // Only a child that was still running fails here; one that exited with 0 and reported nothing
    // goes to the check with an empty list.
    if (!reported && !outcome.endedBeforeKill) {
        ADD_FAILURE() << "the writer reported no change saved within " << options.firstReportWithin.count()
                      << " ms";
        return false;
    }
    return true;
}

}  // namespace

void SavedReporter::Saved(const std::string& change) {
    const std::string line = change + '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        // A write may take only part of the line, so the loop resumes at the first unsent byte.
        const ssize_t done = ::write(fd_, line.data() + written, line.size() - written);
        if (done < 0 && errno == EINTR) continue;
        // The parent is gone: nothing is listening, so there is nothing left to test.
        if (done <= 0) ::_exit(2);
        written += static_cast<std::size_t>(done);
    }
}

int KillTrialCount(int defaultTrials) {
    if (const char* text = std::getenv("PARVEL_KILL_TRIALS"); text != nullptr) {
        // Text such as "abc", "0" or "-3" gives no positive number and falls through to the
        // default; "12x" counts as 12.
        const long trials = std::strtol(text, nullptr, 10);
        if (trials > 0) return static_cast<int>(trials);
    }
    return defaultTrials;
}

void RunKillTrials(const KillTrialWriter& write, const KillTrialCheck& check, const KillTrialOptions& options) {
    const int trials = options.repeatable ? KillTrialCount(options.defaultTrials) : options.defaultTrials;
    const std::uint64_t seed = KillTrialSeed();
    // One generator serves the whole run, so a trial's delay depends on the draws before it:
    // repeating trial 3 means repeating trials 1 and 2 as well.
    std::mt19937_64 random(seed);
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("kill trial " + std::to_string(trial + 1) + " of " + std::to_string(trials) +
                     " (PARVEL_KILL_SEED=" + std::to_string(seed) + ")");
        KillTrialOutcome outcome;
        outcome.trial = trial;
        if (!RunOneTrial(write, options, random, outcome)) return;
        check(outcome);
        // HasFailure covers the whole current test, so a failure recorded before this call also
        // stops the run after one trial.
        if (testing::Test::HasFailure()) return;
    }
}

int StartChild(const std::function<void()>& body) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        EndWithParent(parent);
        RunChildBody(body);
    }
    // Only the parent gets here, with -1 when the fork failed.
    return pid;
}

int WaitForChild(int pid) {
    // Only a hang reaches it: a child may do minutes of real work, such as one of the two hive writers' 300
    // synced saves under the sanitizers on two busy processors (85 s in a clean CI run).
    constexpr std::chrono::seconds kGuard(600);
    const std::optional<int> status = CollectChild(pid, kGuard);
    if (!status) ADD_FAILURE() << "the child " << pid << " did not end within " << kGuard.count() << " s";
    return status.value_or(-1);
}

int RunInChild(const std::function<void()>& body) {
    const int pid = StartChild(body);
    return pid < 0 ? -1 : WaitForChild(pid);
}

}  // namespace testkit
