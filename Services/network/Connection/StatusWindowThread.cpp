/*
 * Runs a thread that owns an invisible window and passes one chosen message to a handler. The
 * constructor blocks until Run has tried to create the window, so its handle is settled before
 * anyone asks for it; the destructor ends the loop and joins. The handler runs on this thread, not
 * on the creator's.
 */
#include "Connection/StatusWindowThread.h"

#include "platform/DebugOutput.h"
#include "platform/ThreadStart.h"
#include "platform/Window.h"

namespace Parvel::Services {
namespace {

constexpr const char16_t* kClassName = u"Invisible Connection Status";
constexpr const char16_t* kWindowName = u"Invisible Connection Status Window";
constexpr platform::DWORD kDisabled = 0x8000000;

}  // namespace

StatusWindowThread::StatusWindowThread(platform::UINT message, Handler handler)
    : message_(message), handler_(std::move(handler)) {
    // Started in the body, when every member Run uses is already constructed.
    thread_ = platform::StartThread([this] { Run(); });
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return startDone_; });
}

StatusWindowThread::~StatusWindowThread() {
    // Without a window Run has already returned, so the join alone is enough.
    if (window_ != nullptr) {
        platform::PostMessage(window_, platform::WM_QUIT, 0, 0);
    }
    thread_.join();
}

void StatusWindowThread::Run() {
    platform::WNDCLASS windowClass{};
    windowClass.lpfnWndProc = platform::DefWindowProc;
    windowClass.lpszClassName = kClassName;
    // A class left registered by another manager is fine: the window below only needs it to exist.
    const bool registered = platform::RegisterClass(&windowClass) != 0;
    // Created on this thread because a window's messages go to the queue of the thread that made
    // it, and only that thread may destroy it.
    const platform::HWND window =
        platform::CreateWindowEx(0, kClassName, kWindowName, kDisabled, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    {
        std::lock_guard lock(mutex_);
        window_ = window;
        startDone_ = true;
    }
    started_.notify_all();
    // Without its window the thread cannot hear the platform; connections then report only their outcome.
    if (window == nullptr) {
        platform::OutputDebugString(u"Could not create window.\n");
        return;
    }
    platform::MSG msg{};
    // GetMessage gives 0 for WM_QUIT and -1 on an error; both end the loop.
    while (platform::GetMessage(&msg, window, 0, 0) > 0) {
        if (msg.message == message_) {
            handler_(msg.wParam, msg.lParam);
        } else {
            platform::DispatchMessage(&msg);
        }
    }
    // The window goes first, as a class cannot be unregistered while a window of it exists.
    platform::DestroyWindow(window);
    if (registered) {
        platform::UnregisterClass(kClassName, nullptr);
    }
}

}  // namespace Parvel::Services
