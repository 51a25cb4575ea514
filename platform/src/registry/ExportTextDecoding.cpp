#include "ExportTextDecoding.h"

#include "platform/Text.h"

#include <cstdint>
#include <cstring>

namespace platform::registry {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

// Calls lineAction(line) for every line of text until it answers false; CR LF, LF and CR each end a line.
template <class Action>
void ForEachLine(std::string_view text, Action lineAction) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (!lineAction(text.substr(start, i - start))) return;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lineAction(text.substr(start));
}

// The 1-based line that holds the unit at index (index may be the end of the text).
std::size_t LineAt(std::u16string_view text, std::size_t index) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < index; ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))) ++line;
    }
    return line;
}

DecodedText Checked(std::u16string text) {
    DecodedText result;
    const std::size_t zero = text.find(u'\0');
    if (zero == std::u16string::npos) {
        result.text = std::move(text);
    } else {
        result.errorLine = LineAt(text, zero);
    }
    return result;
}

DecodedText FromUtf16(std::string_view bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    }
    // Half a unit at the end: the file was cut short, or it is no UTF-16.
    if (bytes.size() % 2 != 0) return DecodedText{std::nullopt, LineAt(text, text.size())};
    return Checked(std::move(text));
}

// The length of the leading part of bytes that is ASCII without zero bytes.
std::size_t PlainAsciiPrefix(std::string_view bytes) {
    // Eight bytes at a time: subtracting one from each byte sets its top bit only where the byte was zero (the
    // borrow then runs on, but the word is already known to fail), and a top bit of its own marks a byte that
    // is no ASCII.
    constexpr std::uint64_t kOnes = 0x0101010101010101, kTopBits = 0x8080808080808080;
    std::size_t ascii = 0;
    for (std::uint64_t word; ascii + sizeof word <= bytes.size(); ascii += sizeof word) {
        std::memcpy(&word, bytes.data() + ascii, sizeof word);
        if (((word - kOnes) | word) & kTopBits) break;
    }
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii] - 1) < 0x7F) ++ascii;
    return ascii;
}

DecodedText FromUtf8(std::string_view bytes) {
    // Export texts are mostly ASCII: widen that part directly and decode only from the first other byte (or
    // zero) on.
    const std::size_t ascii = PlainAsciiPrefix(bytes);
    std::u16string text(ascii, u'\0');
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t* out = text.data();
    std::size_t i = 0;
    // In blocks of a fixed size, which the compiler unrolls.
    for (; i + 8 <= ascii; i += 8) {
        for (std::size_t j = 0; j < 8; ++j) out[i + j] = in[i + j];
    }
    for (; i < ascii; ++i) out[i] = in[i];
    if (ascii == bytes.size()) return DecodedText{std::move(text), 0};
    if (auto rest = Utf8ToUtf16Strict(bytes.substr(ascii))) return Checked(std::move(text += *rest));
    DecodedText result;
    std::size_t number = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        ++number;
        if (Utf8ToUtf16Strict(line)) return true;
        result.errorLine = number;
        return false;
    });
    return result;
}

}  // namespace

DecodedText DecodeExportText(std::string_view bytes) {
    if (bytes.substr(0, kUtf16Mark.size()) == kUtf16Mark) return FromUtf16(bytes.substr(kUtf16Mark.size()));
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark) bytes.remove_prefix(kUtf8Mark.size());
    return FromUtf8(bytes);
}

}  // namespace platform::registry
