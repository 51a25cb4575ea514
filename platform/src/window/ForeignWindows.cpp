/*
 * Simulates windows that belong to other programs and records the messages they receive. The
 * constructor registers the class with a shared procedure, creates the window and marks its record
 * with a simulated process. The procedure finds the object by handle and passes it the message,
 * which is stored before default handling. Directory, window system and message list each have
 * their own mutex, and none is held here while a window is created or destroyed or a message is
 * handled.
 */
#include "platform/ForeignWindow.h"

#include "WindowSystem.h"

#include <map>

namespace platform {

using namespace window;

namespace {

constexpr WPARAM kCancel = 2;
constexpr WPARAM kNo = 7;
constexpr DWORD kFirstForeignProcess = 0x40000000;  // above every host process id

// Foreign windows by handle; a window may receive WM_CREATE before its object knows its handle.
struct Directory {
    std::mutex mutex;
    std::map<HWND, ForeignWindow*> windows;
};

Directory& TheDirectory() {
    static Directory* const directory = new Directory;
    return *directory;
}

// Kept per thread, so objects constructed on different threads at once can't claim each other's
// first message.
thread_local ForeignWindow* t_creating = nullptr;

LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ForeignWindow* window = nullptr;
    {
        Directory& directory = TheDirectory();
        std::lock_guard<std::mutex> lock(directory.mutex);
        const auto found = directory.windows.find(hwnd);
        if (found != directory.windows.end()) {
            window = found->second;
        } else if (t_creating != nullptr) {
            // The first message with an unknown handle during creation ties that handle to the
            // object under construction; later ones find it in the directory.
            window = t_creating;
            directory.windows.emplace(hwnd, window);
        }
    }
    // The directory lock is already released, because handling a message can destroy the window or
    // send more messages, which enter this procedure again.
    return window != nullptr ? window->Receive(hwnd, message, wParam, lParam)
                             : DefWindowProc(hwnd, message, wParam, lParam);
}

// The simulated process of a program file, made on first use.
DWORD ProcessOf(const std::u16string& programFile) {
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    const std::u16string key = FoldName(programFile.c_str());
    for (const auto& [id, name] : system.foreignModules) {
        if (FoldName(name.c_str()) == key) return id;
    }
    // Numbers follow the table size: the first program gets 0x40000000, the second 0x40000001.
    // They stay unique only as long as no entry is removed.
    const DWORD id = kFirstForeignProcess + static_cast<DWORD>(system.foreignModules.size());
    system.foreignModules.emplace(id, programFile);
    return id;
}

}  // namespace

bool ForeignWindow::Message::operator==(const Message& other) const {
    return message == other.message && wParam == other.wParam && lParam == other.lParam;
}

ForeignWindow::ForeignWindow(const char16_t* className, const char16_t* title, HWND parent,
                             std::u16string programFile)
    : isDialog_(FoldName(className) == FoldName(u"Dialog")) {
    const WNDCLASS windowClass{0, &Procedure, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, className};
    RegisterClass(&windowClass);  // fails harmlessly when the class is there already
    // ProcessOf takes the system mutex itself, so it must run before that mutex is locked below.
    // An empty program file leaves process 0, which is reported as the calling process.
    const DWORD process = programFile.empty() ? 0 : ProcessOf(programFile);
    t_creating = this;
    hwnd_ = CreateWindowEx(0, className, title, 0, 0, 0, 1, 1, parent, nullptr, nullptr, nullptr);
    t_creating = nullptr;
    WindowSystem& system = System();
    std::lock_guard<std::mutex> lock(system.mutex);
    if (WindowRecord* record = FindWindowRecord(system, hwnd_)) record->processId = process;
}

ForeignWindow::~ForeignWindow() {
    // The window goes first, while the directory still lists it, so messages sent during
    // destruction reach this object and are recorded.
    DestroyWindow(hwnd_);
    Directory& directory = TheDirectory();
    std::lock_guard<std::mutex> lock(directory.mutex);
    directory.windows.erase(hwnd_);
}

std::vector<ForeignWindow::Message> ForeignWindow::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<ForeignWindow::Message> ForeignWindow::Messages(UINT message) const {
    std::vector<Message> matching;
    // Filters a copy, so the message lock is not held during the loop.
    for (const Message& m : Messages()) {
        if (m.message == message) matching.push_back(m);
    }
    return matching;
}

LRESULT ForeignWindow::Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Parameters are stored as plain numbers. A pointer in lParam is not followed, and what it
        // points to may be gone when the list is read.
        messages_.push_back(Message{message, wParam, lParam});
    }
    // Only the low word holds the command, so 0x00010002 also counts as 2. A dialog closes on 2 or
    // 7; other commands get default handling.
    if (isDialog_ && message == WM_COMMAND && (LOWORD(wParam) == kCancel || LOWORD(wParam) == kNo)) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform
