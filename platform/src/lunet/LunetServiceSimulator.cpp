/*
 * Runs a simulated service on a thread of its own, with two named shared areas and two windows.
 * The constructor returns once the windows have been set up. From then on, messages from WM_USER
 * up go through Procedure to take, which records them and, for fill requests to the list window,
 * copies described bytes into an area. The description, the record and the hung flag are shared
 * with callers under one mutex. The destructor releases a hung service, posts WM_QUIT and joins
 * the thread.
 */
#include "platform/LunetServiceSimulator.h"

#include "platform/FileMapping.h"
#include "platform/Handles.h"
#include "platform/MessageWaitSpin.h"
#include "platform/Messages.h"
#include "platform/ThreadStart.h"
#include "platform/Window.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace platform::lunet_simulation {

namespace {

constexpr UINT kFillWidgetData = WM_USER + 100;
constexpr UINT kFillIcon = WM_USER + 101;
// How long the service stays awake after a message, longer than a client takes between two requests.
constexpr std::chrono::microseconds kStayAwake{200};

// One named area, held open by the service.
struct Area {
    HANDLE mapping = nullptr;
    std::uint8_t* view = nullptr;
    std::size_t size = 0;

    // If the mapping or the view cannot be had, view stays null and lay does nothing, so the
    // service still runs and records messages.
    Area(const char16_t* name, std::size_t bytes) : size(bytes) {
        mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, static_cast<DWORD>(bytes),
                                    name);
        if (mapping != nullptr) {
            view = static_cast<std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, bytes));
        }
    }
    ~Area() {
        if (view != nullptr) UnmapViewOfFile(view);
        if (mapping != nullptr) CloseHandle(mapping);
    }
    // A copy would unmap the view and close the handle a second time.
    Area(const Area&) = delete;
    Area& operator=(const Area&) = delete;

    // Bytes beyond the area's size are cut off, and the rest of the area is zeroed so that nothing
    // of a longer earlier answer remains: 10 bytes in an area of 64 are followed by 54 zeros.
    void lay(const std::vector<std::uint8_t>& bytes) const {
        if (view == nullptr) return;
        const std::size_t laid = std::min(bytes.size(), size);
        // An empty vector may give a null data pointer, which memcpy must not receive even for
        // zero bytes.
        if (laid != 0) std::memcpy(view, bytes.data(), laid);
        std::memset(view + laid, 0, size - laid);
    }
};

}  // namespace

struct WidgetService::State {
    mutable std::mutex mutex;
    std::condition_variable released;
    Description description;
    // A deque grows without moving what it holds, so a long-lived service's record never stalls a request
    // while it copies itself.
    std::deque<Message> messages;
    // While true, the thread has its windows but waits before its message loop.
    bool hung = false;
    std::thread thread;
    DWORD threadId = 0;

    // On the service's thread.
    static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void take(std::u16string_view windowClass, UINT message, WPARAM wParam, LPARAM lParam);
    void run(std::promise<DWORD>& ready);

    // The areas and listWindow belong to the service's thread, which creates, uses and resets the
    // areas, so they are not guarded by mutex.
    std::unique_ptr<Area> widgetData;
    std::unique_ptr<Area> iconData;
    HWND listWindow = nullptr;  // of class kListWindowClass; the other window is the command window
};

LRESULT WidgetService::State::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // System messages end here, so they never appear in the record.
    if (message < WM_USER) return DefWindowProc(hwnd, message, wParam, lParam);
    auto* state = reinterpret_cast<State*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    // The pointer is stored only after CreateWindow returns; a message before that finds no state
    // and is answered with 0.
    if (state == nullptr) return 0;
    state->take(hwnd == state->listWindow ? kListWindowClass : kCommandWindowClass, message, wParam, lParam);
    return 1;
}

void WidgetService::State::take(std::u16string_view windowClass, UINT message, WPARAM wParam, LPARAM lParam) {
    std::lock_guard<std::mutex> lock(mutex);
    // Recorded before the window and the message are looked at, so requests that fill nothing are
    // in the record too.
    messages.push_back({windowClass, message, wParam, lParam});
    if (windowClass != kListWindowClass) return;
    if (message == kFillWidgetData) {
        widgetData->lay(description.widgetData);
    } else if (message == kFillIcon) {
        // wParam is the icon's key. An unknown key lays an empty vector, so the client reads zeros
        // instead of the previous icon.
        const auto icon = description.icons.find(static_cast<DWORD>(wParam));
        static const std::vector<std::uint8_t> kNoIcon;
        iconData->lay(icon == description.icons.end() ? kNoIcon : icon->second);
    }
}

void WidgetService::State::run(std::promise<DWORD>& ready) {
    MSG message{};
    PeekMessage(&message, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
    // A client sends its requests back to back (a list, then one icon a widget): a service that stays awake
    // between them answers each at once instead of being woken for it.
    SetMessageWaitSpin(kStayAwake);
    widgetData = std::make_unique<Area>(u"WIDGETDATA", kWidgetDataBytes);
    iconData = std::make_unique<Area>(u"ICONDATA", kIconDataBytes);
    HWND windows[2] = {};
    const char16_t* classes[2] = {kListWindowClass, kCommandWindowClass};
    for (int i = 0; i < 2; ++i) {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = &State::Procedure;
        windowClass.lpszClassName = classes[i];
        RegisterClass(&windowClass);
        windows[i] = CreateWindow(classes[i], u"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(windows[i], GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    listWindow = windows[0];
    // Comes after the queue and the windows exist, because the constructor may then return and
    // WM_QUIT may be posted at once. ready lives in the constructor's frame and must not be used
    // after this.
    ready.set_value(GetCurrentThreadId());
    {
        // Until Release clears the flag, requests to a hung service stay unanswered. The predicate
        // also covers a Release that comes before this wait.
        std::unique_lock<std::mutex> lock(mutex);
        released.wait(lock, [this] { return !hung; });
    }
    while (GetMessage(&message, nullptr, 0, 0) > 0) DispatchMessage(&message);
    // Done on this thread because a window can be destroyed only by the thread that created it.
    // The areas go afterwards, since a message reaching take would still use them.
    for (int i = 0; i < 2; ++i) {
        DestroyWindow(windows[i]);
        UnregisterClass(classes[i], nullptr);
    }
    widgetData.reset();
    iconData.reset();
}

WidgetService::WidgetService(Description description) : state_(std::make_unique<State>()) {
    // Read before the next line moves the description away.
    state_->hung = description.hung;
    state_->description = std::move(description);
    std::promise<DWORD> ready;
    std::future<DWORD> threadId = ready.get_future();
    // The thread may hold a reference to the local ready because threadId.get() blocks until run
    // has set it.
    state_->thread = platform::StartThread([state = state_.get(), &ready] { state->run(ready); });
    state_->threadId = threadId.get();
}

WidgetService::~WidgetService() {
    // A hung thread is not reading its queue and would never see WM_QUIT, so without this the join
    // would not return.
    Release();
    PostThreadMessage(state_->threadId, WM_QUIT, 0, 0);
    state_->thread.join();
}

// Takes effect at the next fill request; what already lies in the areas stays. The new
// description's hung value is not applied.
void WidgetService::Describe(Description description) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->description = std::move(description);
}

void WidgetService::Release() {
    {
        // Changing the flag under the mutex keeps the notification from falling between the
        // waiter's check and its sleep.
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->hung = false;
    }
    state_->released.notify_all();
}

// Returns a copy, so the caller can go through it while the service goes on recording.
std::vector<Message> WidgetService::messages() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return {state_->messages.begin(), state_->messages.end()};
}

void WidgetService::clearMessages() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->messages.clear();
}

}  // namespace platform::lunet_simulation
