#pragma once
// The byte form in which the file and remote sinks write text: UTF-16 little-endian, no byte-order mark.

#include "Bstrlib/BString.h"

#include <cstdint>
#include <vector>

namespace Log {

inline void AppendUtf16LittleEndian(std::vector<std::uint8_t>& bytes, const Bstrlib::BString& text) {
    for (std::int32_t i = 0; i < text.length(); ++i) {
        bytes.push_back(static_cast<std::uint8_t>(text[i] & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(text[i] >> 8));
    }
}

}  // namespace Log
