// The main-thread route: dispatcher number 0 announces each request with one window message, and the window
// procedure on the UI thread (the test's thread) runs one request per message.

#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"
#include "tarnwell/ThreadDispatcher.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::UINT;

// Posted by a test thread to the window after its last request, so the UI loop knows when to stop.
constexpr UINT kThreadDone = platform::WM_USER + 100;

// An object that posts to the main dispatcher under its own client id and cancels its requests when destroyed,
// as every posting component does.
class Poster {
public:
    Poster() : id_(CThreadDispatcher::GetMainDispatcher().NewClientId()) {}
    ~Poster() {
        if (CThreadDispatcher* dispatcher = CThreadDispatcher::FindMainDispatcher()) dispatcher->Cancel(id_);
    }
    Poster(const Poster&) = delete;
    Poster& operator=(const Poster&) = delete;

    void Post(CThreadDispatcher::Function function) const {
        CThreadDispatcher::GetMainDispatcher().Post(id_, std::move(function));
    }

private:
    const CThreadDispatcher::ClientId id_;
};

class MainRouteTest : public testing::Test {
protected:
    MainRouteTest() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        route_ = ConnectRequestMessages(dispatcher_, window_.hwnd());
        window_.setHandler([this](UINT message, platform::WPARAM, platform::LPARAM) -> std::optional<platform::LRESULT> {
            if (message == WM_DISPATCHER_REQUEST) {
                ++requestMessages_;
                dispatcher_.ProcessOne();
                return 0;
            }
            if (message == kThreadDone) ++threadsDone_;
            return std::nullopt;
        });
    }

    ~MainRouteTest() override {
        route_.disconnect();
        CThreadDispatcher::UnregisterMainDispatcher();
    }

    // Handles every message already queued.
    static void Pump() {
        platform::MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) platform::DispatchMessage(&msg);
    }

    // Handles messages until `threads` threads have announced their end. Posted messages arrive in order, so
    // every request message posted before an announcement has been handled by then.
    void RunUntilThreadsDone(int threads) {
        platform::MSG msg{};
        while (threadsDone_ < threads) {
            ASSERT_EQ(platform::GetMessage(&msg, nullptr, 0, 0), 1);
            platform::DispatchMessage(&msg);
        }
    }

    void AnnounceDone() const { platform::PostMessage(window_.hwnd(), kThreadDone, 0, 0); }

    testkit::FakeClock clock_;
    CThreadDispatcher dispatcher_;
    testkit::RecordingWindow window_;
    RequestMessageRoute route_;
    int requestMessages_ = 0;  // UI thread only
    int threadsDone_ = 0;      // UI thread only
};

TEST_F(MainRouteTest, PostsFromManyThreadsRunOnePerMessageInEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPostsPerThread = 250;
    std::vector<std::vector<int>> ranByThread(kThreads);  // written on the UI thread only
    const std::vector<Poster> posters(kThreads);           // live until everything ran
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPostsPerThread; ++i) {
                posters[t].Post([&ranByThread, t, i] { ranByThread[t].push_back(i); });
            }
            AnnounceDone();
        });
    }
    RunUntilThreadsDone(kThreads);
    for (auto& thread : threads) thread.join();
    Pump();

    EXPECT_EQ(requestMessages_, kThreads * kPostsPerThread);
    std::vector<int> expected(kPostsPerThread);
    for (int i = 0; i < kPostsPerThread; ++i) expected[i] = i;
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ranByThread[t], expected) << "thread " << t;
}

TEST_F(MainRouteTest, APosterDestroyedWithPendingWorkHasItsRequestsDroppedStillOnePerMessage) {
    std::vector<int> ran;
    auto leaving = std::make_unique<Poster>();
    const Poster staying;
    leaving->Post([&] { ran.push_back(1); });
    staying.Post([&] { ran.push_back(2); });
    leaving->Post([&] { ran.push_back(3); });
    leaving.reset();
    staying.Post([&] { ran.push_back(4); });

    Pump();
    EXPECT_EQ(ran, (std::vector<int>{2, 4}));
    EXPECT_EQ(requestMessages_, 4);
}

// Work posted for when the thread is idle comes as an idle message: after the ordinary requests and the input,
// and each only on a turn after one that found nothing (a frame of the shell) since the last, however soon more
// of it is posted.
TEST_F(MainRouteTest, WorkForWhenIdleWaitsForInputAndATurnThatFoundNothing) {
    std::string turns;  // a letter a request, T for a tap, F for a turn that found nothing
    window_.setHandler([this, &turns](UINT message, platform::WPARAM,
                                      platform::LPARAM) -> std::optional<platform::LRESULT> {
        if (message == WM_DISPATCHER_REQUEST) {
            dispatcher_.ProcessOne();
            return 0;
        }
        if (message == platform::WM_LBUTTONDOWN) turns += 'T';
        return std::nullopt;
    });
    Pump();  // ends with a turn that found nothing: the first idle message may come at once
    const auto client = dispatcher_.NextClientId();
    dispatcher_.PostWhenIdle(client, [&] {
        turns += 'A';
        // More work in pieces, and a tap while this piece runs.
        dispatcher_.PostWhenIdle(client, [&] { turns += 'C'; });
        platform::SimulateInput(window_.hwnd(), platform::WM_LBUTTONDOWN, 0, 0);
    });
    dispatcher_.Post(client, [&] { turns += 'B'; });
    platform::SimulateInput(window_.hwnd(), platform::WM_LBUTTONDOWN, 0, 0);

    platform::MSG msg{};
    while (turns.size() < 7) {
        if (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessage(&msg);
        } else {
            turns += 'F';
        }
    }
    EXPECT_EQ(turns, "BTATFCF");
}

TEST_F(MainRouteTest, APosterOutlivingTheRegistrationIsDestroyedQuietly) {
    bool ran = false;
    {
        const Poster poster;
        poster.Post([&] { ran = true; });
        CThreadDispatcher::UnregisterMainDispatcher();
        EXPECT_THROW(poster.Post([] {}), std::exception);
    }
    Pump();  // the queued request still has its message and runs: the poster could not cancel it
    EXPECT_TRUE(ran);
}

// Eight threads post while the UI thread drains; half of the posters are destroyed (cancelling) right after
// posting, the others live until the end. Under the sanitizers this also checks the queue's memory handling.
TEST_F(MainRouteTest, StressPostingDrainingAndCancelling) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 40;
    constexpr int kPostsPerRound = 20;

    struct Round {
        bool cancelled = false;
        std::vector<int> ran;  // written on the UI thread only
    };
    std::vector<std::vector<Round>> rounds(kThreads, std::vector<Round>(kRounds));
    auto token = std::make_shared<int>(0);  // held by every queued request
    std::mutex keptLock;
    std::vector<std::unique_ptr<Poster>> kept;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int r = 0; r < kRounds; ++r) {
                auto poster = std::make_unique<Poster>();
                Round& round = rounds[t][r];
                for (int i = 0; i < kPostsPerRound; ++i) {
                    poster->Post([&round, i, token] { round.ran.push_back(i); });
                }
                if (r % 2 == 1) {
                    round.cancelled = true;
                    poster.reset();
                } else {
                    const std::lock_guard<std::mutex> lock(keptLock);
                    kept.push_back(std::move(poster));
                }
            }
            AnnounceDone();
        });
    }
    RunUntilThreadsDone(kThreads);
    for (auto& thread : threads) thread.join();
    Pump();

    EXPECT_EQ(requestMessages_, kThreads * kRounds * kPostsPerRound);
    EXPECT_EQ(token.use_count(), 1) << "every request was taken off the queue and released";
    for (int t = 0; t < kThreads; ++t) {
        for (int r = 0; r < kRounds; ++r) {
            const Round& round = rounds[t][r];
            EXPECT_TRUE(std::is_sorted(round.ran.begin(), round.ran.end()));
            EXPECT_TRUE(std::adjacent_find(round.ran.begin(), round.ran.end()) == round.ran.end());
            if (!round.cancelled) {
                EXPECT_EQ(round.ran.size(), static_cast<std::size_t>(kPostsPerRound));
            }
        }
    }
}

}  // namespace
