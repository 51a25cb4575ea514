#include "body/CharsetConversion.h"

#include "AsciiText.h"

namespace Parvel::Services::Messaging {
namespace {

std::string_view UpToFirstZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

struct Variant {
    platform::CodePage family;
    std::string_view charset;
    platform::CodePage codePage;
};

constexpr Variant kVariants[] = {
    {932, "iso-2022-jp", 50220}, {932, "euc-jp", 51932}, {932, "csiso2022jp", 50221},
    {1251, "koi8-r", 20866},     {1251, "koi8-u", 21866},
};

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
    for (const Variant& variant : kVariants) {
        if (variant.family == codePage && variant.charset == charset) {
            if (auto converted = ConvertCodePage(variant.codePage, codePage, bytes)) return std::move(*converted);
            break;
        }
    }
    // Any other charset of these families is the family's own encoding: converting it into itself changes
    // nothing.
    return std::string(bytes);
}

std::u16string DecodeText(platform::CodePage codePage, std::string_view bytes) {
    auto text = platform::MultiByteToWideChar(codePage, UpToFirstZero(bytes));
    return text ? std::move(*text) : std::u16string();
}

}  // namespace Parvel::Services::Messaging
