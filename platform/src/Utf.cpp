#include "platform/Text.h"

#include "Utf16Units.h"

#include <cstring>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one sequence at text[i]; returns the code point (or -1 when ill-formed) and advances i past
// the maximal well-formed prefix, so one bad sequence yields one replacement.
long DecodeOne(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i++);
    if (lead < 0x80) {
        return lead;
    }
    int extra;
    unsigned long code;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;  // surrogates (ED A0..BF) are accepted on purpose
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= text.size()) return -1;
        const unsigned char next = byte(i);
        const bool inRange = k == 0 ? (next >= low && next <= high) : IsContinuation(next);
        if (!inRange) return -1;
        code = (code << 6) | (next & 0x3F);
        ++i;
    }
    return static_cast<long>(code);
}

// UTF-16 units in the host's byte order.
struct HostUnits {
    const char16_t* units;

    char32_t At(std::size_t i) const { return units[i]; }
    // Units i..i+3 all below 0x80: the same mask in every 16-bit lane, so the byte order does not matter.
    bool FourAscii(std::size_t i) const {
        std::uint64_t block;
        std::memcpy(&block, units + i, sizeof block);
        return (block & 0xFF80FF80FF80FF80u) == 0;
    }
};

// UTF-16 units stored little-endian, as files hold them, read the same on any host.
struct LittleEndianUnits {
    const std::uint8_t* bytes;

    char32_t At(std::size_t i) const {
        return static_cast<char32_t>(bytes[2 * i] | (static_cast<unsigned>(bytes[2 * i + 1]) << 8));
    }
    // The mask is laid out byte by byte like the data: every high byte 0, every low byte below 0x80.
    bool FourAscii(std::size_t i) const {
        static constexpr std::uint8_t kNonAsciiBytes[8] = {0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF, 0x80, 0xFF};
        std::uint64_t block;
        std::uint64_t mask;
        std::memcpy(&block, bytes + 2 * i, sizeof block);
        std::memcpy(&mask, kNonAsciiBytes, sizeof mask);
        return (block & mask) == 0;
    }
};

// Writes the UTF-8 form of count units into out (at least MaxUtf8Bytes(count) bytes); returns the bytes
// written. A surrogate pair becomes one four-byte sequence, a lone surrogate its own three-byte form.
template <class Units>
std::size_t EncodeUtf8(const Units& units, std::size_t count, char* out) {
    char* const start = out;
    for (std::size_t i = 0; i < count;) {
        // Runs of ASCII, the bulk of most text, go four units at a time.
        while (i + 4 <= count && units.FourAscii(i)) {
            out[0] = static_cast<char>(units.At(i));
            out[1] = static_cast<char>(units.At(i + 1));
            out[2] = static_cast<char>(units.At(i + 2));
            out[3] = static_cast<char>(units.At(i + 3));
            out += 4;
            i += 4;
        }
        if (i == count) break;
        char32_t code = units.At(i++);
        if (IsHighSurrogate(code) && i < count && IsLowSurrogate(units.At(i))) {
            code = CombineSurrogates(code, units.At(i++));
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
    return static_cast<std::size_t>(out - start);
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const long code = DecodeOne(utf8, i);
        if (code < 0) {
            out.push_back(kReplacement);
        } else {
            AppendCodePoint(out, static_cast<char32_t>(code));
        }
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view utf8) {
    std::u16string out(Utf16UnitCount(utf8), u'\0');
    const std::optional<std::size_t> written = Utf8ToUtf16Strict(utf8, out.data());
    if (!written) return std::nullopt;
    out.resize(*written);
    return out;
}

std::size_t Utf16UnitCount(std::string_view utf8) {
    // Without branches, so the compiler can take many bytes a step.
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += static_cast<std::size_t>(!IsContinuation(byte)) + static_cast<std::size_t>(byte >= 0xF0);
    }
    return units;
}

std::optional<std::size_t> Utf8ToUtf16Strict(std::string_view utf8, char16_t* out) {
    char16_t* const start = out;
    for (std::size_t i = 0; i < utf8.size();) {
        const long code = DecodeOne(utf8, i);
        if (code < 0) return std::nullopt;
        out = WriteCodePoint(out, static_cast<char32_t>(code));
    }
    return static_cast<std::size_t>(out - start);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out(MaxUtf8Bytes(utf16.size()), '\0');
    out.resize(EncodeUtf8(HostUnits{utf16.data()}, utf16.size(), out.data()));
    return out;
}

std::size_t LittleEndianUtf16ToUtf8(const std::uint8_t* bytes, std::size_t units, char* out) {
    return EncodeUtf8(LittleEndianUnits{bytes}, units, out);
}

}  // namespace platform
