#pragma once
// Windows of other programs on the device (the desktop, the task bar, system dialogs, the dialer), simulated
// in this process so that the system can find, activate, message and close them. A foreign window records
// every message it receives. It belongs to the calling thread and to a simulated process named by its program
// file; windows of one program file share one process id. Its behaviour is the default handling, except
// that a window of class "Dialog" closes itself on WM_COMMAND with 2 (cancel) or 7 (no), as dialogs do.

#include "platform/Window.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class ForeignWindow {
public:
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Message& other) const;
    };

    // Creates a hidden window of the class (registered on first use) with the title and parent. An empty
    // program file makes it a window of this process (a dialog the system itself shows, say).
    ForeignWindow(const char16_t* className, const char16_t* title, HWND parent, std::u16string programFile);
    // Destroys the window unless it closed itself.
    ~ForeignWindow();
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    // Everything received so far (WM_CREATE first), in order; thread-safe.
    std::vector<Message> Messages() const;
    // Only the messages with this number.
    std::vector<Message> Messages(UINT message) const;

    // Called by the window procedure.
    LRESULT Receive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HWND hwnd_ = nullptr;
    bool isDialog_ = false;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace platform
