// Messages between threads: posting from many threads, sending across threads, and waiting for messages.

#include "QueueFixture.h"
#include "WindowThread.h"
#include "kit/HangGuard.h"
#include "kit/RecordingWindow.h"

#include "platform/MessageWaitSpin.h"

#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

namespace windowtest {
namespace {

using namespace platform;

constexpr UINT kWork = WM_USER + 2;

TEST_F(QueueFixture, PostsFromEightThreadsAllArriveInEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5000;
    testkit::RecordingWindow window;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([hwnd = window.hwnd(), t] {
            for (int i = 0; i < kPerThread; ++i) {
                ASSERT_TRUE(PostMessage(hwnd, kWork, static_cast<WPARAM>(t), i));
            }
        });
    }
    std::vector<LPARAM> next(kThreads, 0);
    MSG msg{};
    for (int received = 0; received < kThreads * kPerThread; ++received) {
        ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
        ASSERT_EQ(msg.message, kWork);
        ASSERT_LT(msg.wParam, static_cast<WPARAM>(kThreads));
        ASSERT_EQ(msg.lParam, next[msg.wParam]) << "thread " << msg.wParam << " out of order";
        ++next[msg.wParam];
    }
    for (std::thread& poster : posters) poster.join();
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "nothing more than was posted";
}

TEST_F(QueueFixture, SendMessageRunsOnTheOwningThreadAndReturnsItsResult) {
    std::promise<DWORD> ranOn;
    WindowThread owner([&ranOn](UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message != kWork) return std::nullopt;
        ranOn.set_value(GetCurrentThreadId());
        return static_cast<LRESULT>(wParam) * 1000 + lParam;
    });
    EXPECT_EQ(SendMessage(owner.hwnd(), kWork, 7, 3), 7003);
    EXPECT_EQ(ranOn.get_future().get(), owner.threadId());
}

TEST_F(QueueFixture, SendingThreadsHandleMessagesSentToThemWhileTheyWait) {
    testkit::RecordingWindow mine;
    mine.setHandler([](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != kWork) return std::nullopt;
        return static_cast<LRESULT>(wParam) + 1;
    });
    const HWND back = mine.hwnd();
    // The other thread answers by asking this thread first; this thread is inside SendMessage meanwhile.
    WindowThread other([back](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != kWork) return std::nullopt;
        return SendMessage(back, kWork, wParam * 10, 0) * 2;
    });
    EXPECT_EQ(SendMessage(other.hwnd(), kWork, 4, 0), 82);
}

// A thread that polls before it sleeps (a simulated service staying awake for its client) takes what a sleeping
// one takes: every send answered in order, the posts between them, and the quit that ends its loop.
TEST_F(QueueFixture, AThreadThatPollsBeforeItSleepsTakesEveryMessage) {
    constexpr UINT kSpin = WM_USER + 3;
    constexpr UINT kCount = WM_USER + 4;
    constexpr int kPosts = 20;
    int posted = 0;
    std::promise<void> allPosted;
    WindowThread owner([&](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == kSpin) SetMessageWaitSpin(std::chrono::microseconds(wParam));
        if (message == kCount && ++posted == kPosts) allPosted.set_value();
        if (message != kWork) return 0;
        return static_cast<LRESULT>(wParam) + 1;
    });
    SendMessage(owner.hwnd(), kSpin, 500, 0);
    for (WPARAM i = 0; i < 100 * kPosts; ++i) {
        ASSERT_EQ(SendMessage(owner.hwnd(), kWork, i, 0), static_cast<LRESULT>(i) + 1);
        if (i % 100 == 0) {
            ASSERT_TRUE(PostMessage(owner.hwnd(), kCount, 0, 0));
        }
    }
    testkit::Await(allPosted.get_future(), "every posted count handled");
    EXPECT_EQ(posted, kPosts);
}

// A sender takes an answer that comes while it spins without holding the lock, and sleeps when the answer
// comes after its spin ran out; either way it gets the procedure's own result, with or without a time-out,
// and handles what is sent back to it meanwhile.
struct AnswerCase {
    const char* name;
    int delayMicroseconds;  // before and after the receiver asks back; 2 ms outlasts the sender's spin
    bool withTimeout;
};

class SentAnswer : public QueueFixture, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SentAnswer, ReachesTheSenderWhetherItSpinsOrSleeps) {
    testkit::RecordingWindow mine;
    mine.setHandler([](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != kWork) return std::nullopt;
        return static_cast<LRESULT>(wParam) + 1;
    });
    const HWND back = mine.hwnd();
    const auto delay = std::chrono::microseconds(GetParam().delayMicroseconds);
    WindowThread other([back, delay](UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message != kWork) return std::nullopt;
        std::this_thread::sleep_for(delay);
        const LRESULT asked = SendMessage(back, kWork, wParam, 0);
        std::this_thread::sleep_for(delay);
        return asked * 2;
    });
    for (WPARAM i = 0; i < 20; ++i) {
        const LRESULT expected = (static_cast<LRESULT>(i) + 1) * 2;
        if (GetParam().withTimeout) {
            DWORD_PTR result = 0;
            // A guard only: the answer never takes this long, however busy the machine.
            ASSERT_EQ(SendMessageTimeout(other.hwnd(), kWork, i, 0, 0, 60000, &result), 1);
            ASSERT_EQ(static_cast<LRESULT>(result), expected);
        } else {
            ASSERT_EQ(SendMessage(other.hwnd(), kWork, i, 0), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Timing, SentAnswer,
                         ::testing::Values(AnswerCase{"AtOnce", 0, false}, AnswerCase{"AtOnceWithTimeout", 0, true},
                                           AnswerCase{"AfterTheSpin", 2000, false},
                                           AnswerCase{"AfterTheSpinWithTimeout", 2000, true}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(QueueFixture, SendMessageOnTheOwningThreadIsADirectCall) {
    testkit::RecordingWindow window;
    window.setHandler([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != kWork) return std::nullopt;
        MSG msg{};
        // Nothing was queued for the call.
        return PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) ? -1 : 5;
    });
    EXPECT_EQ(SendMessage(window.hwnd(), kWork, 0, 0), 5);
}

// A window whose thread stops taking messages and then destroys the window (or ends) while a send waits:
// the sender gets 0 and the procedure never sees the message; a send with a time-out fails, so a forwarder
// never reports as handled what nobody handled.
struct AbandonCase {
    const char* name;
    bool endThread;    // else: destroy the window
    bool withTimeOut;  // else: a plain send
};

class AbandonedSend : public QueueFixture, public ::testing::WithParamInterface<AbandonCase> {};

TEST_P(AbandonedSend, AnswersZero) {
    std::unique_ptr<testkit::RecordingWindow> window;
    std::promise<HWND> created;
    std::thread owner([&] {
        window = std::make_unique<testkit::RecordingWindow>();
        created.set_value(window->hwnd());
        // Returns as soon as the sent message waits (nothing else is queued for this thread).
        MsgWaitForMessages(INFINITE);
        if (!GetParam().endThread) DestroyWindow(window->hwnd());
    });
    const HWND hwnd = created.get_future().get();
    std::future<LRESULT> result = std::async(std::launch::async, [hwnd] {
        if (!GetParam().withTimeOut) return SendMessage(hwnd, kWork, 0, 0);
        DWORD_PTR answer = 99;
        const LRESULT sent = SendMessageTimeout(hwnd, kWork, 0, 0, 0, 3'600'000, &answer);
        EXPECT_EQ(answer, 0u);
        return sent;
    });
    owner.join();
    EXPECT_EQ(testkit::Await(std::move(result), "the abandoned send's answer"), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_THAT(window->numbers(), ::testing::Not(::testing::Contains(kWork)));
}

INSTANTIATE_TEST_SUITE_P(Owner, AbandonedSend,
                         ::testing::Values(AbandonCase{"WindowDestroyed", false, false},
                                           AbandonCase{"ThreadEnded", true, false},
                                           AbandonCase{"WindowDestroyedWithTimeOut", false, true},
                                           AbandonCase{"ThreadEndedWithTimeOut", true, true}),
                         [](const ::testing::TestParamInfo<AbandonCase>& info) { return info.param.name; });

TEST_F(QueueFixture, ASenderIsReleasedWhenTheProcedureThrows) {
    std::unique_ptr<testkit::RecordingWindow> window;
    std::promise<HWND> created;
    bool ownerSawTheException = false;
    std::thread owner([&] {
        window = std::make_unique<testkit::RecordingWindow>();
        window->setHandler([](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == kWork) throw std::runtime_error("procedure failed");
            return std::nullopt;
        });
        created.set_value(window->hwnd());
        MSG msg{};
        try {
            GetMessage(&msg, nullptr, 0, 0);
        } catch (const std::runtime_error&) {
            ownerSawTheException = true;
        }
        DestroyWindow(window->hwnd());
    });
    const HWND hwnd = created.get_future().get();
    EXPECT_EQ(SendMessage(hwnd, kWork, 0, 0), 0);
    owner.join();
    EXPECT_TRUE(ownerSawTheException) << "the exception goes on to the owner's loop";
}

TEST_F(QueueFixture, ThreadMessagesReachThreadsWithAQueue) {
    WindowThread worker([](UINT, WPARAM, LPARAM) { return std::nullopt; });
    std::promise<MSG> got;
    std::thread listener;
    std::promise<DWORD> listenerId;
    listener = std::thread([&] {
        MSG msg{};
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
        listenerId.set_value(GetCurrentThreadId());
        GetMessage(&msg, nullptr, 0, 0);
        got.set_value(msg);
    });
    const DWORD id = listenerId.get_future().get();
    EXPECT_TRUE(PostThreadMessage(id, WM_APP + 1, 5, 6));
    const MSG msg = testkit::Await(got.get_future(), "the thread message received");
    listener.join();
    EXPECT_EQ(msg.hwnd, nullptr);
    EXPECT_EQ(msg.message, WM_APP + 1);
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PostThreadMessage(id, WM_APP + 1, 0, 0)) << "an ended thread has no queue";
    EXPECT_NE(worker.threadId(), id);
}

TEST_F(QueueFixture, MessageWaitEndsOnAMessageOrWhenTheClockPassesTheLimit) {
    EXPECT_EQ(MsgWaitForMessages(0), static_cast<DWORD>(WAIT_TIMEOUT));
    PostThreadMessage(GetCurrentThreadId(), WM_APP, 0, 0);
    EXPECT_EQ(MsgWaitForMessages(0), WAIT_OBJECT_0);
    Pump();

    std::promise<void> waiting;
    std::future<DWORD> waited = std::async(std::launch::async, [&waiting] {
        MSG msg{};
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        waiting.set_value();
        return MsgWaitForMessages(50);
    });
    waiting.get_future().wait();
    // The waiter may read the clock before or after an advance; keep time moving until it gives up.
    const std::int64_t start = clock_.Counter();
    while (waited.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) clock_.AdvanceMilliseconds(10);
    EXPECT_EQ(waited.get(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_GE(clock_.Counter() - start, MillisecondsToTicks(50)) << "it waited on the fake clock";
}

}  // namespace
}  // namespace windowtest
