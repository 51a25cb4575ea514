#pragma once
// A UI thread that owns a hidden top-level recording window and sits in GetMessage, for checking what wakes
// an idle thread. The test thread posts, runs work on the UI thread and waits (with a guard against hangs
// only) until the window has seen a message.

#include "kit/RecordingWindow.h"

#include "platform/Messages.h"

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace testkit {

class IdleUiThread {
public:
    static constexpr platform::UINT kRun = platform::WM_APP + 1;  // lParam: a std::function<void()>*

    IdleUiThread() {
        std::promise<void> ready;
        thread_ = std::thread([this, &ready] {
            window_ = std::make_unique<RecordingWindow>();
            window_->setHandler([](platform::UINT message, platform::WPARAM,
                                   platform::LPARAM lParam) -> std::optional<platform::LRESULT> {
                if (message != kRun) return std::nullopt;
                (*reinterpret_cast<std::function<void()>*>(lParam))();
                return 0;
            });
            threadId_ = platform::GetCurrentThreadId();
            ready.set_value();
            platform::MSG msg{};
            while (platform::GetMessage(&msg, nullptr, 0, 0) > 0) platform::DispatchMessage(&msg);
            window_.reset();
        });
        ready.get_future().wait();
    }
    ~IdleUiThread() {
        platform::PostThreadMessage(threadId_, platform::WM_QUIT, 0, 0);
        thread_.join();
    }
    IdleUiThread(const IdleUiThread&) = delete;
    IdleUiThread& operator=(const IdleUiThread&) = delete;

    platform::HWND hwnd() const { return window_->hwnd(); }
    RecordingWindow& window() { return *window_; }
    std::uint64_t wakeUps() const { return platform::window_statistics::WakeUps(threadId_); }

    // Runs the work on the UI thread and returns once it ran.
    void Run(std::function<void()> work) {
        std::promise<void> ran;
        std::function<void()> task = [&] {
            work();
            ran.set_value();
        };
        platform::PostMessage(hwnd(), kRun, 0, reinterpret_cast<platform::LPARAM>(&task));
        ran.get_future().wait();
    }

    // Waits until the window has received `count` messages of that number; false after a one-minute guard.
    bool WaitForMessages(platform::UINT message, std::size_t count) const {
        return WaitFor([&] { return window_->messages(message).size() >= count; });
    }

    // Waits until the thread is back in its wait for a message (a message it just received is handled by
    // then), so that what comes next must wake it; false after a one-minute guard.
    bool WaitUntilIdle() const {
        return WaitFor([this] { return platform::window_statistics::Waiting(threadId_); });
    }

private:
    template <class Condition>
    static bool WaitFor(Condition condition) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > guard) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::unique_ptr<RecordingWindow> window_;
    platform::DWORD threadId_ = 0;
    std::thread thread_;
};

}  // namespace testkit
