#include "platform/Text.h"

#include "Utf16Units.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

constexpr char16_t kNone = 0xFFFF;  // no character in the code page (0xFFFF is a noncharacter)

// Windows-1252 at 0x80...0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, kNone,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kNone,  0x017D, kNone,   // 88-8F
    kNone,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kNone,  0x017E, 0x0178,  // 98-9F
};

char16_t DecodeByte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

char EncodeUnit(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    const auto* found = std::find(kHighControls.begin(), kHighControls.end(), unit);
    if (unit == kNone || found == kHighControls.end()) return '?';
    return static_cast<char>(0x80 + (found - kHighControls.begin()));
}

}  // namespace

std::optional<std::u16string> DecodeNarrow(std::string_view narrow) {
    std::u16string out;
    out.reserve(narrow.size());
    for (const char byte : narrow) {
        const char16_t unit = DecodeByte(static_cast<unsigned char>(byte));
        if (unit == kNone) return std::nullopt;
        out.push_back(unit);
    }
    return out;
}

std::string EncodeNarrow(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(EncodeUnit(text[i]));
        // A surrogate pair is one character and so one '?'.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    }
    return out;
}

}  // namespace platform
