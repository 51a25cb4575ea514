// Visibility, the foreground window with its activation messages, and the mouse capture.

#include "WindowSystem.h"
#include "x11/X11.h"

namespace platform {

using namespace window;

namespace {

// A change of the foreground window, worked out under the lock and announced after it.
struct ActivationChange {
    HWND deactivated = nullptr;
    HWND activated = nullptr;
    bool minimized = false;
};

// Tells one window of its activation: sent when the calling thread owns it, posted to other threads, whose
// procedures must not run here (and whose threads might not be pumping).
void Announce(HWND hwnd, bool active, bool minimized, HWND other) {
    if (hwnd == nullptr) return;
    const WPARAM state = MAKEWPARAM(active ? static_cast<unsigned>(WA_ACTIVE) : static_cast<unsigned>(WA_INACTIVE),
                                    minimized ? 1u : 0u);
    const LPARAM otherWindow = reinterpret_cast<LPARAM>(other);
    bool own = false;
    {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        const WindowRecord* record = FindWindowRecord(system, hwnd);
        if (record == nullptr) return;
        own = record->owner == CurrentQueue();
    }
    if (own) {
        SendMessage(hwnd, WM_NCACTIVATE, active ? 1 : 0, 0);
        SendMessage(hwnd, WM_ACTIVATE, state, otherWindow);
    } else {
        PostMessage(hwnd, WM_NCACTIVATE, active ? 1 : 0, 0);
        PostMessage(hwnd, WM_ACTIVATE, state, otherWindow);
    }
}

void Announce(const ActivationChange& change) {
    Announce(change.deactivated, false, change.minimized, change.activated);
    Announce(change.activated, true, false, change.deactivated);
}

// Makes target the foreground window (nullptr: none). Lock held.
ActivationChange MoveForeground(WindowSystem& system, HWND target, bool minimized) {
    ActivationChange change;
    if (system.foreground == target) return change;
    change.deactivated = system.foreground;
    change.activated = target;
    change.minimized = minimized;
    system.foreground = target;
    return change;
}

// Callers may set the lowest bit of a handle as a flag; handles themselves never have it.
HWND WithoutFlagBit(HWND hwnd) {
    return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(hwnd) & ~std::uintptr_t{1});
}

// Whether `window` is a descendant of `owner`.
bool OwnsWindow(WindowSystem& system, HWND owner, HWND window) {
    for (const WindowRecord* record = FindWindowRecord(system, window); record != nullptr;
         record = FindWindowRecord(system, record->parent)) {
        if (record->parent == owner) return true;
    }
    return false;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    CurrentQueue();  // Announce compares owners with the caller's queue
    ActivationChange change;
    bool wasVisible = false;
    bool visible = false;
    {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        WindowRecord* record = FindWindowRecord(system, hwnd);
        if (record == nullptr) return 0;
        wasVisible = record->visible;
        record->visible = command != SW_HIDE;
        visible = record->visible;
        if (record->visible && !wasVisible) {
            InvalidateWholeWindow(*record);
            Wake(*record->owner);
        }
        const bool topLevel = FindWindowRecord(system, record->parent) == nullptr;
        if (command == SW_HIDE || command == SW_MINIMIZE) {
            if (system.foreground == hwnd) change = MoveForeground(system, nullptr, command == SW_MINIMIZE);
        } else if (topLevel && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA) {
            change = MoveForeground(system, hwnd, false);
        }
    }
    if (visible != wasVisible) x11::WindowShown(hwnd, visible);
    Announce(change);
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
    CurrentQueue();
    ActivationChange change;
    {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        if (FindWindowRecord(system, target) == nullptr) return 0;
        // With the flag bit, the windows the target owns come forward with it: an active one stays in front.
        if (target != hwnd && OwnsWindow(system, target, system.foreground)) return 1;
        change = MoveForeground(system, target, false);
    }
    Announce(change);
    return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    CurrentQueue();
    ActivationChange change;
    {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        WindowRecord* record = FindWindowRecord(system, hwnd);
        if (record == nullptr) return 0;
        if (insertAfter == HWND_TOPMOST) record->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) record->exStyle &= ~WS_EX_TOPMOST;
        if ((flags & SWP_NOMOVE) == 0) {
            record->x = x;
            record->y = y;
        }
        if ((flags & SWP_NOSIZE) == 0) {
            record->width = width;
            record->height = height;
        }
        const bool topLevel = FindWindowRecord(system, record->parent) == nullptr;
        if (topLevel && (flags & SWP_NOACTIVATE) == 0) change = MoveForeground(system, hwnd, false);
    }
    Announce(change);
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
