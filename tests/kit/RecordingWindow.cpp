/*
 * Creates a window whose procedure logs each message that reaches its object, then offers it to a
 * replaceable handler. The class is registered once per process, and the object's address travels
 * through CreateWindow into the window's user data, where the static procedure finds it again. The
 * log and the handler share one mutex, so readers get copies.
 */
#include "kit/RecordingWindow.h"

#include <algorithm>
#include <stdexcept>

namespace testkit {

using namespace platform;

namespace {

void RegisterRecordingClass(WNDPROC procedure) {
    static std::once_flag once;
    // If registration throws, call_once leaves the flag unset, so the next window constructed
    // tries again.
    std::call_once(once, [procedure] {
        WNDCLASS windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = RecordingWindow::kClassName;
        if (RegisterClass(&windowClass) == 0) throw std::runtime_error("cannot register the recording window class");
    });
}

}  // namespace

bool RecordingWindow::Message::operator==(const Message& other) const {
    return message == other.message && wParam == other.wParam && lParam == other.lParam;
}

RecordingWindow::RecordingWindow(const char16_t* title, DWORD style) {
    RegisterRecordingClass(&RecordingWindow::Procedure);
    hwnd_ = CreateWindow(kClassName, title, style, 0, 0, 480, 536, nullptr, nullptr, nullptr, this);
    if (hwnd_ == nullptr) throw std::runtime_error("cannot create a recording window");
}

RecordingWindow::~RecordingWindow() {
    // The window may already be gone, for example after DefWindowProc handled WM_CLOSE. Messages
    // sent during destruction still reach live members, since those are destroyed after this body.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

std::vector<RecordingWindow::Message> RecordingWindow::messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<RecordingWindow::Message> RecordingWindow::messages(UINT message) const {
    std::vector<Message> selected;
    std::lock_guard<std::mutex> lock(mutex_);
    std::copy_if(messages_.begin(), messages_.end(), std::back_inserter(selected),
                 [message](const Message& m) { return m.message == message; });
    return selected;
}

std::vector<UINT> RecordingWindow::numbers() const {
    std::vector<UINT> numbers;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Message& m : messages_) numbers.push_back(m.message);
    return numbers;
}

void RecordingWindow::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}

void RecordingWindow::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

LRESULT RecordingWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null until WM_CREATE has stored the pointer; earlier messages go unrecorded to
    // DefWindowProc.
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    return self != nullptr ? self->Receive(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT RecordingWindow::Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(Message{message, wParam, lParam});
        // Copied so that it runs without the lock: a handler may call messages(), clear() or
        // setHandler() without deadlocking, or replace itself while running.
        handler = handler_;
    }
    if (handler) {
        if (const std::optional<LRESULT> result = handler(message, wParam, lParam)) return *result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace testkit
