#pragma once
// What the stores' durability tests share: reading the changes a killed writer reported, checking that a store
// kept every one of them (the change the kill interrupted whole or not at all), and the full-disk trial.

#include "kit/KillTrials.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <string>
#include <vector>

namespace testkit {

// One change a writer tried: it reports "try <verb> <subject>" before asking the store, and "done [<answer>]"
// (an id the store gave, say) once the store reported the change saved.
struct ReportedChange {
    std::string verb;
    std::string subject;
    std::string answer;
    bool done = false;
};

// The changes of one trial in order; only the last can be not done (the kill fell while the store had it).
std::vector<ReportedChange> ReportedChangesOf(const std::vector<std::string>& lines);

// After a kill: `stored` (what the reopened store holds) must be `expected` (what it held before the trial) with
// every change reported done applied, and the interrupted change applied in full or not at all. `apply` changes
// contents as a change does. `expected` becomes `stored`, for the next trial.
template <class Contents, class Apply>
void ExpectKeptAsReported(const Contents& stored, Contents& expected, const std::vector<ReportedChange>& changes,
                          Apply apply) {
    for (const ReportedChange& change : changes) {
        if (change.done) apply(expected, change);
    }
    Contents withPending = expected;
    if (!changes.empty() && !changes.back().done) apply(withPending, changes.back());
    EXPECT_TRUE(stored == expected || stored == withPending)
        << stored.size() << " kept, " << expected.size() << " reported saved";
    expected = stored;
}

// What a full-disk writer reported: the changes its store saved, in order, and the store's answer to the first
// change it refused.
struct FullDiskOutcome {
    std::vector<std::string> saved;
    std::string refusal;
};

// The writer reports each change saved, and at the first refusal "refused <answer>", then returns.
using FullDiskWriter = std::function<void(SavedReporter& reporter)>;

// Runs the writer once in a child whose files may not grow past `limit` bytes, as on a full disk (once whatever
// PARVEL_KILL_TRIALS asks: the disk stays full). Fails when the writer never met the limit, saved nothing before
// it, or reported anything after the refusal; else `check` sees what it reported.
void RunFullDiskTrial(const FullDiskWriter& write, const std::function<void(const FullDiskOutcome&)>& check,
                      rlim_t limit = 256 * 1024);

}  // namespace testkit
