// Changes "as another program would": plain registry calls, so watchers see them like any other change.

#include "ValueBytes.h"

#include "platform/Registry.h"

#include <string>

namespace platform {
namespace {

// Runs action on root\subKey, opened (or created) for the call only.
template <class Action>
LONG WithKey(HKEY root, std::u16string_view subKey, bool create, Action action) {
    // The registry calls take zero-terminated text, which a view need not be, so a copy is made. A
    // zero inside the view would end the path there.
    const std::u16string path(subKey);
    HKEY key = nullptr;
    const LONG error = create ? RegCreateKeyEx(root, path.c_str(), &key, nullptr) : RegOpenKeyEx(root, path.c_str(), &key);
    if (error != ERROR_SUCCESS) return error;
    const LONG result = action(key);
    // The result of closing is dropped so that the caller gets the action's own error.
    RegCloseKey(key);
    return result;
}

}  // namespace

// A missing key is created first, so a write can produce a new key even if setting the value then
// fails.
LONG SimulateRegistryWrite(HKEY root, std::u16string_view subKey, std::u16string_view valueName, DWORD type,
                           const std::vector<BYTE>& data) {
    return WithKey(root, subKey, true, [&](HKEY key) {
        return RegSetValueEx(key, std::u16string(valueName).c_str(), type, data.data(), static_cast<DWORD>(data.size()));
    });
}

LONG SimulateRegistryWrite(HKEY root, std::u16string_view subKey, std::u16string_view valueName, DWORD value) {
    // The value is stored low byte first: 0x12345678 becomes 78 56 34 12.
    return SimulateRegistryWrite(root, subKey, valueName, REG_DWORD, registry::DwordBytes(value));
}

LONG SimulateRegistryWrite(HKEY root, std::u16string_view subKey, std::u16string_view valueName,
                           std::u16string_view text) {
    // The terminating zero is stored too, so "ab" takes 6 bytes.
    return SimulateRegistryWrite(root, subKey, valueName, REG_SZ, registry::TextBytes(text));
}

LONG SimulateRegistryDeleteValue(HKEY root, std::u16string_view subKey, std::u16string_view valueName) {
    // The key is opened without creating it; if it is missing, the open error is returned and
    // nothing changes.
    return WithKey(root, subKey, false,
                   [&](HKEY key) { return RegDeleteValue(key, std::u16string(valueName).c_str()); });
}

LONG SimulateRegistryDeleteKey(HKEY root, std::u16string_view subKey) {
    return RegDeleteKey(root, std::u16string(subKey).c_str());
}

}  // namespace platform
