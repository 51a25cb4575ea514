// The registry's public calls, forwarded to the hive store.

#include "HiveStore.h"
#include "KeyNames.h"
#include "NotificationBroker.h"

#include "platform/Registry.h"

namespace platform {

using registry::HiveStore;
using registry::View;

// The false asks the store not to create a missing key, and the null says that nobody wants to
// know whether one was created. As in the other calls here, View makes a null name the same as an
// empty one.
LONG RegOpenKeyEx(HKEY key, const char16_t* subKey, HKEY* result) {
    return HiveStore::Instance().OpenKey(key, View(subKey), false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY key, const char16_t* subKey, HKEY* result, DWORD* disposition) {
    bool created = false;
    const LONG error = HiveStore::Instance().OpenKey(key, View(subKey), true, result, &created);
    // The disposition is written only on success, so after an error the caller's variable keeps
    // its old content. It is optional: a null pointer skips it.
    if (error == ERROR_SUCCESS && disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return error;
}

LONG RegCloseKey(HKEY key) { return HiveStore::Instance().CloseKey(key); }

LONG RegDeleteKey(HKEY key, const char16_t* subKey) { return HiveStore::Instance().DeleteKey(key, View(subKey)); }

LONG RegFlushKey(HKEY key) { return HiveStore::Instance().Flush(key); }

// The results go straight to the caller's pointers; size carries the buffer's capacity in and the
// value's size out, both in bytes.
LONG RegQueryValueEx(HKEY key, const char16_t* valueName, DWORD* type, BYTE* data, DWORD* size) {
    return HiveStore::Instance().QueryValue(key, View(valueName), type, data, size);
}

LONG RegSetValueEx(HKEY key, const char16_t* valueName, DWORD type, const BYTE* data, DWORD size) {
    return HiveStore::Instance().SetValue(key, View(valueName), type, data, size);
}

LONG RegDeleteValue(HKEY key, const char16_t* valueName) {
    return HiveStore::Instance().DeleteValue(key, View(valueName));
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, DWORD* nameLength) {
    return HiveStore::Instance().EnumKey(key, index, name, nameLength);
}

LONG RegEnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* type, BYTE* data, DWORD* size) {
    return HiveStore::Instance().EnumValue(key, index, name, nameLength, type, data, size);
}

LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* values, DWORD* maxValueNameLength,
                     DWORD* maxValueSize) {
    return HiveStore::Instance().QueryInfo(key, subKeys, maxSubKeyLength, values, maxValueNameLength, maxValueSize);
}

bool SetRegistryFolder(const std::filesystem::path& folder) { return HiveStore::Instance().SetFolder(folder); }

std::filesystem::path GetRegistryFolder() { return HiveStore::Instance().Folder(); }

bool RegistryHeldElsewhere() { return HiveStore::Instance().HeldElsewhere(); }

std::filesystem::path GetRegistryHiveFile(HKEY root) { return HiveStore::Instance().HiveFile(root); }

LONG SaveRegistry() { return HiveStore::Instance().SaveAll(); }

LONG ReleaseRegistryFolder() { return HiveStore::Instance().Release(); }

void ResetRegistry() {
    // The watches go first: whatever Reset then changes finds none of them to notify. CloseAll
    // also waits for a callback in flight, so none is still running on the broker thread when the
    // store is reset, unless this call comes from such a callback itself.
    registry::NotificationBroker::Instance().CloseAll();
    HiveStore::Instance().Reset();
}

}  // namespace platform
