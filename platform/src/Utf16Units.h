#pragma once
// The surrogate arithmetic of UTF-16, shared by every piece of the platform that walks 16-bit text.

#include <string>

namespace platform {

inline bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
inline bool IsSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code point of a high and a low surrogate.
inline char32_t CombineSurrogates(char32_t high, char32_t low) { return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00); }

// Writes the code point (at most 0x10FFFF) at out as one unit or as a surrogate pair; returns the end.
inline char16_t* WriteCodePoint(char16_t* out, char32_t code) {
    if (code < 0x10000) {
        *out = static_cast<char16_t>(code);
        return out + 1;
    }
    code -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (code >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    return out + 2;
}

// Appends the code point (at most 0x10FFFF) as one unit or as a surrogate pair.
inline void AppendCodePoint(std::u16string& out, char32_t code) {
    char16_t units[2];
    out.append(units, WriteCodePoint(units, code));
}

}  // namespace platform
