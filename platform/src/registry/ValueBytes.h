#pragma once
// The byte forms of DWORD and text values (little-endian, as the device stores them).

#include "platform/Registry.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform::registry {

// Bytes is std::vector<BYTE> or the hive's own ValueData.
template <class Bytes = std::vector<BYTE>>
Bytes DwordBytes(DWORD value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

inline DWORD DwordFromBytes(const BYTE* data) {
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
}

template <class Bytes>
void AppendUnit(Bytes& data, char16_t unit) {
    data.push_back(static_cast<BYTE>(unit & 0xFF));
    data.push_back(static_cast<BYTE>(unit >> 8));
}

inline char16_t UnitAt(const BYTE* data, std::size_t index) {
    return static_cast<char16_t>(data[2 * index] | (data[2 * index + 1] << 8));
}

// The text followed by its terminating zero.
template <class Bytes = std::vector<BYTE>>
Bytes TextBytes(std::u16string_view text) {
    Bytes data(2 * text.size() + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        data[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
        data[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
    }
    return data;
}

}  // namespace platform::registry
