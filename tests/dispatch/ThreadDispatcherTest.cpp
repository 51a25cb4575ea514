#include "tarnwell/ThreadDispatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every request appends its label to `ran`; the posted signal counts into `signalled`.
class ThreadDispatcherTest : public testing::Test {
protected:
    ThreadDispatcherTest() {
        dispatcher.RequestPosted.connect([this] { ++signalled; });
    }

    CThreadDispatcher::Function Record(std::string label) {
        return [this, label] { ran.push_back(label); };
    }

    CThreadDispatcher dispatcher;
    std::vector<std::string> ran;
    int signalled = 0;
};

TEST_F(ThreadDispatcherTest, CancelledRequestsStayQueuedAndAreDroppedOnePerStep) {
    const auto cancelled = dispatcher.NextClientId();
    const auto other = dispatcher.NextClientId();
    dispatcher.Post(cancelled, Record("first"));
    dispatcher.Post(other, Record("between"));
    dispatcher.Post(cancelled, Record("second"));
    dispatcher.Cancel(cancelled);

    // One step per posted request, run or dropped, so a step count kept from the signal stays in step.
    ASSERT_EQ(signalled, 3);
    dispatcher.ProcessOne();
    EXPECT_TRUE(ran.empty());
    dispatcher.ProcessOne();
    EXPECT_EQ(ran, std::vector<std::string>{"between"});
    dispatcher.ProcessOne();
    EXPECT_EQ(ran, std::vector<std::string>{"between"});

    // The queue is now empty: a further step does nothing, and a new request runs on the next step.
    dispatcher.ProcessOne();
    dispatcher.Post(other, Record("later"));
    dispatcher.ProcessOne();
    EXPECT_EQ(ran, (std::vector<std::string>{"between", "later"}));
}

TEST_F(ThreadDispatcherTest, CancelAffectsOnlyRequestsAlreadyQueued) {
    const auto client = dispatcher.NextClientId();
    dispatcher.Post(client, Record("before"));
    dispatcher.Cancel(client);
    dispatcher.Post(client, Record("after"));
    dispatcher.Cancel(client + 100);  // an id with nothing queued
    dispatcher.ProcessAll();
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(ThreadDispatcherTest, RequestsRunInPostingOrderAcrossClients) {
    const auto a = dispatcher.NextClientId();
    const auto b = dispatcher.NextClientId();
    for (int i = 0; i < 4; ++i) {
        dispatcher.Post(i % 2 == 0 ? a : b, Record(std::to_string(i)));
    }
    dispatcher.ProcessAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST_F(ThreadDispatcherTest, CancellingAmongManyRequestsOfOneClientKeepsEveryOtherRequestAndTheOrder) {
    // Many requests under one client share a group of the index by client; requests taken from the front of
    // the queue and cancelled ones in the middle of such a group must leave the rest as they were.
    const auto busy = dispatcher.NextClientId();
    const auto cancelled = dispatcher.NextClientId();
    std::vector<std::string> expected;
    for (int i = 0; i < 300; ++i) {
        const std::string label = std::to_string(i);
        if (i % 7 == 3) {
            dispatcher.Post(cancelled, Record("cancelled " + label));
        } else {
            dispatcher.Post(busy, Record(label));
            if (i >= 100) expected.push_back(label);
        }
    }
    std::vector<std::string> early;
    for (int step = 0; step < 100; ++step) dispatcher.ProcessOne();
    early.swap(ran);
    dispatcher.Cancel(cancelled);
    dispatcher.Post(cancelled, Record("after"));
    expected.push_back("after");
    dispatcher.ProcessAll();
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(early.size(), 100u);
    EXPECT_EQ(early[3], "cancelled 3");
    EXPECT_EQ(signalled, 301);
}

TEST_F(ThreadDispatcherTest, ProcessAllRunsRequestsPostedWhileItRuns) {
    const auto client = dispatcher.NextClientId();
    dispatcher.Post(client, [&] {
        ran.push_back("outer");
        dispatcher.Post(client, [&] {
            ran.push_back("inner");
            dispatcher.Post(client, Record("innermost"));
        });
    });
    dispatcher.ProcessAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner", "innermost"}));
    EXPECT_EQ(signalled, 3);
}

TEST_F(ThreadDispatcherTest, PostedSignalFiresOncePerPostBeforeTheRequestRuns) {
    std::vector<int> seen;
    int posting = 0;
    dispatcher.RequestPosted.connect([&] { seen.push_back(posting); });
    const auto client = dispatcher.NextClientId();
    for (posting = 1; posting <= 3; ++posting) dispatcher.Post(client, Record("x"));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ran.empty());
}

// Work posted for when the thread is idle waits behind every ordinary request, even one posted after it, and is
// announced by its own signal; ProcessAll is one turn of an idle thread, which takes the work for when idle that
// waited when it began; cancelling and closing treat it as any other request.
TEST_F(ThreadDispatcherTest, RequestsForWhenIdleComeAfterTheOrdinaryOnes) {
    int idleSignalled = 0;
    dispatcher.IdleRequestPosted.connect([&] { ++idleSignalled; });
    const auto client = dispatcher.NextClientId();
    const auto cancelled = dispatcher.NextClientId();
    dispatcher.PostWhenIdle(client, Record("idle 1"));
    dispatcher.Post(client, Record("ordinary 1"));
    dispatcher.PostWhenIdle(cancelled, Record("idle cancelled"));
    dispatcher.PostWhenIdle(client, [&] {
        ran.push_back("idle 2");
        dispatcher.Post(client, Record("posted by idle 2"));
        dispatcher.PostWhenIdle(client, [&] {
            ran.push_back("idle 3");
            dispatcher.PostWhenIdle(client, Record("idle 4"));
        });
    });
    dispatcher.Post(client, Record("ordinary 2"));
    dispatcher.Cancel(cancelled);
    EXPECT_EQ(signalled, 2);
    EXPECT_EQ(idleSignalled, 3);

    // One request a step, the cancelled one dropped in its turn.
    for (int step = 0; step < 5; ++step) dispatcher.ProcessOne();
    EXPECT_EQ(ran, (std::vector<std::string>{"ordinary 1", "ordinary 2", "idle 1", "idle 2"}));
    dispatcher.ProcessAll();
    EXPECT_EQ(ran, (std::vector<std::string>{"ordinary 1", "ordinary 2", "idle 1", "idle 2", "posted by idle 2",
                                             "idle 3"}));
    dispatcher.ProcessAll();
    EXPECT_EQ(ran.back(), "idle 4");

    dispatcher.PostWhenIdle(client, Record("dropped at close"));
    dispatcher.Close();
    EXPECT_FALSE(dispatcher.PostWhenIdle(client, Record("refused")));
    dispatcher.ProcessAll();
    EXPECT_EQ(ran.size(), 7u);
    EXPECT_EQ(idleSignalled, 6);
}

TEST_F(ThreadDispatcherTest, AnExceptionReachesTheCallerAndTheRequestIsGone) {
    const auto client = dispatcher.NextClientId();
    dispatcher.Post(client, [] { throw std::runtime_error("request failed"); });
    dispatcher.Post(client, Record("next"));
    EXPECT_THROW(dispatcher.ProcessOne(), std::runtime_error);
    dispatcher.ProcessOne();
    EXPECT_EQ(ran, std::vector<std::string>{"next"});
}

TEST(ThreadDispatcher, DestroyingADispatcherDropsQueuedRequestsUnrunAndReleasesThem) {
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    bool ran = false;
    {
        CThreadDispatcher dispatcher;
        const auto client = dispatcher.NextClientId();
        dispatcher.Post(client, [token, &ran] { ran = true; });
        dispatcher.Post(client, [token, &ran] { ran = true; });
        dispatcher.Cancel(client);
        dispatcher.Post(client, [token, &ran] { ran = true; });
        token.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(ran);
}

TEST(ThreadDispatcher, ClientIdsStartAtZeroAndAreUniqueAcrossThreads) {
    CThreadDispatcher dispatcher;
    EXPECT_EQ(dispatcher.NextClientId(), 0u);
    EXPECT_EQ(dispatcher.NewClientId(), 1u);  // the alias draws from the same counter

    constexpr int kThreads = 8;
    constexpr int kIdsPerThread = 2000;
    std::vector<std::vector<CThreadDispatcher::ClientId>> taken(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kIdsPerThread; ++i) {
                taken[t].push_back(i % 2 == 0 ? dispatcher.NextClientId() : dispatcher.NewClientId());
            }
        });
    }
    for (auto& thread : threads) thread.join();

    std::set<CThreadDispatcher::ClientId> unique;
    for (const auto& ids : taken) unique.insert(ids.begin(), ids.end());
    ASSERT_EQ(unique.size(), static_cast<std::size_t>(kThreads * kIdsPerThread));
    EXPECT_EQ(*unique.begin(), 2u);
    EXPECT_EQ(*unique.rbegin(), static_cast<CThreadDispatcher::ClientId>(kThreads * kIdsPerThread + 1));

    CThreadDispatcher fresh;
    EXPECT_EQ(fresh.NextClientId(), 0u);
}

// The registry is process-wide: every test leaves it empty.
class MainDispatcherTest : public testing::Test {
protected:
    void TearDown() override { CThreadDispatcher::UnregisterMainDispatcher(); }
};

TEST_F(MainDispatcherTest, LookupBeforeRegistrationAndAfterUnregistration) {
    EXPECT_EQ(CThreadDispatcher::FindMainDispatcher(), nullptr);
    EXPECT_THROW(CThreadDispatcher::GetMainDispatcher(), std::exception);

    CThreadDispatcher dispatcher;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    EXPECT_EQ(CThreadDispatcher::FindMainDispatcher(), &dispatcher);
    EXPECT_EQ(&CThreadDispatcher::GetMainDispatcher(), &dispatcher);

    CThreadDispatcher::UnregisterMainDispatcher();
    EXPECT_EQ(CThreadDispatcher::FindMainDispatcher(), nullptr);
    EXPECT_THROW(CThreadDispatcher::GetMainDispatcher(), std::exception);
    CThreadDispatcher::UnregisterMainDispatcher();  // nothing registered: nothing happens
}

TEST_F(MainDispatcherTest, TheFirstRegistrationStays) {
    CThreadDispatcher first;
    CThreadDispatcher second;
    CThreadDispatcher::RegisterMainDispatcher(nullptr);
    EXPECT_EQ(CThreadDispatcher::FindMainDispatcher(), nullptr);
    CThreadDispatcher::RegisterMainDispatcher(&first);
    CThreadDispatcher::RegisterMainDispatcher(&second);
    CThreadDispatcher::RegisterMainDispatcher(nullptr);
    EXPECT_EQ(CThreadDispatcher::FindMainDispatcher(), &first);
}

}  // namespace
