#pragma once
// Device drivers reached by name and control code. The one driver here is the keyboard "KBD1:", which
// records every control sent to it; whether it opens and whether its controls succeed is injected.

#include "platform/FileFlags.h"
#include "platform/Handles.h"

#include <cstdint>
#include <vector>

namespace platform {

// Opens a device by name (files are opened through platform/Files.h). INVALID_HANDLE_VALUE with
// ERROR_FILE_NOT_FOUND for a device that does not exist or is made unavailable. The other arguments are kept
// for the callers' shape.
HANDLE CreateFile(const char16_t* name, DWORD access, DWORD share, void* security, DWORD creation,
                  DWORD attributes, HANDLE templateFile);

// Sends a control code with its input to an open device. False (ERROR_INVALID_HANDLE) for a handle that is
// not a device, or when the driver refuses (ERROR_GEN_FAILURE). returned receives 0: no driver here answers
// with data.
BOOL DeviceIoControl(HANDLE device, DWORD code, const void* input, DWORD inputSize, void* output,
                     DWORD outputSize, DWORD* returned, void* overlapped);

namespace keyboard_simulation {

struct Control {
    DWORD code;
    std::vector<std::uint8_t> input;
    bool operator==(const Control& other) const;
};

// Controls the keyboard driver received, oldest first.
std::vector<Control> Controls();
// Whether "KBD1:" opens and whether it accepts controls (both true after Reset).
void SetAvailable(bool available);
void SetAcceptsControls(bool accepts);
void Reset();

}  // namespace keyboard_simulation

}  // namespace platform
