#pragma once
// A window that records every message it receives, so tests can check what the system posted or sent to it.
// It is hidden unless the style has WS_VISIBLE, so no WM_PAINT arrives unasked. The constructing thread owns
// the window and must destroy it. Messages go on to an optional handler and otherwise to DefWindowProc.

#include "platform/Window.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

class RecordingWindow {
public:
    struct Message {
        platform::UINT message;
        platform::WPARAM wParam;
        platform::LPARAM lParam;
        bool operator==(const Message& other) const;
    };

    // Answers a message itself (a value) or leaves it to DefWindowProc (no value). Runs on the owning thread.
    using Handler =
        std::function<std::optional<platform::LRESULT>(platform::UINT, platform::WPARAM, platform::LPARAM)>;

    static constexpr const char16_t* kClassName = u"TestRecordingWindow";

    explicit RecordingWindow(const char16_t* title = u"", platform::DWORD style = 0);
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    platform::HWND hwnd() const { return hwnd_; }

    // Everything received so far, in order (WM_CREATE first). Thread-safe.
    std::vector<Message> messages() const;
    // Only the messages with this number, in order.
    std::vector<Message> messages(platform::UINT message) const;
    // Message numbers only, in order.
    std::vector<platform::UINT> numbers() const;
    void clear();

    void setHandler(Handler handler);

private:
    static platform::LRESULT Procedure(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                                       platform::LPARAM lParam);
    platform::LRESULT Receive(platform::HWND hwnd, platform::UINT message, platform::WPARAM wParam,
                              platform::LPARAM lParam);

    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    Handler handler_;
    platform::HWND hwnd_ = nullptr;
};

}  // namespace testkit
