// A story run in a fresh process: its failures reach the report of the test that ran it.

#include "kit/FreshProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The messages of the failures the test reported while running the story in a fresh process, without failing
// this test.
std::vector<std::string> ParentFailures(void (*story)()) {
    testing::TestPartResultArray failures;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        testkit::InFreshProcess(story);
    }
    std::vector<std::string> messages;
    for (int i = 0; i < failures.size(); ++i) messages.push_back(failures.GetTestPartResult(i).message());
    return messages;
}

struct FailingStory {
    const char* name;
    void (*story)();
    std::vector<std::string> shown;
    std::vector<std::string> notShown;
};

void PrintTo(const FailingStory& story, std::ostream* out) { *out << story.name; }

// One test a story: the story's process runs its own test up to the story, so a test with several would run
// the earlier ones' checks there too.
class FailingStoryTest : public testing::TestWithParam<FailingStory> {};

TEST_P(FailingStoryTest, TheParentsFailureHoldsEachFailureOfTheStory) {
    const std::vector<std::string> failures = ParentFailures(GetParam().story);
    ASSERT_EQ(failures.size(), 1u);
    for (const std::string& text : GetParam().shown) {
        EXPECT_NE(failures[0].find(text), std::string::npos) << failures[0];
    }
    for (const std::string& text : GetParam().notShown) {
        EXPECT_EQ(failures[0].find(text), std::string::npos) << failures[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    InFreshProcess, FailingStoryTest,
    testing::Values(
        FailingStory{"FailuresWithTheirPlaces",
                     [] {
                         ADD_FAILURE_AT("story.cpp", 42) << "the first of two";
                         ADD_FAILURE_AT("story.cpp", 43) << "the second of two";
                     },
                     {"story.cpp:42: Failure", "the first of two", "story.cpp:43: Failure", "the second of two"},
                     {}},
        FailingStory{"AFatalFailureEndsTheStory",
                     [] {
                         FAIL() << "fatal words";
                         ADD_FAILURE() << "never reached";
                     },
                     {"FreshProcessTest.cpp:", "fatal words"},
                     {"never reached"}},
        FailingStory{"AFailureOnAnotherThread",
                     [] { std::thread([] { ADD_FAILURE() << "from a thread"; }).join(); },
                     {"from a thread"},
                     {}}),
    [](const testing::TestParamInfo<FailingStory>& info) { return std::string(info.param.name); });

TEST(InFreshProcess, AStoryThatPassesFailsNothing) {
    EXPECT_EQ(ParentFailures([] { EXPECT_EQ(1 + 1, 2); }), std::vector<std::string>{});
}

}  // namespace
