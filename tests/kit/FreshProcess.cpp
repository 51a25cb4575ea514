#include "kit/FreshProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testkit {

namespace {

// GoogleTest forwards no events from the story's process, which reports only how it ended: each failure there
// is written to the error output as it happens, and the parent's report of the ending shows that output.
class FailurePrinter final : public testing::ScopedFakeTestPartResultReporter {
public:
    FailurePrinter(InterceptMode mode, testing::TestPartResultArray* failures)
        : ScopedFakeTestPartResultReporter(mode, failures) {}

    void ReportTestPartResult(const testing::TestPartResult& result) override {
        if (result.failed()) {
            std::fprintf(stderr, "%s:%d: Failure\n%s\n",
                         result.file_name() != nullptr ? result.file_name() : "unknown file", result.line_number(),
                         result.message());
            std::fflush(stderr);
        }
        ScopedFakeTestPartResultReporter::ReportTestPartResult(result);
    }
};

bool AnyFailed(const testing::TestPartResultArray& results) {
    for (int i = 0; i < results.size(); ++i) {
        if (results.GetTestPartResult(i).failed()) return true;
    }
    return false;
}

}  // namespace

void InFreshProcess(const std::function<void()>& story) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The failures of other threads, and those of this one even under a reporter the test installed.
            testing::TestPartResultArray otherThreads;
            testing::TestPartResultArray thisThread;
            {
                const FailurePrinter otherThreadsPrinter(FailurePrinter::INTERCEPT_ALL_THREADS, &otherThreads);
                const FailurePrinter thisThreadPrinter(FailurePrinter::INTERCEPT_ONLY_CURRENT_THREAD, &thisThread);
                story();
            }
            std::exit(AnyFailed(otherThreads) || AnyFailed(thisThread) || ::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace testkit
