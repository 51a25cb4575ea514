// BString: text entering from UTF-8 or narrow text, and leaving through a 16-bit stream.

#include "Bstrlib/BString.h"

#include "Records.h"
#include "Utf8Records.h"

#include "platform/Text.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Bstrlib {
namespace {

BString FromUnits(const std::u16string& units) {
    if (units.empty() || units.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1)) {
        return BString();
    }
    return BString(units.data(), static_cast<std::int32_t>(units.size()));
}

// Bytes that are not ASCII have their high bit set: OR-ed 8-byte words of text are ASCII when none of these is.
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Widens a fixed number of bytes (a multiple of 8) into units and gives their 8-byte words OR-ed together. The
// count is fixed and the bytes are copied in first, so that the compiler knows the units cannot overlap them
// and widens the whole block in a few vector steps.
template <std::size_t kCount>
std::uint64_t WidenBlock(const char* bytes, char16_t* units) {
    static_assert(kCount % sizeof(std::uint64_t) == 0);
    unsigned char block[kCount];
    std::memcpy(block, bytes, kCount);
    for (std::size_t i = 0; i < kCount; ++i) units[i] = block[i];
    std::uint64_t words[kCount / sizeof(std::uint64_t)];
    std::memcpy(words, block, kCount);
    std::uint64_t highBits = 0;
    for (const std::uint64_t word : words) highBits |= word;
    return highBits;
}

}  // namespace

namespace records {

// Widened without an early exit; a part block at the end is widened as the whole block that ends with the
// text, which writes some units a second time with the same values.
bool WidenAscii(std::string_view bytes, char16_t* units) {
    constexpr std::size_t kBlock = 16;
    constexpr std::size_t kHalfBlock = kBlock / 2;
    const std::size_t count = bytes.size();
    const char* const in = bytes.data();
    std::uint64_t highBits = 0;
    if (count >= kBlock) {
        std::size_t i = 0;
        for (; count - i >= kBlock; i += kBlock) highBits |= WidenBlock<kBlock>(in + i, units + i);
        if (i < count) highBits |= WidenBlock<kBlock>(in + count - kBlock, units + count - kBlock);
    } else if (count >= kHalfBlock) {
        highBits = WidenBlock<kHalfBlock>(in, units) |
                   WidenBlock<kHalfBlock>(in + count - kHalfBlock, units + count - kHalfBlock);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const auto byte = static_cast<unsigned char>(in[i]);
            highBits |= byte;
            units[i] = byte;
        }
    }
    return (highBits & kHighBits) == 0;
}

}  // namespace records

BString __UTF8ToBString(const char* utf8) {
    if (utf8 == nullptr) throw std::invalid_argument("BString::__UTF8ToBString -- null pointer passed.");
    return __UTF8ToBString(utf8, std::strlen(utf8));
}

BString __UTF8ToBString(const char* utf8, std::size_t byteCount) {
    if (utf8 == nullptr) throw std::invalid_argument("BString::__UTF8ToBString -- null pointer passed.");
    // Records allocated one by one.
    struct OwnRecords {
        static tagbstring* Create(std::int32_t capacity) { return records::Create(capacity); }
        static void Drop(tagbstring* record) noexcept { records::Destroy(record); }
    } source;
    // The one local string is returned, so it is built in the caller's place and never moved.
    BString text;
    text.record_ = records::FromUtf8(std::string_view(utf8, byteCount), source);
    return text;
}

BString __ASCIIToBString(const char* narrow) {
    if (narrow == nullptr) throw std::invalid_argument("BString::__ASCIIToBString -- null pointer passed.");
    return __ASCIIToBString(narrow, std::strlen(narrow));
}

BString __ASCIIToBString(const char* narrow, std::size_t byteCount) {
    if (narrow == nullptr) throw std::invalid_argument("BString::__ASCIIToBString -- null pointer passed.");
    const std::optional<std::u16string> converted = platform::DecodeNarrow(std::string_view(narrow, byteCount));
    if (!converted) throw std::invalid_argument("BString::__ASCIIToBString -- text cannot be converted.");
    return FromUnits(*converted);
}

std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& stream, const BString& text) {
    return stream.write(text.data(), text.length());
}

}  // namespace Bstrlib

