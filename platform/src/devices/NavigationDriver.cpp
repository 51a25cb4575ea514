/*
 * Simulates a navigation driver that keeps one window and one mode for the whole process.
 * OrvoNavOpen registers the window, and SendDriverMessage later posts messages to it, so a test
 * must open the driver before sending. The mode calls ignore their window argument.
 */
#include "platform/NavigationDriver.h"

#include "CallLog.h"

#include <mutex>

namespace platform {
namespace {

struct DriverState {
    // Has its own lock, so lines are added without needing the mutex below, which guards the
    // window and mode.
    devices::CallLog calls;
    std::mutex mutex;
    HWND window = nullptr;
    DWORD mode = 0;
};

DriverState& State() {
    static DriverState* const state = new DriverState;
    return *state;
}

}  // namespace

BOOL OrvoNavOpen(HWND hwnd, DWORD value) {
    DriverState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // A later open replaces the window; only the latest one receives driver messages.
        state.window = hwnd;
    }
    state.calls.Add(u"open " + devices::Decimal(value));
    return 1;
}

DWORD OrvoNavGetMode(HWND) {
    DriverState& state = State();
    state.calls.Add(u"get mode");
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.mode;
}

BOOL OrvoNavSetMode(HWND, DWORD mode) {
    DriverState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.mode = mode;
    }
    state.calls.Add(u"set mode " + devices::Hex(mode));
    return 1;
}

namespace navigation_simulation {

std::vector<std::u16string> Calls() { return State().calls.Calls(); }

void Reset() {
    DriverState& state = State();
    state.calls.Clear();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.window = nullptr;
    state.mode = 0;
}

BOOL SendDriverMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = nullptr;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        window = State().window;
    }
    // Posted after the lock is released, from a copy of the handle. Before the first open, or
    // after Reset, the answer is 0.
    return window != nullptr ? PostMessage(window, message, wParam, lParam) : 0;
}

}  // namespace navigation_simulation
}  // namespace platform
