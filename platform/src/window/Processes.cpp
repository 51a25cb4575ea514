// Which process a window belongs to, window enumeration and programs' file names.

#include "WindowSystem.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace platform {

using namespace window;

namespace {

// Climbs from parent to parent until the ancestor turns up or a handle has no record. The test
// starts at the window's own parent, so a window is not its own descendant. The caller must hold
// the system lock.
bool IsDescendant(WindowSystem& system, HWND hwnd, HWND ancestor) {
    for (const WindowRecord* record = FindWindowRecord(system, hwnd); record != nullptr;
         record = FindWindowRecord(system, record->parent)) {
        if (record->parent == ancestor) return true;
    }
    return false;
}

// The windows to visit, taken under the lock; the callbacks run without it.
template <class Predicate>
BOOL Enumerate(Predicate matches, WNDENUMPROC callback, LPARAM lParam) {
    if (callback == nullptr) return 0;
    std::vector<HWND> handles;
    {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        for (const auto& [handle, record] : system.windows) {
            // The predicate runs under the lock and must not take it again.
            if (!record->destroying && matches(system, handle, *record)) handles.push_back(handle);
        }
    }
    for (const HWND handle : handles) {
        // An earlier callback may have destroyed this window, so each handle is checked again just
        // before its turn. A callback returning 0 ends the walk.
        if (IsWindow(handle) && !callback(handle, lParam)) return 1;
    }
    return 1;
}

std::u16string OwnModuleName() {
    std::error_code error;
    // With an error code given, a failed read yields an empty path instead of throwing, and the
    // name is then just the backslash. An executable at /opt/demo gives \demo.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return u"\\" + executable.filename().u16string();
}

}  // namespace

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const WindowRecord* record = FindWindowRecord(system, hwnd);
    if (record == nullptr) return 0;
    // A stored process of 0 marks a window of this process; foreign windows carry their simulated
    // id.
    if (processId != nullptr) *processId = record->processId != 0 ? record->processId : GetCurrentProcessId();
    return record->owner->threadId;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
    return Enumerate([](WindowSystem& system, HWND, const WindowRecord& record) {
        // A window whose parent no longer has a record counts as top-level too.
        return FindWindowRecord(system, record.parent) == nullptr;
    }, callback, lParam);
}

// Visits descendants at every depth, not just direct children.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam) {
    return Enumerate([parent](WindowSystem& system, HWND handle, const WindowRecord&) {
        return IsDescendant(system, handle, parent);
    }, callback, lParam);
}

// Returns the length without the terminator, or 0 with the buffer untouched for an unknown
// process.
DWORD GetProcessModuleFileName(DWORD processId, char16_t* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) return 0;
    std::u16string name;
    if (processId == GetCurrentProcessId()) {
        name = OwnModuleName();
    } else {
        WindowSystem& system = System();
        std::lock_guard<std::mutex> lock(system.mutex);
        const auto found = system.foreignModules.find(processId);
        if (found == system.foreignModules.end()) return 0;
        name = found->second;
    }
    // One place is kept for the terminator, and longer names are cut: \demo.exe in a buffer of 5
    // becomes \dem and returns 4.
    const std::size_t count = std::min<std::size_t>(name.size(), size - 1);
    std::copy_n(name.begin(), count, buffer);
    buffer[count] = 0;
    return static_cast<DWORD>(count);
}

}  // namespace platform
