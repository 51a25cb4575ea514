/*
 * Parses lines of tab-separated, escaped text. Fields cuts a line into views, Unescape and
 * UnescapeText turn a field into bytes or UTF-16, and Number reads a decimal. Malformed input
 * gives nullopt, not a partial result.
 */
#include "SeedText.h"

#include "platform/Text.h"

#include <charconv>
#include <cstdint>

namespace platform::seed {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

}  // namespace

// Empty fields are kept: "a", two tabs and "b" give three fields, and an empty line gives one. The
// views point into line, which must outlive them.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
            continue;
        }
        // A backslash at the very end escapes nothing and makes the text invalid.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case '\\': bytes += '\\'; break;
            case '-': bytes += '-'; break;
            case 'x': {
                if (i + 2 >= text.size()) return std::nullopt;
                const auto high = HexDigit(text[i + 1]);
                const auto low = HexDigit(text[i + 2]);
                if (!high || !low) return std::nullopt;
                // \x41 gives 4 * 16 + 1 = 65, the byte 'A'.
                bytes += static_cast<char>(*high * 16 + *low);
                i += 2;
                break;
            }
            default: return std::nullopt;
        }
    }
    return bytes;
}

std::optional<std::u16string> UnescapeText(std::string_view text) {
    const auto bytes = Unescape(text);
    if (!bytes) return std::nullopt;
    // Decoding comes after unescaping, so \xC3\xA9 forms one character from two escaped bytes.
    return Utf8ToUtf16(*bytes);
}

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so the end is compared too: "12a" is refused, as
    // are a sign, a space and a number beyond 64 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace platform::seed
