/*
 * Wraps one registry key for the lifetime of a QuintelKey object: the constructor opens it, the
 * destructor closes it, and the typed reads and writes in between work on that handle. A failed
 * open shows as a null handle, with which reads give no value and writes do nothing, so callers
 * may skip the opened() test.
 */
#include "QuintelRegistry.h"

#include <vector>

namespace Parvel::Operator::Vexo::Quintel {

namespace {

constexpr platform::DWORD kTextBytes = 8192;

}  // namespace

QuintelKey::QuintelKey(const std::u16string& path) {
    // The handle is reset on failure because the other methods and the destructor judge by null
    // alone.
    if (platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, path.c_str(), &key_, nullptr) != 0) key_ = nullptr;
}

QuintelKey::~QuintelKey() {
    if (key_ != nullptr) platform::RegCloseKey(key_);
}

std::optional<std::u16string> QuintelKey::ReadText(const char16_t* name) const {
    if (key_ == nullptr) return std::nullopt;
    std::vector<char16_t> buffer(kTextBytes / 2, u'\0');
    platform::DWORD type = 0;
    platform::DWORD size = kTextBytes;
    if (platform::RegQueryValueEx(key_, name, &type, reinterpret_cast<platform::BYTE*>(buffer.data()), &size) != 0 ||
        type != platform::REG_SZ) {
        return std::nullopt;
    }
    // The size comes back in bytes, two per character. "Ann" stored with its terminator has size
    // 8, giving 4 characters, and the cut at the first null leaves 3; without a null the whole
    // text stays.
    std::u16string text(buffer.data(), size / 2);
    return text.substr(0, text.find(u'\0'));
}

std::optional<platform::DWORD> QuintelKey::ReadDword(const char16_t* name) const {
    if (key_ == nullptr) return std::nullopt;
    platform::DWORD type = 0;
    platform::DWORD value = 0;
    platform::DWORD size = sizeof value;
    if (platform::RegQueryValueEx(key_, name, &type, reinterpret_cast<platform::BYTE*>(&value), &size) != 0 ||
        type != platform::REG_DWORD || size != sizeof value) {
        return std::nullopt;
    }
    return value;
}

void QuintelKey::WriteText(const char16_t* name, const std::u16string& text) const {
    if (key_ == nullptr) return;
    platform::RegSetValueEx(key_, name, platform::REG_SZ, reinterpret_cast<const platform::BYTE*>(text.data()),
                            static_cast<platform::DWORD>(text.size() * 2));
    platform::RegFlushKey(key_);
}

void QuintelKey::WriteDword(const char16_t* name, platform::DWORD value) const {
    if (key_ == nullptr) return;
    platform::RegSetValueEx(key_, name, platform::REG_DWORD, reinterpret_cast<const platform::BYTE*>(&value),
                            sizeof value);
    platform::RegFlushKey(key_);
}

}  // namespace Parvel::Operator::Vexo::Quintel
