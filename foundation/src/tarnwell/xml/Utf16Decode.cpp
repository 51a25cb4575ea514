#include "Utf16Decode.h"

#include <cstring>

namespace tarnwell::xml {
namespace {

// Four little-endian units at once: all ASCII when every high byte is 0 and every low byte below 0x80.
// The mask is laid out byte by byte like the data, so the test holds on any host.
constexpr std::uint8_t kNonAsciiBytes[8] = {0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF};

bool FourAsciiUnits(const std::uint8_t* bytes) {
    std::uint64_t block;
    std::uint64_t mask;
    std::memcpy(&block, bytes, sizeof block);
    std::memcpy(&mask, kNonAsciiBytes, sizeof mask);
    return (block & mask) == 0;
}

char32_t UnitAt(const std::uint8_t* bytes, std::size_t i) {
    return static_cast<char32_t>(bytes[2 * i] | (static_cast<unsigned>(bytes[2 * i + 1]) << 8));
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::unique_ptr<char[]> LittleEndianUtf16ToUtf8(const std::uint8_t* bytes, std::size_t units) {
    // At most three bytes per unit (a pair of units gives four), plus the terminator. The buffer is not
    // cleared: memory beyond what is written is never touched.
    std::unique_ptr<char[]> text(new char[3 * units + 1]);
    char* out = text.get();
    for (std::size_t i = 0; i < units; ++i) {
        if (i + 4 <= units && FourAsciiUnits(bytes + 2 * i)) {
            // Runs of ASCII, the bulk of most documents, go four units at a time.
            do {
                const std::uint8_t* block = bytes + 2 * i;
                out[0] = static_cast<char>(block[0]);
                out[1] = static_cast<char>(block[2]);
                out[2] = static_cast<char>(block[4]);
                out[3] = static_cast<char>(block[6]);
                out += 4;
                i += 4;
            } while (i + 4 <= units && FourAsciiUnits(bytes + 2 * i));
            --i;
            continue;
        }
        char32_t code = UnitAt(bytes, i);
        if (IsHighSurrogate(code) && i + 1 < units && IsLowSurrogate(UnitAt(bytes, i + 1))) {
            code = 0x10000 + ((code - 0xD800) << 10) + (UnitAt(bytes, i + 1) - 0xDC00);
            ++i;
        }
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            out[0] = static_cast<char>(0xC0 | (code >> 6));
            out[1] = static_cast<char>(0x80 | (code & 0x3F));
            out += 2;
        } else if (code < 0x10000) {
            out[0] = static_cast<char>(0xE0 | (code >> 12));
            out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (code & 0x3F));
            out += 3;
        } else {
            out[0] = static_cast<char>(0xF0 | (code >> 18));
            out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out[3] = static_cast<char>(0x80 | (code & 0x3F));
            out += 4;
        }
    }
    *out = '\0';
    return text;
}

}  // namespace tarnwell::xml
