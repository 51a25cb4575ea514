#pragma once
// Text as the bytes of a UTF-16 file or message, for fixtures written by hand.

#include <string>
#include <string_view>

namespace testkit {

// The UTF-16 bytes of text in a std::string, little-endian unless asked otherwise, without byte-order mark
// or terminator.
inline std::string Utf16ByteString(std::u16string_view text, bool bigEndian = false) {
    std::string bytes;
    bytes.reserve(2 * text.size());
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace testkit
