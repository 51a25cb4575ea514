/*
 * Turns a writer's report lines into structured results. ReportedChangesOf pairs each "try" with
 * the "done" after it, while RunFullDiskTrial runs a writer under a file size limit and splits its
 * reports into saved changes and the final refusal.
 */
#include "kit/DurabilityTrials.h"

#include "kit/StoreFileChecks.h"

#include <sstream>

namespace testkit {

std::vector<ReportedChange> ReportedChangesOf(const std::vector<std::string>& lines) {
    std::vector<ReportedChange> changes;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "try") {
            ReportedChange change;
            words >> change.verb >> std::ws;
            std::getline(words, change.subject);
            changes.push_back(change);
        } else if (word == "done" && !changes.empty()) {
            // "done 17" gives the latest try the answer "17". A bare "done" leaves the answer
            // empty but still marks the change done.
            words >> std::ws;
            std::getline(words, changes.back().answer);
            changes.back().done = true;
        }
    }
    return changes;
}

void RunFullDiskTrial(const FullDiskWriter& write, const std::function<void(const FullDiskOutcome&)>& check,
                      rlim_t limit) {
    KillTrialOptions options;
    options.defaultTrials = 1;
    options.repeatable = false;
    // The writer ends on its own at the limit; the kill only stops one that never meets it.
    options.longestRun = std::chrono::seconds(60);
    options.randomKill = false;
    RunKillTrials(
        [&](int, SavedReporter& reporter) {
            // Set before the writer starts, so its first write already falls under the limit.
            LimitFileSizes(limit);
            write(reporter);
        },
        [&](const KillTrialOutcome& outcome) {
            ASSERT_TRUE(outcome.endedBeforeKill) << "the limit was never reached";
            // Two reports are the minimum: one saved change and the refusal. A failed ASSERT
            // returns from this callback, so check is not called.
            ASSERT_GE(outcome.saved.size(), 2u) << "nothing was saved before the limit";
            const std::string& last = outcome.saved.back();
            const std::string refused = "refused ";
            ASSERT_EQ(last.rfind(refused, 0), 0u) << "the last report is no refusal: " << last;
            check(FullDiskOutcome{{outcome.saved.begin(), outcome.saved.end() - 1}, last.substr(refused.size())});
        },
        options);
}

}  // namespace testkit
