#pragma once
// NameHash: how documents, property lists and type hierarchies identify names. The djb2 hash of the name's
// 16-bit code units (start 5381, times 33 plus each unit, wrapping in 32 bits), with the top bit cleared.
// Names are case-sensitive. Usable at compile time, so loaders can hash their literal names once.

#include <cstdint>

namespace ondrel {

// The 31-bit hash of zero-terminated text; 0 for null, for empty text, and for text whose terminator does
// not come within 2147483647 units.
constexpr std::uint32_t NameHash(const char16_t* text) noexcept {
    if (text == nullptr) {
        return 0;
    }
    constexpr std::uint32_t kMaxLength = 2147483647u;
    std::uint32_t hash = 5381u;
    std::uint32_t length = 0;
    for (; text[length] != u'\0'; ++length) {
        if (length == kMaxLength) {
            return 0;
        }
        hash = hash * 33u + text[length];
    }
    return length == 0 ? 0 : (hash & 0x7FFFFFFFu);
}

}  // namespace ondrel
