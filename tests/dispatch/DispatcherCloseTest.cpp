// Posts racing the end of a dispatcher: a closed dispatcher refuses them, and posts to the main dispatcher never
// reach one that was unregistered, so its owner may destroy it while other threads still post. Every function
// handed over is run or dropped, never kept; the sanitizer builds check that no post touches a dispatcher's
// memory after it was destroyed.

#include "tarnwell/ThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 4;

// Counts the functions that ran and, through the tokens they hold, those that still exist.
struct Tally {
    std::atomic<int> ran{0};
    std::atomic<int> accepted{0};
    std::atomic<int> refused{0};
    std::shared_ptr<int> token = std::make_shared<int>(0);

    CThreadDispatcher::Function Function() {
        return [this, held = token] { ++ran; };
    }
    // Every function handed over has been run or destroyed: only the tally's own token is left.
    bool NothingKept() const { return token.use_count() == 1; }
};

// Starts kThreads threads that post with `post` until `stop` is set, counting each answer into the tally.
template <class Post>
std::vector<std::thread> StartPosting(Tally& tally, const std::atomic<bool>& stop, Post post) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&tally, &stop, post] {
            while (!stop.load()) {
                if (post(tally.Function())) {
                    ++tally.accepted;
                } else {
                    ++tally.refused;
                }
            }
        });
    }
    return threads;
}

// Lets the posting threads run until they have had more answers, within one guard for the whole test that only a
// post that never returns reaches: that fails the test once, and every later wait returns at once.
class AnswerWait {
public:
    explicit AnswerWait(const Tally& tally) : tally_(tally) {}

    // Waits for `more` answers after those had so far.
    void ForMore(int more) {
        const int answers = Answers() + more;
        while (!hung_ && Answers() < answers) {
            if (std::chrono::steady_clock::now() > deadline_) {
                hung_ = true;
                ADD_FAILURE() << "the posting threads had " << Answers() << " answers of " << answers << " within "
                              << kGuard.count() << " s: a post does not return";
            }
            std::this_thread::yield();
        }
    }

private:
    static constexpr std::chrono::seconds kGuard{30};

    int Answers() const { return tally_.accepted.load() + tally_.refused.load(); }

    const Tally& tally_;
    const std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + kGuard;
    bool hung_ = false;
};

void Stop(std::atomic<bool>& stop, std::vector<std::thread>& threads) {
    stop.store(true);
    for (std::thread& thread : threads) thread.join();
}

TEST(DispatcherClose, PostsRacingCloseAreRunOrDroppedAndRefusedAfterwards) {
    Tally tally;
    std::atomic<bool> stop{false};
    int signalled = 0;
    {
        CThreadDispatcher dispatcher;
        dispatcher.RequestPosted.connect([&signalled] { ++signalled; });
        const CThreadDispatcher::ClientId client = dispatcher.NextClientId();
        std::vector<std::thread> threads =
            StartPosting(tally, stop, [&dispatcher, client](CThreadDispatcher::Function function) {
                return dispatcher.Post(client, std::move(function));
            });
        AnswerWait wait(tally);
        wait.ForMore(200);
        // Steps while they post (ProcessAll could chase them for ever).
        for (int i = 0; i < 100; ++i) dispatcher.ProcessOne();
        // Most posts answered from now on stay queued until the close.
        wait.ForMore(200);
        dispatcher.Close();
        const int acceptedWhenClosed = tally.accepted.load();
        wait.ForMore(200);
        Stop(stop, threads);

        // Nothing was accepted once Close returned; what was queued then went unrun.
        EXPECT_LE(tally.accepted.load(), acceptedWhenClosed + kThreads);
        EXPECT_GE(tally.refused.load(), 200);
        EXPECT_EQ(signalled, tally.accepted.load()) << "a refused post is not announced";
        EXPECT_FALSE(dispatcher.Post(client, tally.Function()));
        const int ranBefore = tally.ran.load();
        dispatcher.ProcessAll();
        EXPECT_EQ(tally.ran.load(), ranBefore) << "a closed dispatcher has nothing queued";
        dispatcher.Close();  // again: nothing happens
        EXPECT_LT(tally.ran.load(), tally.accepted.load()) << "the close dropped what was queued";
        EXPECT_TRUE(tally.NothingKept());
    }
}

// The registration is process-wide: every test leaves it empty.
class MainDispatcherClose : public testing::Test {
protected:
    void TearDown() override { CThreadDispatcher::UnregisterMainDispatcher(); }
};

TEST_F(MainDispatcherClose, PostsNeverReachItOnceUnregistered) {
    Tally tally;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads = StartPosting(tally, stop, [](CThreadDispatcher::Function function) {
        return CThreadDispatcher::PostToMainDispatcher(std::move(function));
    });
    AnswerWait wait(tally);
    for (int round = 0; round < 20; ++round) {
        auto dispatcher = std::make_unique<CThreadDispatcher>();
        CThreadDispatcher::RegisterMainDispatcher(dispatcher.get());
        wait.ForMore(50);
        CThreadDispatcher::UnregisterMainDispatcher();
        // The owner drains and destroys it while the threads go on posting (to nobody).
        dispatcher->ProcessAll();
        dispatcher.reset();
        wait.ForMore(50);
    }
    Stop(stop, threads);

    EXPECT_GT(tally.accepted.load(), 0);
    EXPECT_GT(tally.refused.load(), 0) << "posts without a main dispatcher are refused";
    EXPECT_EQ(tally.ran.load(), tally.accepted.load()) << "the owner ran everything it accepted before it ended";
    EXPECT_TRUE(tally.NothingKept());
}

TEST_F(MainDispatcherClose, APostTakesAFreshClientIdAndIsAnnounced) {
    CThreadDispatcher dispatcher;
    int signalled = 0;
    dispatcher.RequestPosted.connect([&signalled] { ++signalled; });
    const CThreadDispatcher::ClientId earlier = dispatcher.NextClientId();
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    bool ran = false;
    EXPECT_TRUE(CThreadDispatcher::PostToMainDispatcher([&ran] { ran = true; }));
    EXPECT_EQ(signalled, 1);
    dispatcher.ProcessAll();
    EXPECT_TRUE(ran);
    EXPECT_EQ(dispatcher.NextClientId(), earlier + 2) << "the post took the id after `earlier`";

    dispatcher.Close();
    EXPECT_FALSE(CThreadDispatcher::PostToMainDispatcher([] {})) << "a closed main dispatcher refuses";
    CThreadDispatcher::UnregisterMainDispatcher();
    EXPECT_FALSE(CThreadDispatcher::PostToMainDispatcher([] {})) << "no main dispatcher";
}

TEST_F(MainDispatcherClose, APostUnderTheCallersClientIdIsDroppedByItsCancel) {
    CThreadDispatcher dispatcher;
    const CThreadDispatcher::ClientId client = dispatcher.NewClientId();
    const CThreadDispatcher::ClientId next = dispatcher.NextClientId() + 1;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    int ran = 0;
    EXPECT_TRUE(CThreadDispatcher::PostToMainDispatcher(client, [&ran] { ran += 1; }));
    EXPECT_TRUE(CThreadDispatcher::PostToMainDispatcher(client, [&ran] { ran += 10; }));
    dispatcher.Cancel(client);
    EXPECT_TRUE(CThreadDispatcher::PostToMainDispatcher(client, [&ran] { ran += 100; }));
    dispatcher.ProcessAll();
    EXPECT_EQ(ran, 100) << "the cancel dropped the posts made before it under that id";
    EXPECT_EQ(dispatcher.NextClientId(), next) << "no fresh id was taken";

    CThreadDispatcher::UnregisterMainDispatcher();
    EXPECT_FALSE(CThreadDispatcher::PostToMainDispatcher(client, [] {})) << "no main dispatcher";
}

}  // namespace
