/*
 * Simulates the keyboard driver behind the device name KBD1:. CreateFile hands out a handle from
 * the shared handle table, and DeviceIoControl checks that handle and records the control code
 * with a copy of its input. The keyboard_simulation functions decide whether opening and controls
 * succeed and read back what was recorded; all of them share one state under one mutex.
 */
#include "platform/DeviceIo.h"

#include "../handles/HandleTable.h"
#include "platform/Errors.h"

#include <mutex>
#include <string_view>

namespace platform {
namespace {

// Holds no data: its type alone lets FindAs tell a keyboard handle from other handles in the
// table.
class KeyboardDevice final : public handles::HandleObject {};

struct KeyboardState {
    std::mutex mutex;
    bool available = true;
    bool accepts = true;
    std::vector<keyboard_simulation::Control> controls;
};

KeyboardState& State() {
    static KeyboardState* const state = new KeyboardState;
    return *state;
}

}  // namespace

HANDLE CreateFile(const char16_t* name, DWORD, DWORD, void*, DWORD, DWORD, HANDLE) {
    KeyboardState& state = State();
    bool available = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        available = state.available;
    }
    // The name must match exactly, including case and the colon. Availability is tested only here,
    // so handles already open go on working after SetAvailable(false).
    if (name == nullptr || std::u16string_view(name) != u"KBD1:" || !available) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return handles::Open(std::make_shared<KeyboardDevice>());
}

BOOL DeviceIoControl(HANDLE device, DWORD code, const void* input, DWORD inputSize, void*, DWORD, DWORD* returned,
                     void*) {
    // Cleared before the handle is checked, so it reads 0 after a failure too; no control returns
    // output.
    if (returned != nullptr) *returned = 0;
    if (handles::FindAs<KeyboardDevice>(device) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    KeyboardState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto* bytes = static_cast<const std::uint8_t*>(input);
    // Recorded before the accept test, so a refused control is listed as well. A null input is
    // stored as no bytes, whatever inputSize says.
    state.controls.push_back(keyboard_simulation::Control{
        code, bytes != nullptr ? std::vector<std::uint8_t>(bytes, bytes + inputSize) : std::vector<std::uint8_t>{}});
    if (!state.accepts) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    return 1;
}

namespace keyboard_simulation {

bool Control::operator==(const Control& other) const { return code == other.code && input == other.input; }

std::vector<Control> Controls() {
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().controls;
}

void SetAvailable(bool available) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().available = available;
}

void SetAcceptsControls(bool accepts) {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().accepts = accepts;
}

// Restores the answers and forgets the controls; open handles stay open.
void Reset() {
    std::lock_guard<std::mutex> lock(State().mutex);
    State().available = true;
    State().accepts = true;
    State().controls.clear();
}

}  // namespace keyboard_simulation
}  // namespace platform
