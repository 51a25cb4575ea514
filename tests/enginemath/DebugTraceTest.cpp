/*
 * Checks the lines that ondrel::Debug hands to its handlers: formatted text, raw text and assert
 * reports. A test constructs a TraceCapture before it traces, then compares what was collected, as
 * narrow strings through Lines() or as 16-bit units through Units(). The length tests pin the
 * limit of 4095 for both widths, and the last test traces from several threads at once. The
 * expected assert reports spell out source names and line numbers, so those are part of what is
 * checked.
 */
#include "kit/TraceCapture.h"

#include "Bstrlib/BString.h"
#include "ondrel/Debug.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;

TEST(DebugTrace, FormatsSixteenBitLinesWithTheSystemFormatter) {
    TraceCapture capture;
    const Bstrlib::BString name(u"Scene");
    ondrel::Debug::Trace(u"%ls has %d nodes (%s)\n", name, 12, u"\u00e9t\u00e9");
    EXPECT_THAT(capture.Lines(), ElementsAre("Scene has 12 nodes (\u00e9t\u00e9)\n"));
}

TEST(DebugTrace, NarrowLinesAreUtf8InFormatAndText) {
    TraceCapture capture;
    // In a narrow format %s takes UTF-8 bytes while %ls takes 16-bit text, and both end up in the
    // same line.
    ondrel::Debug::Trace("caf\xc3\xa9 %s=%d %ls", "na\xc3\xafve", 7, u"\u4e2d");
    EXPECT_THAT(capture.Lines(), ElementsAre("caf\u00e9 na\u00efve=7 \u4e2d"));
}

TEST(DebugTrace, RawTraceDeliversTheTextUnformatted) {
    TraceCapture capture;
    // No argument is passed for the %d, so the text must not reach a formatter.
    ondrel::Debug::RawTrace(u"100% %d done");
    EXPECT_THAT(capture.Lines(), ElementsAre("100% %d done"));
}

TEST(DebugTrace, HandlersHearEveryLineInConnectionOrder) {
    TraceCapture first;
    TraceCapture second;
    ondrel::Debug::Trace(u"one");
    ondrel::Debug::RawTrace(u"two");
    // Both captures are connected at once and each must hold both lines, so one handler hearing a
    // line does not use it up for the other.
    EXPECT_THAT(first.Lines(), ElementsAre("one", "two"));
    EXPECT_THAT(second.Lines(), ElementsAre("one", "two"));
}

TEST(DebugTrace, AssertFailureReportsConditionSourceAndLine) {
    TraceCapture capture;
    ondrel::Debug::AssertFailure(u"count > 0", u"Movie", 412);
    EXPECT_THAT(capture.Lines(),
                ElementsAre("ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - count > 0 in Movie at line 412"));
}

TEST(DebugTrace, AssertMacroReportsOnlyAFalseConditionAndGivesItsTruth) {
    TraceCapture capture;
    const int count = 3;
    // The true condition must leave no line behind: the capture below holds only the report from
    // the second call.
    EXPECT_TRUE(ONDREL_ASSERT(count == 3, u"Movie", 10));
    EXPECT_FALSE(ONDREL_ASSERT(count < 0, u"Movie", 11));
    EXPECT_THAT(capture.Lines(),
                ElementsAre("ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - count < 0 in Movie at line 11"));
}

// One length to try: `length` units are sent, and `delivered` units must arrive in the last line.
// `reported` says whether an assert report comes before it.
struct OverlongCase {
    const char* name;
    bool narrow;
    std::size_t length;
    bool reported;
    std::size_t delivered;
};

class DebugTraceLength : public ::testing::TestWithParam<OverlongCase> {};

// A line is held to 4095 units (16-bit) or 4095 bytes (narrow); a longer one is reported first and then
// delivered cut short.
TEST_P(DebugTraceLength, LongLinesAreReportedAndCut) {
    const OverlongCase& c = GetParam();
    TraceCapture capture;
    if (c.narrow) {
        // 'n' takes one byte in UTF-8, so for this text the byte limit and the number of units
        // delivered agree.
        const std::string text(c.length, 'n');
        ondrel::Debug::Trace("%s", text.c_str());
    } else {
        const std::u16string text(c.length, u'w');
        ondrel::Debug::Trace(u"%s", text);
    }
    const std::vector<std::u16string> lines = capture.Units();
    // Stops the test on a wrong count, because front() and back() below need a line to read.
    ASSERT_EQ(lines.size(), c.reported ? 2u : 1u);
    if (c.reported) {
        const std::string report = platform::Utf16ToUtf8(lines.front());
        // The narrow and the 16-bit path report different line numbers, which shows which of them
        // cut the text.
        EXPECT_EQ(report, std::string("ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - false in Debug at line ") +
                              (c.narrow ? "39" : "19"));
    }
    EXPECT_EQ(lines.back(), std::u16string(c.delivered, c.narrow ? u'n' : u'w'));
}

INSTANTIATE_TEST_SUITE_P(Lines, DebugTraceLength,
                         ::testing::Values(OverlongCase{"wide_fits", false, 4095, false, 4095},
                                           OverlongCase{"wide_over", false, 5000, true, 4095},
                                           OverlongCase{"narrow_fits", true, 4095, false, 4095},
                                           OverlongCase{"narrow_over", true, 4096, true, 4095}),
                         [](const ::testing::TestParamInfo<OverlongCase>& info) { return info.param.name; });

TEST(DebugTrace, NarrowLimitCountsUtf8Bytes) {
    TraceCapture capture;
    // 2100 two-byte characters are 4200 bytes: over the limit although only 2100 units long.
    std::string text;
    for (int i = 0; i < 2100; ++i) {
        text += "\xc3\xa9";
    }
    ondrel::Debug::Trace("%s", text.c_str());
    const std::vector<std::u16string> lines = capture.Units();
    ASSERT_EQ(lines.size(), 2u);
    // 4095 bytes hold 2047 whole characters; the cut half character reads as one replacement character.
    EXPECT_EQ(lines.back(), std::u16string(2047, u'\u00e9') + u'\ufffd');
}

TEST(DebugTrace, LinesFromManyThreadsArriveWhole) {
    TraceCapture capture;
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value, since the loop goes on changing it while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < kLinesEach; ++i) {
                ondrel::Debug::Trace(u"thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        // The lines are read only after the threads have been joined, so no call to Trace is still
        // under way.
        thread.join();
    }
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
    for (const std::string& line : lines) {
        // The regex has to match the whole line, so two lines mixed together would fail. The order
        // of lines is left open, as the threads may interleave.
        EXPECT_THAT(line, ::testing::MatchesRegex("thread [0-9] line [0-9]+"));
    }
}

}  // namespace
