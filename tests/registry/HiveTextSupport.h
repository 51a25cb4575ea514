#pragma once
// Writing export texts in every encoding and line end, and reading back what a hive holds.

#include "platform/Registry.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace registrytest {

enum class Encoding { Utf8, Utf8WithMark, Utf16WithMark };
constexpr Encoding kEncodings[] = {Encoding::Utf8, Encoding::Utf8WithMark, Encoding::Utf16WithMark};

// The bytes of a UTF-8 text in encoding.
inline std::string Encoded(std::string_view utf8, Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8:
            return std::string(utf8);
        case Encoding::Utf8WithMark:
            return "\xEF\xBB\xBF" + std::string(utf8);
        case Encoding::Utf16WithMark:
            break;
    }
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : platform::Utf8ToUtf16(utf8)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// text with each LF replaced by lineEnd.
inline std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += lineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

// What the hive of root holds, as our writer writes it, without the header.
inline std::string StoredHive(platform::HKEY root) {
    std::string text;
    EXPECT_EQ(platform::ExportRegistryKey(root, u"", text), platform::ERROR_SUCCESS);
    const std::string header = "Windows Registry Editor Version 5.00\n; Parvel registry hive\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    return text.substr(header.size());
}

inline std::size_t Occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace registrytest
