#pragma once
// The byte forms of DWORD and text values (little-endian, as the device stores them).

#include "platform/Registry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::registry {

inline std::vector<BYTE> DwordBytes(DWORD value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

inline DWORD DwordFromBytes(const BYTE* data) {
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
}

inline void AppendUnit(std::vector<BYTE>& data, char16_t unit) {
    data.push_back(static_cast<BYTE>(unit & 0xFF));
    data.push_back(static_cast<BYTE>(unit >> 8));
}

inline char16_t UnitAt(const BYTE* data, std::size_t index) {
    return static_cast<char16_t>(data[2 * index] | (data[2 * index + 1] << 8));
}

// The text followed by its terminating zero.
inline std::vector<BYTE> TextBytes(std::u16string_view text) {
    std::vector<BYTE> data;
    data.reserve(2 * text.size() + 2);
    for (const char16_t unit : text) AppendUnit(data, unit);
    AppendUnit(data, 0);
    return data;
}

}  // namespace platform::registry
