// BString: text entering from UTF-8 or narrow text, and leaving through a 16-bit stream.

#include "Bstrlib/BString.h"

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

}  // namespace

BString __UTF8ToBString(const char* utf8) {
    if (utf8 == nullptr) throw std::invalid_argument("BString::__UTF8ToBString -- null pointer passed.");
    return __UTF8ToBString(utf8, std::strlen(utf8));
}

BString __UTF8ToBString(const char* utf8, std::size_t byteCount) {
    if (utf8 == nullptr) throw std::invalid_argument("BString::__UTF8ToBString -- null pointer passed.");
    if (byteCount == 0) return BString();
    const std::optional<std::u16string> converted = platform::Utf8ToUtf16Strict(std::string_view(utf8, byteCount));
    return converted ? FromUnits(*converted) : BString();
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

