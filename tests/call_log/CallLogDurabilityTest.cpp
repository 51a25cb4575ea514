// The call log's file keeps every call it reported saved: across kills at any point and on a full disk.

#include "CallLogFixture.h"

#include "kit/KillTrials.h"
#include "kit/StoreFileChecks.h"
#include "platform/DevicePath.h"

#include <set>
#include <sstream>

namespace call_log_test {
namespace {

using StartTimes = std::set<std::uint64_t>;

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
    StartTimes expected;
    testkit::RunKillTrials(
        [this](int trial, testkit::SavedReporter& reporter) {
            if (!calllog::UseLogFile(File(), "")) throw std::runtime_error("the log file cannot be used");
            // Adds calls and deletes every third one again, each told before and after the log kept it.
            for (std::uint64_t i = 1;; ++i) {
                const std::uint64_t n = static_cast<std::uint64_t>(trial) * 1000000 + i;
                reporter.Saved("try add " + std::to_string(1000 * n));
                if (!calllog::AddCall(Call(CallDirection::Incoming, n, u"555"))) throw std::runtime_error("refused");
                reporter.Saved("done");
                if (i % 3 == 0) {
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
            std::string pendingVerb;
            std::uint64_t pendingStart = 0;
            for (const std::string& line : outcome.saved) {
                std::istringstream words(line);
                std::string word;
                words >> word;
                if (word == "try") {
                    words >> pendingVerb >> pendingStart;
                } else if (pendingVerb == "add") {
                    expected.insert(pendingStart);
                    pendingVerb.clear();
                } else if (pendingVerb == "delete") {
                    expected.erase(pendingStart);
                    pendingVerb.clear();
                }
            }
            ASSERT_EQ(calllog::UseLogFile(File(), "").state, platform::StoreFileState::Opened);
            const StartTimes stored = StoredStarts();
            calllog::Reset();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            // The change the kill interrupted may or may not be there; every other one must be.
            StartTimes withPending = expected;
            if (pendingVerb == "add") withPending.insert(pendingStart);
            if (pendingVerb == "delete") withPending.erase(pendingStart);
            EXPECT_TRUE(stored == expected || stored == withPending)
                << stored.size() << " calls kept, " << expected.size() << " reported";
            expected = stored;
        });
}

TEST_F(CallLogDurabilityTest, AFullDiskIsAnErrorToTheCallerAndLosesNothingReportedSaved) {
    ASSERT_TRUE(calllog::UseLogFile(File(), ""));
    calllog::Reset();
    const std::u16string note(2000, u'n');
    testkit::KillTrialOptions options;
    options.defaultTrials = 1;
    options.longestRun = std::chrono::seconds(60);
    testkit::RunKillTrials(
        [&](int, testkit::SavedReporter& reporter) {
            testkit::LimitFileSizes(256 * 1024);
            if (!calllog::UseLogFile(File(), "")) throw std::runtime_error("the log file cannot be used");
            for (std::uint64_t n = 1; n < 10000; ++n) {
                CallLogEntry call = Call(CallDirection::Outgoing, n, u"555");
                call.note = note;
                if (!calllog::AddCall(call)) {
                    reporter.Saved("refused " + std::to_string(calllog::Calls().size()));
                    return;
                }
                reporter.Saved(std::to_string(1000 * n));
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            ASSERT_TRUE(outcome.endedBeforeKill) << "the limit was never reached";
            ASSERT_GE(outcome.saved.size(), 2u);
            // The log in memory holds what the file kept, and no more.
            EXPECT_EQ(outcome.saved.back(), "refused " + std::to_string(outcome.saved.size() - 1));
            ASSERT_TRUE(calllog::UseLogFile(File(), ""));
            StartTimes reported;
            for (std::size_t i = 0; i + 1 < outcome.saved.size(); ++i) reported.insert(std::stoull(outcome.saved[i]));
            EXPECT_EQ(StoredStarts(), reported);
            calllog::Reset();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            EXPECT_EQ(testkit::ModeOf(File()), 0600u);
        },
        options);
}

}  // namespace
}  // namespace call_log_test
