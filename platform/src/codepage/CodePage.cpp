#include "platform/CodePage.h"

#include "../Utf16Units.h"
#include "CodePageTable.h"
#include "Iconv.h"
#include "platform/Text.h"

#include <cstring>

namespace platform {
namespace {

using codepage::CodePageRow;
using codepage::Iconv;

constexpr CodePage kAnsiCodePage = 1252;

// The row a conversion uses: code page 0 reads as the device's ANSI code page.
const CodePageRow* ConversionRow(CodePage codePage) {
    return codepage::FindCodePage(codePage == CP_ACP ? kAnsiCodePage : codePage);
}

std::size_t OneByte(std::string_view) { return 1; }

// One character of host UTF-16: a surrogate pair counts as one.
std::size_t OneCharacter(std::string_view rest) {
    char16_t first = 0;
    std::memcpy(&first, rest.data(), std::min(rest.size(), sizeof first));
    return rest.size() >= 4 && IsHighSurrogate(first) ? 4 : 2;
}

std::string_view ReplacementCharacterUtf16() {
    static const char16_t unit = 0xFFFD;
    return {reinterpret_cast<const char*>(&unit), sizeof unit};
}

}  // namespace

bool IsValidCodePage(CodePage codePage) {
    const CodePageRow* row = codepage::FindCodePage(codePage);
    return row != nullptr && Iconv::Open(codepage::kHostUtf16, row->iconvName).has_value();
}

std::optional<std::u16string> MultiByteToWideChar(CodePage codePage, std::string_view bytes) {
    if (codePage == CP_UTF8) return Utf8ToUtf16(bytes);
    const CodePageRow* row = ConversionRow(codePage);
    if (row == nullptr) return std::nullopt;
    auto converter = Iconv::Open(codepage::kHostUtf16, row->iconvName);
    if (!converter) return std::nullopt;
    const std::string units = converter->Convert(bytes, {ReplacementCharacterUtf16(), OneByte, false});
    std::u16string text(units.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), units.data(), text.size() * sizeof(char16_t));
    return text;
}

std::optional<std::string> WideCharToMultiByte(CodePage codePage, std::u16string_view text) {
    if (codePage == CP_UTF8) return Utf16ToUtf8(text);
    const CodePageRow* row = ConversionRow(codePage);
    if (row == nullptr) return std::nullopt;
    auto converter = Iconv::Open(row->iconvName, codepage::kHostUtf16);
    if (!converter) return std::nullopt;
    return converter->Convert({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)},
                              {"?", OneCharacter, true});
}

std::optional<CharsetInfo> GetCharsetInfo(std::string_view charsetName) {
    const CodePageRow* row = codepage::FindCharset(charsetName);
    if (row == nullptr) return std::nullopt;
    return CharsetInfo{row->familyCodePage, row->codePage};
}

bool IsConvertible(CodePage from, CodePage to) { return IsValidCodePage(from) && IsValidCodePage(to); }

std::optional<std::string> ConvertString(CodePage from, CodePage to, std::string_view bytes) {
    if (!IsConvertible(from, to)) return std::nullopt;
    const auto text = MultiByteToWideChar(from, bytes);
    if (!text) return std::nullopt;
    return WideCharToMultiByte(to, *text);
}

}  // namespace platform
