// Creating and destroying windows, and the per-window properties.

#include "WindowSystem.h"
#include "sharing/Sharing.h"
#include "x11/X11.h"

#include "platform/WindowSharing.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

using namespace window;

namespace {

LONG ClampedSum(int origin, int extent) {
    // The addition runs in 64 bits because two large ints would overflow int, which is undefined.
    // With a 32-bit LONG, 2147483000 + 1000 comes out as 2147483647 instead of wrapping to a
    // negative edge.
    const std::int64_t sum = static_cast<std::int64_t>(origin) + extent;
    return static_cast<LONG>(std::clamp<std::int64_t>(sum, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Sends WM_DESTROY, destroys the children of the same thread, sends WM_NCDESTROY, then removes the record.
// False when the window does not exist, is already being destroyed, or belongs to another thread.
bool Destroy(HWND hwnd) {
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr || record->destroying || record->owner != self) return false;
    // Set under the lock before any procedure runs, so a DestroyWindow made from inside the
    // WM_DESTROY handler returns false instead of recursing, and FindLocalWindow stops offering
    // the window.
    record->destroying = true;
    // Copied out because the record may only be read under the lock, while the procedure is called
    // twice without it.
    const WNDPROC procedure = record->procedure;
    lock.unlock();

    // The lock must be free here: a procedure may call back into functions such as
    // GetWindowLongPtr, which take the same non-recursive mutex.
    procedure(hwnd, WM_DESTROY, 0, 0);
    lock.lock();
    // Gathered after WM_DESTROY, so children the procedure destroyed itself are not listed. The
    // handles are copied first because each nested Destroy erases from the map being walked.
    std::vector<HWND> children;
    for (const auto& [handle, child] : system.windows) {
        if (child->parent == hwnd && child->owner == self && !child->destroying) children.push_back(handle);
    }
    lock.unlock();
    // For a window P with child C, the order is P WM_DESTROY, C WM_DESTROY, C WM_NCDESTROY, P
    // WM_NCDESTROY. A listed child that has gone by its turn just makes the call return false.
    // Children owned by other threads are not touched and keep their records.
    for (HWND child : children) Destroy(child);
    procedure(hwnd, WM_NCDESTROY, 0, 0);

    // The record goes only after WM_NCDESTROY, so the procedure can still read its user data
    // through the handle in that last message.
    lock.lock();
    RemoveWindowRecord(system, hwnd);
    sharing::WindowsRemoved();
    lock.unlock();
    // Runs after the lock is released, and also for child windows and windows refused at
    // WM_CREATE, which were never passed to x11::WindowCreated.
    x11::WindowDestroyed(hwnd);
    return true;
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, const char16_t* className, const char16_t* windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    if (className == nullptr) return nullptr;
    const std::shared_ptr<ThreadQueue>& self = CurrentQueue();
    if (!self) return nullptr;  // nobody would run its procedure
    const std::u16string key = FoldName(className);
    WindowSystem& system = System();
    std::unique_lock<std::mutex> lock(system.mutex);
    const auto found = system.classes.find(key);
    if (found == system.classes.end()) return nullptr;
    // Checked under the same lock that inserts the record, so the parent cannot vanish between the
    // check and the insertion.
    if (parent != nullptr && FindWindowRecord(system, parent) == nullptr) return nullptr;
    const HWND hwnd = NewHandle(system);
    auto record = std::make_unique<WindowRecord>();
    record->className = found->second.name;
    record->title = windowName != nullptr ? windowName : u"";
    // The window keeps its own copy of the class's procedure, and later calls go through the
    // record, not the class table.
    record->procedure = found->second.procedure;
    record->owner = self;
    record->parent = parent;
    record->x = x;
    record->y = y;
    record->width = width;
    record->height = height;
    record->exStyle = exStyle;
    if ((style & WS_VISIBLE) != 0) {
        record->visible = true;
        InvalidateWholeWindow(*record);
    }
    const WNDPROC procedure = record->procedure;
    // The record enters the table before WM_CREATE, so the procedure can already use the handle,
    // for instance to store user data.
    system.windows.emplace(hwnd, std::move(record));
    lock.unlock();

    // Carries the caller's own pointers, so className has the caller's spelling here, while the
    // record holds the registered one. They are good only for the duration of the call.
    CREATESTRUCT create{param,
                        instance,
                        menu,
                        parent,
                        height,
                        width,
                        y,
                        x,
                        static_cast<LONG>(style),
                        windowName,
                        className,
                        exStyle};
    // Only -1 refuses the window. It then goes through the full Destroy, so the procedure also
    // gets WM_DESTROY and WM_NCDESTROY and can release what it set up.
    if (procedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        Destroy(hwnd);
        return nullptr;
    }
    // Only top-level windows are announced to sharing and X11, and only once WM_CREATE has
    // accepted them, so a refused window is never announced.
    if (parent == nullptr) {
        sharing::WindowCreated(hwnd, className);
        x11::WindowCreated(hwnd, width, height, (style & WS_VISIBLE) != 0);
    }
    return hwnd;
}

HWND CreateWindow(const char16_t* className, const char16_t* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) { return Destroy(hwnd) ? 1 : 0; }

BOOL IsWindow(HWND hwnd) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    return FindWindowRecord(system, hwnd) != nullptr ? 1 : 0;
}

// The 0 for unhandled messages also lets a WM_CREATE passed on to here succeed, since only -1
// refuses creation.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_CLOSE:
        // Takes effect only on the owning thread, as Destroy refuses others. A procedure that
        // handles WM_CLOSE without passing it on keeps its window.
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

// A result of 0 is ambiguous: the window is gone, the index is not supported, or the stored value
// is 0.
LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    if (index == GWL_EXSTYLE) return static_cast<LONG_PTR>(record->exStyle);
    return index == GWLP_USERDATA ? record->userData : 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    WindowRecord* record = FindWindowRecord(system, hwnd);
    // User data is the only writable slot; GWL_EXSTYLE can be read but is turned down here. The 0
    // returned then looks the same as a previous value of 0.
    if (record == nullptr || index != GWLP_USERDATA) return 0;
    return std::exchange(record->userData, value);
}

namespace {

// The first window of this process with that class and title (nullptr matches any), or nullptr.
HWND FindLocalWindow(const char16_t* className, const char16_t* windowName) {
    // Folded once before the lock is taken; an absent key skips its test in the loop, so two null
    // arguments match the first window not being destroyed.
    const std::optional<std::u16string> classKey =
        className != nullptr ? std::optional<std::u16string>(FoldName(className)) : std::nullopt;
    const std::optional<std::u16string> titleKey =
        windowName != nullptr ? std::optional<std::u16string>(FoldName(windowName)) : std::nullopt;
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    // The map is ordered by handle and handles only grow, so the oldest match wins, whichever
    // thread owns it.
    for (const auto& [handle, record] : system.windows) {
        if (record->destroying) continue;
        if (classKey && FoldName(record->className.c_str()) != *classKey) continue;
        if (titleKey && FoldName(record->title.c_str()) != *titleKey) continue;
        return handle;
    }
    return nullptr;
}

}  // namespace

HWND FindWindow(const char16_t* className, const char16_t* windowName) {
    // The local search has released the lock when it returns, so the wait for other processes,
    // bounded by a timeout, does not hold up this process's windows.
    if (const HWND local = FindLocalWindow(className, windowName)) return local;
    return sharing::FindRemoteWindow(className, windowName, kCopyDataTimeoutMilliseconds);
}

HWND FindWindowWithin(const char16_t* className, DWORD milliseconds) {
    if (const HWND local = FindLocalWindow(className, nullptr)) return local;
    return sharing::FindRemoteWindow(className, nullptr, milliseconds);
}

int GetClassName(HWND hwnd, char16_t* buffer, int maxCount) {
    if (buffer == nullptr || maxCount <= 0) return 0;
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    // Leaves room for the terminator; the check above keeps maxCount - 1 from going negative. For
    // a class "Editor" and maxCount 4, "Edi" is copied and 3 returned.
    const std::size_t count = std::min(record->className.size(), static_cast<std::size_t>(maxCount - 1));
    std::copy_n(record->className.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<int>(count);
}

HWND GetParent(HWND hwnd) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, hwnd);
    // The stored parent is looked up again because a child owned by another thread can outlive it;
    // such a child reports no parent rather than a dead handle.
    if (record == nullptr || FindWindowRecord(system, record->parent) == nullptr) return nullptr;
    return record->parent;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, hwnd);
    // On failure the caller's rectangle is left as it was.
    if (record == nullptr || rect == nullptr) return 0;
    *rect = RECT{record->x, record->y, ClampedSum(record->x, record->width), ClampedSum(record->y, record->height)};
    return 1;
}

// The client area has the window's full width and height, with no frame taken off, and its origin
// is always 0, 0.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr || rect == nullptr) return 0;
    *rect = RECT{0, 0, record->width, record->height};
    return 1;
}

}  // namespace platform
