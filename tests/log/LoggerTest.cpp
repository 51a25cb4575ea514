/*
 * Sends messages through loggers and their manager to recording sinks, then compares what arrived.
 * A message is composed on the stream behind the pointer that Stream returns and is dispatched
 * when its last reference goes, so a one-line logging statement has delivered by its semicolon.
 * Registrations belong to the manager, whether made on it or through a logger, so other loggers of
 * that manager reach the same sinks. Each test builds its own manager, which keeps registrations
 * from carrying over.
 */
#include "RecordingSink.h"

#include "Log/Logger.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using logtest::RecordingSink;
using Strings = std::vector<std::string>;

Log::ScopedLogPtr Channel(Log::LogManager& manager, const char16_t* name) {
    return Log::ScopedLogPtr(new Log::Logger(manager, name));
}

TEST(Logger, ARegistrationTakesMessagesFromItsMinimumLevelUp) {
    // With a minimum of 2, levels 2 and 3 arrive and 0 and 1 do not, so expected is {2, 3}.
    for (Log::Level minimum = 0; minimum <= 3; ++minimum) {
        Log::LogManager manager;
        RecordingSink sink;
        const auto log = Channel(manager, u"Shell");
        log->AddSink(&sink, minimum);
        for (Log::Level level = 0; level <= 3; ++level) {
            EXPECT_EQ(log->IsEnabled(level), level >= minimum) << "minimum " << minimum << " level " << level;
            // Sent whatever IsEnabled said, so the filtering must hold even for callers that do
            // not ask first.
            log->Stream(level)->GetStream() << u"level " << level;
        }
        std::vector<Log::Level> received;
        for (const auto& entry : sink.entries()) received.push_back(entry.level);
        std::vector<Log::Level> expected;
        for (Log::Level level = minimum; level <= 3; ++level) expected.push_back(level);
        EXPECT_EQ(received, expected) << "minimum " << minimum;
    }
}

TEST(Logger, WithoutSinksNothingIsEnabledAndMessagesGoNowhere) {
    Log::LogManager manager;
    const auto log = Channel(manager, u"application");
    for (Log::Level level = 0; level <= 3; ++level) EXPECT_FALSE(log->IsEnabled(level));
    // The result is dereferenced unchecked: Stream must hand out a usable stream even when no sink
    // takes the message.
    log->Stream(3)->GetStream() << u"nobody listens";

    RecordingSink sink;
    log->AddSink(nullptr);  // adds nothing
    EXPECT_FALSE(log->IsEnabled(0));
    log->AddSink(&sink);
    log->RemoveSink(&sink);
    EXPECT_FALSE(log->IsEnabled(0));
    log->Stream(0)->GetStream() << u"still nobody";
    EXPECT_TRUE(sink.entries().empty());
}

TEST(Logger, ChannelFiltersAcceptOnlyTheirOwnChannel) {
    const struct {
        const char16_t* filter;
        const char16_t* channel;
        bool accepted;
    } cases[] = {
        {u"", u"Shell", true},        {u"Shell", u"Shell", true},   {u"Shell", u"shell", false},
        {u"Shel", u"Shell", false},   {u"Shell", u"Shel", false},   {u"Shell", u"ShellX", false},
        {u"Shell", u"power", false},
    };
    // An empty filter takes every channel; otherwise the whole name must match, case included.
    // "Shel" and "ShellX" rule out prefix matching in either direction.
    for (const auto& c : cases) {
        Log::LogManager manager;
        RecordingSink sink;
        const auto log = Channel(manager, c.channel);
        log->AddSink(&sink, c.filter);
        EXPECT_EQ(log->IsEnabled(0), c.accepted);
        log->Stream(0)->GetStream() << u"x";
        EXPECT_EQ(sink.entries().size(), c.accepted ? 1u : 0u);
    }

    // Level and filter together.
    Log::LogManager manager;
    RecordingSink sink;
    manager.AddSink(&sink, 2, u"power");
    // The first message fails on level (1 < 2), the third passes on level (3) but fails on
    // channel, so only "high" meets both conditions.
    Channel(manager, u"power")->Stream(1)->GetStream() << u"low";
    Channel(manager, u"power")->Stream(2)->GetStream() << u"high";
    Channel(manager, u"Shell")->Stream(3)->GetStream() << u"other channel";
    EXPECT_EQ(sink.lines(), Strings{"power|high"});
}

TEST(Logger, RegistrationsAreCountedAndRemovedTogether) {
    Log::LogManager manager;
    RecordingSink twice;
    RecordingSink once;
    const auto log = Channel(manager, u"navigation");
    log->AddSink(&twice);
    log->AddSink(&once, 0, u"");
    // The same sink again, now with a filter that also matches: each matching registration
    // delivers its own copy, hence two entries for one message.
    log->AddSink(&twice, u"navigation");
    log->Stream(0)->GetStream() << u"a";
    EXPECT_EQ(twice.lines(), (Strings{"navigation|a", "navigation|a"}));
    EXPECT_EQ(once.lines(), Strings{"navigation|a"});

    // One call takes away both registrations of this sink, so its count stays at the two entries
    // from "a".
    log->RemoveSink(&twice);
    log->Stream(0)->GetStream() << u"b";
    EXPECT_EQ(twice.entries().size(), 2u);
    EXPECT_EQ(once.lines(), (Strings{"navigation|a", "navigation|b"}));
}

TEST(Logger, AChildIsANewChannelOfTheSameManagerWithTheGivenName) {
    Log::LogManager manager;
    RecordingSink sink;
    const auto shell = Channel(manager, u"Shell");
    shell->AddSink(&sink);
    // The sink was registered through the parent, yet the child reaches it. The child's channel is
    // "Contacts" alone, with no parent name in front.
    const Log::ScopedLogPtr contacts = shell->GetChild(u"Contacts");
    contacts->Stream(1)->GetStream() << u"opened";
    shell->Stream(1)->GetStream() << u"started";
    EXPECT_EQ(sink.lines(), (Strings{"Contacts|opened", "Shell|started"}));
}

TEST(Logger, NestedMessagesOfOneThreadAreDispatchedEachWhenItEnds) {
    Log::LogManager manager;
    RecordingSink sink;
    const auto log = Channel(manager, u"Shell");
    log->AddSink(&sink);
    {
        const Log::MessagePtr outer = log->Stream(1);
        outer->GetStream() << u"outer ";
        {
            // The child logger is held only by a temporary that ends with this statement, so the
            // message must still know its channel afterwards.
            const Log::MessagePtr inner = log->GetChild(u"power")->Stream(2);
            inner->GetStream() << u"inner";
        }
        EXPECT_EQ(sink.lines(), Strings{"power|inner"});
        Log::MessagePtr copy = outer;  // a second reference: dispatched when the last one goes
        // Written after the copy was taken, yet part of the one message that both pointers share.
        // Its text therefore arrives as "outer done", and once only.
        outer->GetStream() << u"done";
    }
    EXPECT_EQ(sink.lines(), (Strings{"power|inner", "Shell|outer done"}));
}

TEST(Logger, AThreadComposingAMessageDoesNotHoldUpOtherThreads) {
    Log::LogManager manager;
    RecordingSink sink;
    const auto log = Channel(manager, u"Shell");
    log->AddSink(&sink);
    {
        const Log::MessagePtr open = log->Stream(0);
        open->GetStream() << u"slow";
        // The temporary message is dispatched inside the lambda, so after the join "quick" has
        // certainly reached the sink.
        std::thread other([&] { log->Stream(0)->GetStream() << u"quick"; });
        other.join();  // would never return if the open message held the manager's lock
        EXPECT_EQ(sink.lines(), Strings{"Shell|quick"});
    }
    // Order follows dispatch, not creation: "slow" was begun first but arrives second.
    EXPECT_EQ(sink.lines(), (Strings{"Shell|quick", "Shell|slow"}));
}

TEST(Logger, DispatchStampsOneUtcTimeForEverySink) {
    Log::LogManager manager;
    RecordingSink first;
    RecordingSink second;
    manager.AddSink(&first, 0, {});
    manager.AddSink(&second, 0, {});
    // The two readings bracket the dispatch. A stamp in local time would fall outside them
    // wherever the zone differs from UTC, and equal stamps in both sinks show that they share one
    // reading.
    const auto before = boost::posix_time::microsec_clock::universal_time();
    manager.Dispatch(u"trace line", 0, u"ondrel");
    const auto after = boost::posix_time::microsec_clock::universal_time();

    ASSERT_EQ(first.entries().size(), 1u);
    ASSERT_EQ(second.entries().size(), 1u);
    const auto stamp = first.entries()[0].time;
    EXPECT_EQ(second.entries()[0].time, stamp);
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(first.lines(), Strings{"ondrel|trace line"});
}

TEST(Logger, ManyThreadsLogWholeMessages) {
    Log::LogManager manager;
    RecordingSink sink;
    manager.AddSink(&sink, 0, {});
    constexpr int kThreads = 8;
    constexpr int kMessages = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&, t] {
            const auto log = Channel(manager, u"Shell")->GetChild(u"worker");
            for (int i = 0; i < kMessages; ++i) log->Stream(i % 4)->GetStream() << u"thread " << t << u" message " << i;
        });
    }
    for (auto& thread : threads) thread.join();

    // Threads may interleave freely, so order is checked per thread: next[t] is the message number
    // due from thread t. If next[3] is 5, the next entry of thread 3 must be message 5, at level 5
    // % 4 = 1.
    std::vector<int> next(kThreads, 0);
    const auto entries = sink.entries();
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kMessages));
    for (const auto& entry : entries) {
        const std::string text = platform::Utf16ToUtf8(entry.text);
        int t = -1;
        int i = -1;
        // Assertions rather than expectations here and below, since t is about to index next.
        ASSERT_EQ(std::sscanf(text.c_str(), "thread %d message %d", &t, &i), 2) << text;
        ASSERT_TRUE(t >= 0 && t < kThreads) << text;
        EXPECT_EQ(i, next[t]++) << "messages of one thread keep their order";
        EXPECT_EQ(entry.level, i % 4);
    }
}

}  // namespace
