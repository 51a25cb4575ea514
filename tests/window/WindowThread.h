#pragma once
// A thread that owns a recording window and runs a message loop until it is stopped.

#include "kit/RecordingWindow.h"

#include <future>
#include <memory>
#include <thread>

namespace windowtest {

class WindowThread {
public:
    // Starts the thread and returns once its window exists.
    explicit WindowThread(testkit::RecordingWindow::Handler handler = nullptr);
    // Ends the loop with WM_QUIT, destroys the window on its thread and joins.
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    platform::HWND hwnd() const { return window_->hwnd(); }
    platform::DWORD threadId() const { return threadId_; }
    testkit::RecordingWindow& window() { return *window_; }

private:
    std::unique_ptr<testkit::RecordingWindow> window_;
    platform::DWORD threadId_ = 0;
    std::thread thread_;
};

}  // namespace windowtest
