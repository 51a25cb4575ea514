#pragma once
// Kill trials for stores: a child process writes changes in a loop and tells the parent, through a pipe, each
// change its store reported saved; the parent kills it with SIGKILL at a random moment, and a check then reopens
// the store and looks for every reported change. A few trials in CI; PARVEL_KILL_TRIALS asks for more by hand,
// PARVEL_KILL_SEED repeats a run (the seed is printed with every failure).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

// The child's side of the pipe: Saved tells the parent that the store reported this change saved.
class SavedReporter {
public:
    explicit SavedReporter(int fd) : fd_(fd) {}
    // One line a change; the text must not hold a line break. Small lines reach the parent whole or not at all.
    void Saved(const std::string& change);

private:
    int fd_;
};

struct KillTrialOptions {
    // Trials when PARVEL_KILL_TRIALS is not set.
    int defaultTrials = 4;
    // The kill falls at a random moment up to this long after the child's first report, or at its end when the
    // kill is only a guard (`randomKill` false: the child is meant to end on its own).
    std::chrono::microseconds longestRun{std::chrono::milliseconds(150)};
    bool randomKill = true;
    // A child that reports nothing within this time fails the trial (it hangs, or cannot open its store).
    std::chrono::milliseconds firstReportWithin{std::chrono::seconds(20)};
    // False for a trial that leaves its store unable to start over (a full disk stays full): it runs
    // defaultTrials times, whatever PARVEL_KILL_TRIALS asks.
    bool repeatable = true;
};

// What one trial left: the changes reported saved, in order, and whether the child ended on its own before
// the kill (a writer that stops early tests nothing past its end).
struct KillTrialOutcome {
    int trial = 0;
    std::vector<std::string> saved;
    bool endedBeforeKill = false;
};

// Trials to run: PARVEL_KILL_TRIALS when set to a positive number, else the default.
int KillTrialCount(int defaultTrials);

// The child's body: opens the store, writes in a loop, calls reporter.Saved after each change reported saved.
// It runs in a forked child, which ends with _exit; it must not touch the parent's open stores.
using KillTrialWriter = std::function<void(int trial, SavedReporter& reporter)>;
// The parent's check after each kill (gtest assertions); it sees the store exactly as the kill left it.
using KillTrialCheck = std::function<void(const KillTrialOutcome& outcome)>;

// Runs the trials (KillTrialCount of them, or defaultTrials when not repeatable): each forks a writer, kills it at
// a random point, reaps it and runs the check. Stops at the first trial whose check fails. A trial fails when the
// child reports nothing in time, or exits with an error.
void RunKillTrials(const KillTrialWriter& write, const KillTrialCheck& check, const KillTrialOptions& options = {});

// Runs body in a forked child and returns its exit status as waitpid gives it: the child ends with _exit(0) when
// body returns, _exit(1) when it throws. For tests with two processes on one store. The child ends with the
// test's thread at the latest (testkit::EndWithParent).
int RunInChild(const std::function<void()>& body);

// Starts body in a forked child without waiting; WaitForChild reaps it and gives the exit status as above. A child
// still running after a guard of 60 s, which only a hung child reaches, is killed: the test fails and the status
// is -1.
int StartChild(const std::function<void()>& body);
int WaitForChild(int pid);

}  // namespace testkit
