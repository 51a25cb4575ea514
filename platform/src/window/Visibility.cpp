// Visibility, the foreground window and the mouse capture.

#include "WindowSystem.h"

namespace platform {

using namespace window;

namespace {

// Callers may set the lowest bit of a handle as a flag; handles themselves never have it.
HWND WithoutFlagBit(HWND hwnd) {
    return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) & ~std::uintptr_t{1});
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    const bool wasVisible = record->visible;
    record->visible = command != SW_HIDE;
    if (record->visible && !wasVisible) {
        InvalidateWholeWindow(*record);
        record->owner->wake.notify_all();
    }
    return wasVisible ? 1 : 0;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, hwnd);
    return record != nullptr && record->visible ? 1 : 0;
}

BOOL SetForegroundWindow(HWND hwnd) {
    const HWND target = WithoutFlagBit(hwnd);
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (FindWindowRecord(system, target) == nullptr) return 0;
    system.foreground = target;
    return 1;
}

HWND GetForegroundWindow() {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    return system.foreground;
}

HWND GetActiveWindow() {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, system.foreground);
    return record != nullptr && record->owner == self ? system.foreground : nullptr;
}

HWND SetCapture(HWND hwnd) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const HWND previous = system.capture;
    if (FindWindowRecord(system, hwnd) != nullptr) system.capture = hwnd;
    return previous;
}

BOOL ReleaseCapture() {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    system.capture = nullptr;
    return 1;
}

HWND GetCapture() {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    return system.capture;
}

}  // namespace platform
