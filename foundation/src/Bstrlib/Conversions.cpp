// BString: text entering from UTF-8 or narrow text, and leaving through a 16-bit stream.

#include "Bstrlib/BString.h"

#include "Records.h"

#include "platform/Text.h"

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

// Widens bytes into units unit for unit and tells whether they were all ASCII (below 0x80), in which case the
// units are the text. One pass without an early exit, so the compiler can take many bytes a step.
bool WidenAscii(std::string_view bytes, char16_t* units) {
    unsigned char highBits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        highBits |= byte;
        units[i] = byte;
    }
    return highBits < 0x80;
}

}  // namespace

BString __UTF8ToBString(const char* utf8) {
    if (utf8 == nullptr) throw std::invalid_argument("BString::__UTF8ToBString -- null pointer passed.");
    return __UTF8ToBString(utf8, std::strlen(utf8));
}

BString __UTF8ToBString(const char* utf8, std::size_t byteCount) {
    if (utf8 == nullptr) throw std::invalid_argument("BString::__UTF8ToBString -- null pointer passed.");
    const std::string_view bytes(utf8, byteCount);
    if (bytes.empty()) return BString();
    constexpr auto kMaxLength = static_cast<std::size_t>(records::kMaxLength);
    // The units are written straight into the string's record. Most text is ASCII: it is widened into a record
    // of its length in one pass. Other text is decoded into a record of the exact length it decodes to.
    BString text;
    if (bytes.size() <= kMaxLength) {
        text.record_ = BString::NewRecord(static_cast<std::int32_t>(bytes.size() + 1));
        if (WidenAscii(bytes, text.record_->data)) {
            text.record_->length = static_cast<std::int32_t>(bytes.size());
            text.record_->data[bytes.size()] = 0;
            return text;
        }
        text.release();
    }
    const std::size_t units = platform::Utf16UnitCount(bytes);
    if (units > kMaxLength) return BString();
    text.record_ = BString::NewRecord(static_cast<std::int32_t>(units + 1));
    const std::optional<std::size_t> written = platform::Utf8ToUtf16Strict(bytes, text.record_->data);
    if (!written) return BString();
    text.record_->length = static_cast<std::int32_t>(*written);
    text.record_->data[*written] = 0;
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

