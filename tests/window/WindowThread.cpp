/*
 * Runs a window and its message loop on a second thread; the fields are filled there before the
 * promise is set, so the caller may read them once the constructor returns.
 */
#include "WindowThread.h"

namespace windowtest {

using namespace platform;

WindowThread::WindowThread(testkit::RecordingWindow::Handler handler) {
    std::promise<void> ready;
    thread_ = std::thread([this, &ready, handler = std::move(handler)] {
        // Created here because a window belongs to the thread that creates it, and only that
        // thread may destroy it.
        window_ = std::make_unique<testkit::RecordingWindow>();
        window_->setHandler(handler);
        threadId_ = GetCurrentThreadId();
        ready.set_value();
        MSG msg{};
        while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
        DestroyWindow(window_->hwnd());
    });
    ready.get_future().wait();
}

WindowThread::~WindowThread() {
    PostThreadMessage(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

}  // namespace windowtest
