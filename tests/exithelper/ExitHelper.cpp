// The process of the window tests' end-of-process check. A static object holds a timer of the main thread and a
// window, as a process-wide service does. When main returns, the main thread's queue goes with the thread's
// other locals, before any static object is destroyed; the static's destructor then calls into the window system,
// and prints one line per call with what it answered. The program exits 0 unless something crashes.

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Timers.h"
#include "platform/Window.h"

#include <cstdio>

namespace {

constexpr const char16_t* kClassName = u"ExitHelperWindow";

bool g_ticked = false;

void OnTimer(platform::HWND, platform::UINT, platform::UINT_PTR, platform::DWORD) { g_ticked = true; }

void Print(const char* call, long long answer) { std::printf("%s %lld\n", call, answer); }

class LateCaller {
public:
    void Start() {
        platform::WNDCLASS windowClass{};
        windowClass.lpfnWndProc = platform::DefWindowProc;
        windowClass.lpszClassName = kClassName;
        platform::RegisterClass(&windowClass);
        window_ = platform::CreateWindow(kClassName, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        timer_ = platform::SetTimer(nullptr, 0, platform::USER_TIMER_MINIMUM, &OnTimer);
    }
    bool Running() const { return window_ != nullptr && timer_ != 0; }

    ~LateCaller() {
        Print("KillTimer", platform::KillTimer(nullptr, timer_));
        Print("SetTimer", static_cast<long long>(platform::SetTimer(nullptr, 0, 10, &OnTimer)));
        platform::MSG message{};
        Print("PeekMessage", platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE));
        Print("GetMessage", platform::GetMessage(&message, nullptr, 0, 0));
        Print("MsgWaitForMessages", platform::MsgWaitForMessages(0) == platform::WAIT_FAILED ? -1 : 0);
        Print("PostThreadMessage", platform::PostThreadMessage(platform::GetCurrentThreadId(), platform::WM_USER, 0, 0));
        platform::PostQuitMessage(0);
        Print("SendMessage", static_cast<long long>(platform::SendMessage(window_, platform::WM_USER, 0, 0)));
        Print("DestroyWindow", platform::DestroyWindow(window_));
        Print("CreateWindow", platform::CreateWindow(kClassName, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                                     nullptr) != nullptr);
        const platform::MSG tick{nullptr, platform::WM_TIMER, timer_, reinterpret_cast<platform::LPARAM>(&OnTimer), 0,
                                 platform::POINT{0, 0}};
        Print("DispatchMessage", static_cast<long long>(platform::DispatchMessage(&tick)));
    }

private:
    platform::HWND window_ = nullptr;
    platform::UINT_PTR timer_ = 0;
};

LateCaller& Caller() {
    static LateCaller caller;
    return caller;
}

}  // namespace

int main() {
    Caller().Start();
    if (!Caller().Running()) return 2;
    // The timer runs: its first tick comes through the queue.
    platform::MSG message{};
    while (!g_ticked && platform::GetMessage(&message, nullptr, 0, 0) > 0) platform::DispatchMessage(&message);
    std::printf("ticked\n");
    return 0;
}
