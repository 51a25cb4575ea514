#pragma once
// The thread that owns the invisible connection status window and runs its message loop; every message 1147
// it receives goes to the handler (wParam, lParam) on that thread.

#include "platform/Messages.h"
#include "platform/Types.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Parvel::Services {

class StatusWindowThread {
public:
    using Handler = std::function<void(platform::WPARAM, platform::LPARAM)>;

    // Starts the thread and waits until its window exists (or its start failed).
    StatusWindowThread(platform::UINT message, Handler handler);
    // Ends the message loop; the window is destroyed and the class unregistered on the thread.
    ~StatusWindowThread();
    StatusWindowThread(const StatusWindowThread&) = delete;
    StatusWindowThread& operator=(const StatusWindowThread&) = delete;

    // The window, or null when it could not be made.
    platform::HWND Window() const { return window_; }

private:
    void Run();

    const platform::UINT message_;
    Handler handler_;
    std::mutex mutex_;
    std::condition_variable started_;
    bool startDone_ = false;
    platform::HWND window_ = nullptr;
    std::thread thread_;
};

}  // namespace Parvel::Services
