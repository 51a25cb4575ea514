#pragma once
// The test's thread as the UI thread: a main dispatcher registered as number 0 whose requests are announced
// to a window and run by its procedure, one per message, as the shell does. Pump runs the thread's message
// loop (timer ticks included) until nothing waits. Shared by the timer, watched-value and store tests.

#include "kit/RecordingWindow.h"
#include "tarnwell/ThreadDispatcher.h"

#include "platform/Messages.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

#include <optional>

namespace uithread {

class UiThread {
public:
    UiThread() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        EXPECT_EQ(CThreadDispatcher::FindMainDispatcher(), &dispatcher_) << "a main dispatcher was left registered";
        route_ = ConnectRequestMessages(dispatcher_, window_.hwnd());
        window_.setHandler([this](platform::UINT message, platform::WPARAM,
                                  platform::LPARAM) -> std::optional<platform::LRESULT> {
            if (message != WM_DISPATCHER_REQUEST) {
                return std::nullopt;
            }
            ++requestsTaken_;
            dispatcher_.ProcessOne();
            return 0;
        });
    }
    ~UiThread() {
        route_.disconnect();
        CThreadDispatcher::UnregisterMainDispatcher();
        Pump();
    }
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    CThreadDispatcher& dispatcher() { return dispatcher_; }

    // Retrieves and dispatches every waiting message; returns how many dispatcher requests were taken (run or
    // dropped as cancelled).
    int Pump() { return PumpRange(0, 0); }
    // Delivers only the waiting timer ticks, as if the UI thread were too busy to run requests meanwhile.
    int PumpTimerTicks() { return PumpRange(platform::WM_TIMER, platform::WM_TIMER); }
    // Waits until the registry has delivered every change notification so far, then pumps.
    int Settle() {
        platform::WaitForRegistryNotifications();
        return Pump();
    }

private:
    int PumpRange(platform::UINT first, platform::UINT last) {
        const int before = requestsTaken_;
        platform::MSG msg{};
        while (platform::PeekMessage(&msg, nullptr, first, last, platform::PM_REMOVE)) {
            platform::DispatchMessage(&msg);
        }
        return requestsTaken_ - before;
    }

    CThreadDispatcher dispatcher_;
    testkit::RecordingWindow window_;
    RequestMessageRoute route_;
    int requestsTaken_ = 0;
};

}  // namespace uithread
