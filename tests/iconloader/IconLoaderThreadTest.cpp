// The icon loader on real threads: requests that race the thread's idle end are all served, an idle thread
// ends after its time-out on the process's clock, and a loader destroyed during one of its thread's pauses does
// not wait the pause out.

#include "IconLoaderFixture.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace {

using Bstrlib::BString;
using Orvo::Services::Launcher::IconLoader;

// A host-time clock that never moves, installed while it lives: a Sleep on it blocks until the clock is released,
// as a real one would for hours. A thread's pause that waits out its time never ends on it; one that ends when
// its thread is stopped does.
class FrozenClock final : public platform::Clock {
public:
    FrozenClock() : previous_(platform::InstallClock(this)) {}
    ~FrozenClock() override {
        Release();
        platform::InstallClock(previous_);
    }
    std::int64_t Counter() const override { return 0; }
    std::int64_t Frequency() const override { return 1000; }
    void Sleep(platform::DWORD milliseconds) override {
        if (milliseconds == 0) return;
        std::unique_lock<std::mutex> lock(mutex_);
        releasedChanged_.wait(lock, [this] { return released_; });
    }
    bool IsManual() const override { return false; }

    // Ends every Sleep, now and later.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        releasedChanged_.notify_all();
    }

private:
    platform::Clock* previous_;
    std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
};

class IconLoaderThreads : public IconLoaderFixture {
protected:
    // Pumps the UI thread until the condition holds; false after 20 s of real time.
    template <class Condition>
    bool PumpUntil(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Pump();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
};

TEST_F(IconLoaderThreads, RequestsRacingTheIdleEndAreAllServed) {
    // Every thread ends the moment it finds the queue empty, so requests keep meeting threads on their way out.
    IconLoader loader(Immediate());
    std::vector<Task> tasks;
    for (int round = 0; round < 300; ++round) {
        tasks.push_back(NewTask());
        const std::u16string path =
            (round % 7 == 6 ? u"\\none\\" : u"\\Windows\\") + platform::Utf8ToUtf16(std::to_string(round % 97));
        loader.RequestIcon(tasks.back().get(), BString(path.c_str()));
        if (round % 3 == 0) std::this_thread::yield();
        if (round % 5 == 0) Pump();
    }
    ASSERT_TRUE(PumpUntil([&] { return recorder_.completions.size() == tasks.size(); }))
        << recorder_.completions.size() << " of " << tasks.size() << " completed";
    for (std::size_t index = 0; index < tasks.size(); ++index) {
        const bool hasIcon = index % 7 != 6;
        EXPECT_EQ(tasks[index]->GetImage() != nullptr, hasIcon) << index;
    }
}

TEST_F(IconLoaderThreads, AnIdleThreadEndsAfterItsTimeOutOnTheProcessClock) {
    IconLoader loader;  // the standard delays, on the fake clock
    const Task task = NewTask();
    loader.RequestIcon(task.get(), BString(u"\\Windows\\a.exe"));
    ASSERT_TRUE(PumpUntil([&] { return recorder_.completions.size() == 1; }));
    EXPECT_TRUE(recorder_.completions[0].second);
    EXPECT_TRUE(loader.IsThreadRunning());

    // The thread's wait starts after its pause: time moves on until it has passed.
    ASSERT_TRUE(PumpUntil([&] {
        clock_->AdvanceMilliseconds(500);
        return !loader.IsThreadRunning();
    }));
    EXPECT_TRUE(PumpUntil([&] { return Output().find("IconThread: Stop thread automatically\n") != std::string::npos; }));

    const std::int64_t slept = clock_->sleptMilliseconds();
    loader.RequestIcon(task.get(), BString(u"\\Windows\\b.exe"));
    // The pause after the request follows its completion's post.
    ASSERT_TRUE(PumpUntil([&] { return recorder_.completions.size() == 2 && clock_->sleptMilliseconds() > slept; }));
    EXPECT_EQ(clock_->sleptMilliseconds() - slept, 10) << "the second thread starts without the 4 s";
}

TEST_F(IconLoaderThreads, DestructionStopsAWaitingThread) {
    auto loader = std::make_unique<IconLoader>();
    const Task task = NewTask();
    loader->RequestIcon(task.get(), BString(u"\\Windows\\a.exe"));
    ASSERT_TRUE(PumpUntil([&] { return recorder_.completions.size() == 1; }));
    loader.reset();
    EXPECT_EQ(Output().find("Stop thread automatically"), std::string::npos) << "a stopped thread says nothing";
}

// A close in the shell's first seconds, or right after an icon was drawn, meets the icon thread in a pause: the
// destruction ends it at once. Before, the thread slept its pause out and the destruction waited for it (on a
// clock that never moves, for ever; the guard then releases the clock so that the test fails instead).
TEST_F(IconLoaderThreads, DestructionEndsEveryPauseOfTheThreadAtOnce) {
    struct Case {
        const char* name;
        platform::DWORD firstThreadDelay;
        platform::DWORD requestPause;
        bool requestFirst;  // the destruction follows a served request, so it meets the pause after it
    };
    const Case cases[] = {{"the start-up delay", 4000, 10, false}, {"the pause after a request", 0, 10, true}};
    for (const Case& given : cases) {
        SCOPED_TRACE(given.name);
        IconLoader::Settings settings;
        settings.firstThreadDelay = given.firstThreadDelay;
        settings.requestPause = given.requestPause;
        std::optional<FrozenClock> frozen;
        frozen.emplace();
        auto loader = std::make_unique<IconLoader>(settings);
        const Task task = NewTask();
        if (given.requestFirst) {
            loader->RequestIcon(task.get(), BString(u"\\Windows\\a.exe"));
            ASSERT_TRUE(PumpUntil([&] { return recorder_.completions.size() == 1; }));
        }
        std::future<void> destroyed = std::async(std::launch::async, [&loader] { loader.reset(); });
        const bool ended = destroyed.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        frozen->Release();
        destroyed.wait();
        frozen.reset();
        EXPECT_TRUE(ended) << "the destruction waited for the pause";
        recorder_.completions.clear();
    }
}

}  // namespace
