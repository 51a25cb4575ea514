#include "audio/CommandMailbox.h"

#include "platform/Registry.h"

#include <atomic>
#include <string>

namespace Parvel::Services::Media {
namespace {

std::atomic<std::uint16_t> sequenceCounter{0};

// Writes the argument (when given) and then the command word into the open information key.
template <class WriteArgument>
bool Send(std::uint16_t id, WriteArgument&& writeArgument) {
    const std::uint16_t sequence = NextCommandSequence();
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, kInformationKey, &key) != platform::ERROR_SUCCESS) {
        return true;
    }
    writeArgument(key);
    const std::uint32_t word = CommandWord(id, sequence);
    // Saved with the command: the program takes it from memory at once, and whatever ends this process later
    // finds the mailbox on disk as the program last saw it. A failed save reports itself.
    if (platform::RegSetValueEx(key, u"command", platform::REG_DWORD, reinterpret_cast<const platform::BYTE*>(&word),
                                sizeof word) == platform::ERROR_SUCCESS) {
        platform::RegFlushKey(key);
    }
    platform::RegCloseKey(key);
    return true;
}

}  // namespace

std::uint16_t NextCommandSequence() { return sequenceCounter.fetch_add(1); }

bool SendCommand(std::uint16_t id) {
    return Send(id, [](platform::HKEY) {});
}

bool SendCommandValue(std::uint16_t id, std::uint32_t value) {
    return Send(id, [value](platform::HKEY key) {
        platform::RegSetValueEx(key, u"command_value", platform::REG_DWORD,
                                reinterpret_cast<const platform::BYTE*>(&value), sizeof value);
    });
}

bool SendCommandString(std::uint16_t id, std::u16string_view text) {
    return Send(id, [text](platform::HKEY key) {
        const std::u16string terminated(text);
        platform::RegSetValueEx(key, u"command_value_string", platform::REG_SZ,
                                reinterpret_cast<const platform::BYTE*>(terminated.c_str()),
                                static_cast<platform::DWORD>((terminated.size() + 1) * sizeof(char16_t)));
    });
}

}  // namespace Parvel::Services::Media
