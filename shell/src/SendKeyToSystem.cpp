/*
 * Sends control codes to the keyboard driver, opening and closing the device for each call.
 * SendKeyToSystem packs a key and its flag into one 32-bit value and passes it through
 * KeyboardIoControl.
 */
#include "Parvel/SendKeyToSystem.h"

#include "platform/DebugOutput.h"
#include "platform/DeviceIo.h"

namespace Parvel {

bool KeyboardIoControl(platform::DWORD code, const void* input, platform::DWORD inputSize, void* output,
                       platform::DWORD outputSize) {
    const platform::HANDLE keyboard = platform::CreateFile(u"KBD1:", 0, 0, nullptr, platform::OPEN_EXISTING,
                                                           platform::FILE_ATTRIBUTE_NORMAL, nullptr);
    if (keyboard == platform::INVALID_HANDLE_VALUE) {
        platform::OutputDebugString(u"Error: Cannot open KBD1:\r\n");
        return false;
    }
    // Needed although nobody reads it: a call without an overlapped structure must supply a place
    // for the byte count.
    platform::DWORD returned = 0;
    const bool sent =
        platform::DeviceIoControl(keyboard, code, input, inputSize, output, outputSize, &returned, nullptr) != 0;
    platform::CloseHandle(keyboard);
    if (!sent) platform::OutputDebugString(u"Error: KBD1 ioctl failed\r\n");
    return sent;
}

bool SendKeyToSystem(std::uint16_t virtualKey, std::uint16_t flag) {
    // Key 0x41 with flag 1 becomes 0x00410001.
    const std::uint32_t input = (static_cast<std::uint32_t>(virtualKey) << 16) | flag;
    return KeyboardIoControl(kSendKeyToSystemControl, &input, sizeof input, nullptr, 0);
}

}  // namespace Parvel
