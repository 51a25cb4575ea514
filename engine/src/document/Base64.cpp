/*
 * Decodes Base64 by shifting four 6-bit digits into a 24-bit group and writing its bytes from the
 * highest down. The size function looks only at the length and the last two characters, so
 * characters that the decoder skips still count there.
 */
#include "Base64.h"

#include <algorithm>

namespace ondrel::document {

namespace {

// The 6-bit value of an alphabet character, or -1.
int DigitValue(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

}  // namespace

std::size_t Base64DecodedSize(const char16_t* text, std::size_t length) {
    std::size_t size = 3 * (length / 4);
    std::size_t padding = 0;
    if (length >= 1 && text[length - 1] == u'=') {
        padding = (length >= 2 && text[length - 2] == u'=') ? 2 : 1;
    }
    // A lone "==" has size 0 and padding 2, so the test keeps the unsigned subtraction from
    // wrapping.
    return size > padding ? size - padding : 0;
}

std::size_t Base64Decode(const char16_t* text, std::size_t length, std::uint8_t* out, std::size_t capacity) {
    std::size_t written = 0;
    std::uint32_t group = 0;
    int counted = 0;
    int padding = 0;
    for (std::size_t i = 0; i < length && written < capacity; ++i) {
        int value = 0;
        if (text[i] == u'=') {
            ++padding;
        } else {
            value = DigitValue(text[i]);
            if (value < 0) {
                continue;
            }
        }
        group = (group << 6) | static_cast<std::uint32_t>(value);
        if (++counted < 4) {
            continue;
        }
        // For "TWE=" the group is 0x4D6100 and the padding 1, giving the bytes 4D and 61. Four '='
        // would give 3 - 4, which is raised to 0.
        const std::size_t bytes = std::min<std::size_t>(static_cast<std::size_t>(std::max(3 - padding, 0)),
                                                        capacity - written);
        for (std::size_t b = 0; b < bytes; ++b) {
            out[written++] = static_cast<std::uint8_t>(group >> (16 - 8 * b));
        }
        group = 0;
        counted = 0;
        padding = 0;
    }
    return written;
}

}  // namespace ondrel::document
