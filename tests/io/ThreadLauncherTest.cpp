// The host's thread launcher: suspended until resumed, never run when abandoned, advisory priorities, joins
// with a deadline on the process's clock.

#include "kit/FakeClock.h"

#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Checks the threads that platform::CurrentThreadLauncher() makes, each created suspended around a
// lambda. What a thread did comes back through an atomic counter or a promise, so the test thread
// can check it without racing the lambda. Priorities are set before Resume, and the last test
// moves a fake clock by hand while a second thread waits in JoinFor.
TEST(ThreadLauncher, AThreadRunsOnlyOnceResumedAndNeverWhenAbandoned) {
    std::atomic<int> runs{0};
    auto thread = platform::CurrentThreadLauncher().CreateSuspended([&] { ++runs; });
    ASSERT_TRUE(thread);
    // Gives a thread that started too early time to raise the counter; without the pause the check
    // could pass just by being first.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(runs.load(), 0);
    ASSERT_TRUE(thread->Resume());
    thread->Join();
    EXPECT_EQ(runs.load(), 1);

    auto abandoned = platform::CurrentThreadLauncher().CreateSuspended([&] { ++runs; });
    ASSERT_TRUE(abandoned);
    EXPECT_TRUE(abandoned->JoinFor(std::chrono::milliseconds(0)));  // nothing to wait for
    abandoned.reset();
    EXPECT_EQ(runs.load(), 1);
}

TEST(ThreadLauncher, LoweringIsAppliedRaisingOnlyRecorded) {
    std::promise<int> niceness;
    auto thread = platform::CurrentThreadLauncher().CreateSuspended([&] {
        // On Linux niceness belongs to the thread, so the lambda asks about its own thread id.
        niceness.set_value(::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))));
    });
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->GetPriority(), platform::kThreadPriorityNormal);
    EXPECT_FALSE(thread->SetPriority(8));
    EXPECT_TRUE(thread->SetPriority(6));
    EXPECT_EQ(thread->GetPriority(), 6);
    ASSERT_TRUE(thread->Resume());
    const int process = ::getpriority(PRIO_PROCESS, 0);
    // Priority 6 is expected as three steps of niceness above the test thread's, capped at 19: 0
    // gives 3, and 17 gives 19 rather than 20.
    EXPECT_EQ(niceness.get_future().get(), std::min(process + 3, 19));
    thread->Join();

    std::promise<int> raised;
    auto high = platform::CurrentThreadLauncher().CreateSuspended([&] {
        raised.set_value(::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))));
    });
    ASSERT_TRUE(high->SetPriority(1));
    ASSERT_TRUE(high->Resume());
    EXPECT_EQ(raised.get_future().get(), process);  // unchanged
    EXPECT_EQ(high->GetPriority(), 1);
    high->Join();
}

TEST(ThreadLauncher, JoinForEndsAtItsDeadlineOnTheFakeClock) {
    testkit::FakeClock clock;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    auto thread = platform::CurrentThreadLauncher().CreateSuspended([released] { released.wait(); });
    ASSERT_TRUE(thread->Resume());
    auto join = std::async(std::launch::async, [&] { return thread->JoinFor(std::chrono::milliseconds(1000)); });
    // Nine steps make 900 ms, short of the 1000 ms deadline, so the join must still be waiting
    // however late its thread began.
    for (int step = 0; step < 9; ++step) {
        clock.AdvanceMilliseconds(100);
        EXPECT_EQ(join.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    }
    while (join.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) clock.AdvanceMilliseconds(100);
    // The thread is still blocked on the promise here, so false can come from the deadline alone.
    EXPECT_FALSE(join.get());
    release.set_value();
    EXPECT_TRUE(thread->JoinFor(std::chrono::milliseconds(1000)));
}

}  // namespace
