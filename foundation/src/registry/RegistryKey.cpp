/*
 * Wraps one registry key, named by root and path, whose handle is opened on first use and kept
 * until destruction. Reads begin with OpenForRead and report failure when the key cannot be
 * opened; writes begin with OpenOrCreate and flush the key afterwards. Both share handle_ and
 * openedOnce_, which records that an open was tried.
 */
#include "Registry/RegistryKey.h"

#include "platform/RegistryNotify.h"

#include <utility>
#include <vector>

using Bstrlib::BString;
using namespace platform;

RegistryKey::RegistryKey(HKEY root, BString path) : root_(root), path_(std::move(path)) {}

RegistryKey::~RegistryKey() {
    if (openedOnce_ && handle_ != nullptr) {
        RegCloseKey(handle_);
    }
}

bool RegistryKey::Open(bool force) {
    if (handle_ != nullptr) {
        return true;
    }
    // A failed attempt is remembered, so a key that appears later is not noticed unless the caller
    // forces a retry.
    if (openedOnce_ && !force) {
        return false;
    }
    openedOnce_ = true;
    HKEY opened = nullptr;
    if (RegOpenKeyEx(root_, path_.data(), &opened) != ERROR_SUCCESS) {
        return false;
    }
    handle_ = opened;
    return true;
}

bool RegistryKey::OpenOrCreate() {
    if (Open(false)) {
        return true;
    }
    // Open may have refused without looking again; that does no harm, as RegCreateKeyEx opens a
    // key that already exists.
    HKEY created = nullptr;
    if (RegCreateKeyEx(root_, path_.data(), &created, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    openedOnce_ = true;
    handle_ = created;
    return true;
}

bool RegistryKey::GetStringValue(const BString& name, BString& text) {
    if (!OpenForRead()) {
        return false;
    }
    std::vector<char16_t> buffer(kStringCapacity);
    if (RegistryGetString(handle_, nullptr, name.data(), buffer.data(), kStringCapacity) != S_OK) {
        return false;
    }
    // Assigned on success alone, so the caller's earlier text survives a failed read.
    text = BString(buffer.data());
    return true;
}

bool RegistryKey::GetDWORDValue(const BString& name, DWORD& value) {
    return OpenForRead() && RegistryGetDWORD(handle_, nullptr, name.data(), &value) == S_OK;
}

std::vector<BString> RegistryKey::GetSubKeyNames() {
    std::vector<BString> names;
    if (!OpenForRead()) return names;
    DWORD longest = 0;
    if (RegQueryInfoKey(handle_, nullptr, &longest, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return names;
    // The reported length leaves out the terminator: a longest name of 12 needs 13 units.
    std::vector<char16_t> buffer(longest + 1);
    for (DWORD index = 0;; ++index) {
        // Reset on each pass, because the call replaces the capacity with the name's length and a
        // short name would leave too little room for the next.
        DWORD length = static_cast<DWORD>(buffer.size());
        if (RegEnumKeyEx(handle_, index, buffer.data(), &length) != ERROR_SUCCESS) break;
        names.emplace_back(buffer.data(), static_cast<std::int32_t>(length));
    }
    return names;
}

// Does not open the key itself, so callers must have done that first.
bool RegistryKey::QueryNonEmptyBinary(const BString& name, DWORD& size) const {
    DWORD type = REG_NONE;
    size = 0;
    return RegQueryValueEx(handle_, name.data(), &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY &&
           size != 0;
}

bool RegistryKey::GetBinaryValue(const BString& name, BinaryRegistryData& data) {
    DWORD size = 0;
    if (!OpenForRead() || !QueryNonEmptyBinary(name, size)) {
        return false;
    }
    std::vector<std::uint8_t> bytes(size);
    DWORD type = REG_NONE;
    // The type is checked again because the value may have changed since the size query; the
    // resize below follows the size actually read.
    if (RegQueryValueEx(handle_, name.data(), &type, bytes.data(), &size) != ERROR_SUCCESS || type != REG_BINARY) {
        return false;
    }
    bytes.resize(size);
    data = BinaryRegistryData(std::move(bytes));
    return true;
}

bool RegistryKey::HasValue(const BString& name) {
    return OpenForRead() && RegQueryValueEx(handle_, name.data(), nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool RegistryKey::SetStringValue(const BString& name, const BString& text) {
    // The flush runs only after a successful write, and if it fails the result is false although
    // the value was set.
    return OpenOrCreate() && RegistrySetString(handle_, nullptr, name.data(), text.data()) == S_OK &&
           RegFlushKey(handle_) == ERROR_SUCCESS;
}

bool RegistryKey::SetDWORDValue(const BString& name, DWORD value) {
    return OpenOrCreate() && RegistrySetDWORD(handle_, nullptr, name.data(), value) == S_OK &&
           RegFlushKey(handle_) == ERROR_SUCCESS;
}

bool RegistryKey::SetBinaryValue(const BString& name, const BinaryRegistryData& data) {
    // Replaces an existing, non-empty binary value; a missing, empty or differently typed one is
    // left alone and yields false.
    DWORD existingSize = 0;
    return OpenOrCreate() && QueryNonEmptyBinary(name, existingSize) &&
           RegSetValueEx(handle_, name.data(), REG_BINARY, data.GetBytes(), data.GetSize()) == ERROR_SUCCESS &&
           RegFlushKey(handle_) == ERROR_SUCCESS;
}
