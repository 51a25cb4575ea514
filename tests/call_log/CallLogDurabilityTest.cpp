// The call log's file keeps every call it reported saved: across kills at any point and on a full disk.

#include "CallLogFixture.h"

#include "kit/DurabilityTrials.h"
#include "kit/StoreFileChecks.h"
#include "platform/DevicePath.h"

#include <set>

namespace call_log_test {
namespace {

using StartTimes = std::set<std::uint64_t>;

// Reduces the open log to its start times, which identify the calls here because Call() gives each
// n its own start, 1000 * n. A set also takes the log's order out of the comparison.
StartTimes StoredStarts() {
    StartTimes starts;
    for (const CallLogEntry& entry : calllog::Calls()) starts.insert(entry.startTime);
    return starts;
}

class CallLogDurabilityTest : public CallLogFixture {
protected:
    std::filesystem::path File() const { return platform::GetDeviceRoot() / "calllog.db"; }
};

TEST_F(CallLogDurabilityTest, EveryCallReportedSavedSurvivesAKill) {
    // Lives outside both lambdas, so it carries over from one trial's check to the next, as the
    // file does.
    StartTimes expected;
    testkit::RunKillTrials(
        [this](int trial, testkit::SavedReporter& reporter) {
            if (!calllog::UseLogFile(File(), "")) throw std::runtime_error("the log file cannot be used");
            // Adds calls and deletes every third one again, each told before and after the log kept it.
            for (std::uint64_t i = 1;; ++i) {
                // Each trial numbers its calls from its own million: trial 2 with i = 5 gives n =
                // 2000005 and start 2000005000. Starts from different trials cannot meet while a
                // trial adds fewer than a million calls.
                const std::uint64_t n = static_cast<std::uint64_t>(trial) * 1000000 + i;
                reporter.Saved("try add " + std::to_string(1000 * n));
                if (!calllog::AddCall(Call(CallDirection::Incoming, n, u"555"))) throw std::runtime_error("refused");
                reporter.Saved("done");
                if (i % 3 == 0) {
                    // The call added just before this one. At i = 3 the second call goes and the
                    // first and third stay; the range gone to gone + 10 is exactly that call's
                    // start and end.
                    const std::uint64_t gone = 1000 * (n - 1);
                    reporter.Saved("try delete " + std::to_string(gone));
                    if (platform::CallLogDeleteRecord(gone, gone + 10) != platform::S_OK) {
                        throw std::runtime_error("a delete was refused");
                    }
                    reporter.Saved("done");
                }
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            ASSERT_EQ(calllog::UseLogFile(File(), "").state, platform::StoreFileState::Opened);
            // Copied out before the reset, which empties the log in memory.
            const StartTimes stored = StoredStarts();
            calllog::Reset();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            testkit::ExpectKeptAsReported(stored, expected, testkit::ReportedChangesOf(outcome.saved),
                                          [](StartTimes& starts, const testkit::ReportedChange& change) {
                                              // The subject is the start time written after "try
                                              // add" or "try delete", so replaying the reports
                                              // rebuilds the set the file should hold.
                                              const std::uint64_t start = std::stoull(change.subject);
                                              if (change.verb == "add") starts.insert(start);
                                              if (change.verb == "delete") starts.erase(start);
                                          });
        });
}

TEST_F(CallLogDurabilityTest, AFullDiskIsAnErrorToTheCallerAndLosesNothingReportedSaved) {
    ASSERT_TRUE(calllog::UseLogFile(File(), ""));
    calllog::Reset();
    // A long note in every call fills the disk after fewer calls.
    const std::u16string note(2000, u'n');
    testkit::RunFullDiskTrial(
        [&](testkit::SavedReporter& reporter) {
            if (!calllog::UseLogFile(File(), "")) throw std::runtime_error("the log file cannot be used");
            for (std::uint64_t n = 1; n < 10000; ++n) {
                CallLogEntry call = Call(CallDirection::Outgoing, n, u"555");
                call.note = note;
                if (!calllog::AddCall(call)) {
                    // Sends the count held in memory at the refusal; after 12 saved calls it has
                    // to read 12.
                    reporter.Saved("refused " + std::to_string(calllog::Calls().size()));
                    return;
                }
                // Reached only once AddCall has accepted the call, so every number reported is one
                // the file must still hold.
                reporter.Saved(std::to_string(1000 * n));
            }
        },
        [&](const testkit::FullDiskOutcome& outcome) {
            // The log in memory holds what the file kept, and no more.
            EXPECT_EQ(outcome.refusal, std::to_string(outcome.saved.size()));
            ASSERT_TRUE(calllog::UseLogFile(File(), ""));
            StartTimes reported;
            for (const std::string& start : outcome.saved) reported.insert(std::stoull(start));
            // Equality works both ways: no reported call may be missing, and the refused one may
            // not have reached the file.
            EXPECT_EQ(StoredStarts(), reported);
            calllog::Reset();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            EXPECT_EQ(testkit::ModeOf(File()), 0600u);
        });
}

}  // namespace
}  // namespace call_log_test
