#include "platform/CodePage.h"

#include "../Utf16Units.h"
#include "CodePageTable.h"
#include "Iconv.h"
#include "SingleByteDecoding.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// Mail writes charset names in many spellings: the name as given first, then without an "x-" prefix, then with
// underscores as hyphens.
std::vector<std::string> Spellings(std::string_view lowerName) {
    std::vector<std::string> spellings{std::string(lowerName)};
    if (lowerName.size() > 2 && (lowerName.substr(0, 2) == "x-" || lowerName.substr(0, 2) == "x_")) {
        spellings.emplace_back(lowerName.substr(2));
    }
    for (std::size_t i = 0, count = spellings.size(); i < count; ++i) {
        std::string hyphens = spellings[i];
        std::replace(hyphens.begin(), hyphens.end(), '_', '-');
        if (hyphens != spellings[i]) spellings.push_back(std::move(hyphens));
    }
    return spellings;
}

// Only plain names go to iconv: its own syntax ("//TRANSLIT", lists) would make any number of names valid.
bool IsPlainCharsetName(std::string_view name) {
    constexpr std::size_t kMaxLength = 40;
    return !name.empty() && name.size() <= kMaxLength && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
    });
}

// Whether a decoder reads ASCII as ASCII: those of UTF-16, UTF-32 or EBCDIC would misread mail stored as 8-bit
// text, which the fallback shows better.
bool ReadsAsciiAsAscii(Iconv& decoder) {
    constexpr std::string_view kProbe = "Az09 <p>=;\r\n";
    const std::string units = decoder.Convert(kProbe, {ReplacementCharacterUtf16(), OneByte, false});
    if (units.size() != kProbe.size() * sizeof(char16_t)) return false;
    for (std::size_t i = 0; i < kProbe.size(); ++i) {
        char16_t unit = 0;
        std::memcpy(&unit, units.data() + i * sizeof unit, sizeof unit);
        if (unit != static_cast<unsigned char>(kProbe[i])) return false;
    }
    return true;
}

// The row of a charset name (lower case): the table's under any spelling of the name, else the one met before,
// else the host row of the first spelling iconv decodes as text. Each step answers by the name alone, never by
// the names met before, so a name's row is the same whatever order names come in.
const CodePageRow* CharsetRow(const std::string& lower) {
    if (const CodePageRow* row = codepage::FindTableCharset(lower)) return row;
    if (!IsPlainCharsetName(lower)) return nullptr;
    const std::vector<std::string> spellings = Spellings(lower);
    for (auto spelling = spellings.begin() + 1; spelling != spellings.end(); ++spelling) {
        if (const CodePageRow* row = codepage::FindTableCharset(*spelling)) return row;
    }
    if (const CodePageRow* row = codepage::FindMetCharset(lower)) return row;
    for (const std::string& spelling : spellings) {
        auto decoder = Iconv::Open(codepage::kHostUtf16, spelling.c_str());
        if (decoder && ReadsAsciiAsAscii(*decoder)) {
            return codepage::AddHostCharset(lower, spelling, codepage::SingleByteDecoding(*decoder));
        }
    }
    return nullptr;
}

}  // namespace

bool IsValidCodePage(CodePage codePage) { return codepage::FindCodePage(codePage) != nullptr; }

std::optional<std::u16string> MultiByteToWideChar(CodePage codePage, std::string_view bytes) {
    if (codePage == CP_UTF8) return Utf8ToUtf16(bytes);
    const CodePageRow* row = ConversionRow(codePage);
    if (row == nullptr) return std::nullopt;
    const std::string units = Iconv::OpenKnown(codepage::kHostUtf16, row->iconvName)
                                  .Convert(bytes, {ReplacementCharacterUtf16(), OneByte, false});
    std::u16string text(units.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), units.data(), text.size() * sizeof(char16_t));
    return text;
}

std::optional<std::string> WideCharToMultiByte(CodePage codePage, std::u16string_view text) {
    if (codePage == CP_UTF8) return Utf16ToUtf8(text);
    const CodePageRow* row = ConversionRow(codePage);
    if (row == nullptr) return std::nullopt;
    return Iconv::OpenKnown(row->iconvName, codepage::kHostUtf16)
        .Convert({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)},
                 {"?", OneCharacter, true});
}

std::optional<CharsetInfo> GetCharsetInfo(std::string_view charsetName) {
    const CodePageRow* row = CharsetRow(codepage::LowerAscii(charsetName));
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
