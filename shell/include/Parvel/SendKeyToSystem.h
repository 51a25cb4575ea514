#pragma once
// Passing the phone's talk and end keys on to the system through the keyboard driver "KBD1:".

#include "platform/Types.h"

#include <cstdint>

namespace Parvel {

// The keyboard driver's control that hands a key to the system.
constexpr platform::DWORD kSendKeyToSystemControl = 0xB201C;

// Opens "KBD1:", sends the control with its buffers and closes the driver. False, with a line on the debug
// output, when the driver does not open or refuses the control.
bool KeyboardIoControl(platform::DWORD code, const void* input, platform::DWORD inputSize, void* output,
                       platform::DWORD outputSize);

// Hands a key to the system: the control kSendKeyToSystemControl with the virtual key in the high 16 bits and
// the flag (1 pressed, 0 released) in the low 16 bits of its 4-byte input.
bool SendKeyToSystem(std::uint16_t virtualKey, std::uint16_t flag);

}  // namespace Parvel
