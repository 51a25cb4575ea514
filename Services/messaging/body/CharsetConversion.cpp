#include "body/CharsetConversion.h"

#include "AsciiText.h"

namespace Parvel::Services::Messaging {
namespace {

std::string_view UpToFirstZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace

platform::CodePage CharsetToCodePage(std::string_view name) {
    const std::string lower = AsciiLowered(name);
    if (lower == "utf-8") return platform::CP_UTF8;
    const auto info = platform::GetCharsetInfo(lower);
    return info ? info->familyCodePage : 0;
}

std::optional<std::string> ConvertCodePage(platform::CodePage from, platform::CodePage to, std::string_view text) {
    if (!platform::IsConvertible(from, to)) return std::nullopt;
    auto converted = platform::ConvertString(from, to, UpToFirstZero(text));
    if (!converted || converted->empty()) return std::nullopt;
    return converted;
}

std::string ReencodeVariant(platform::CodePage codePage, std::string_view charset, std::string_view bytes) {
    // A variant is a charset of the family whose own code page is another one: every name of iso-2022-jp,
    // euc-jp, csiso2022jp, koi8-r, koi8-u and koi8-ru. Any other charset of these families is the family's own
    // encoding, and converting it into itself would change nothing.
    const auto info = platform::GetCharsetInfo(charset);
    if (info && info->familyCodePage == codePage && info->codePage != codePage) {
        if (auto converted = ConvertCodePage(info->codePage, codePage, bytes)) return std::move(*converted);
    }
    return std::string(bytes);
}

std::u16string DecodeText(platform::CodePage codePage, std::string_view bytes) {
    auto text = platform::MultiByteToWideChar(codePage, UpToFirstZero(bytes));
    return text ? std::move(*text) : std::u16string();
}

}  // namespace Parvel::Services::Messaging
