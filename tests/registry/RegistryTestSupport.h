#pragma once
// Small helpers shared by the registry tests.

#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace registrytest {

using Bytes = std::vector<platform::BYTE>;

inline Bytes MakeBytes(std::initializer_list<int> values) {
    Bytes bytes;
    for (const int value : values) bytes.push_back(static_cast<platform::BYTE>(value));
    return bytes;
}

// The bytes of a text with its terminating zero (little-endian units).
inline Bytes TextBytes(std::u16string_view text, bool terminated = true) {
    Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<platform::BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<platform::BYTE>(unit >> 8));
    }
    if (terminated) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

struct TypedValue {
    platform::DWORD type = platform::REG_NONE;
    Bytes data;
    bool operator==(const TypedValue& other) const { return type == other.type && data == other.data; }
};

// Opens (creating) root\path for the life of the object.
class OpenKey {
public:
    OpenKey(platform::HKEY root, const char16_t* path) {
        EXPECT_EQ(platform::RegCreateKeyEx(root, path, &key_, nullptr), platform::ERROR_SUCCESS);
    }
    ~OpenKey() { platform::RegCloseKey(key_); }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    operator platform::HKEY() const { return key_; }

private:
    platform::HKEY key_ = nullptr;
};

inline platform::LONG SetValue(platform::HKEY key, const char16_t* name, platform::DWORD type, const Bytes& data) {
    return platform::RegSetValueEx(key, name, type, data.data(), static_cast<platform::DWORD>(data.size()));
}

// The value's type and bytes, read with a buffer of exactly its size; no value when it cannot be read.
inline std::optional<TypedValue> GetValue(platform::HKEY key, const char16_t* name) {
    TypedValue value;
    platform::DWORD size = 0;
    if (platform::RegQueryValueEx(key, name, &value.type, nullptr, &size) != platform::ERROR_SUCCESS) return {};
    value.data.resize(size);
    if (platform::RegQueryValueEx(key, name, nullptr, value.data.data(), &size) != platform::ERROR_SUCCESS) return {};
    return value;
}

// Names of the sub-keys, or of the values, in enumeration order.
inline std::vector<std::u16string> SubKeyNames(platform::HKEY key) {
    std::vector<std::u16string> names;
    char16_t name[300];
    for (platform::DWORD i = 0;; ++i) {
        platform::DWORD length = 300;
        if (platform::RegEnumKeyEx(key, i, name, &length) != platform::ERROR_SUCCESS) return names;
        names.emplace_back(name, length);
    }
}

inline std::vector<std::u16string> ValueNames(platform::HKEY key) {
    std::vector<std::u16string> names;
    std::u16string name(17000, u'\0');
    for (platform::DWORD i = 0;; ++i) {
        platform::DWORD length = static_cast<platform::DWORD>(name.size());
        if (platform::RegEnumValue(key, i, name.data(), &length, nullptr, nullptr, nullptr) != platform::ERROR_SUCCESS) {
            return names;
        }
        names.push_back(name.substr(0, length));
    }
}

}  // namespace registrytest
