/*
 * Reads the link value of a face from the registry and splits its text into pairs of font path and
 * face name. The reader turns the raw bytes into UTF-16 text and hands it to the parser, which
 * also works on its own.
 */
#include "FontLinks.h"

#include "platform/Font.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <cstring>

namespace platform::textdraw {

namespace {

std::u16string_view Trimmed(std::u16string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<FontLinkEntry> ParseFontLinks(std::u16string_view text) {
    std::vector<FontLinkEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != u';' && text[end] != u'\0') ++end;
        const std::u16string_view entry = text.substr(start, end - start);
        start = end + 1;

        // "a.ttf, Foo ,x;;b.ttf" gives {a.ttf, Foo} and {b.ttf, empty}: text after a second comma
        // is ignored and the blank entry is dropped.
        const std::size_t comma = entry.find(u',');
        const std::u16string_view path = Trimmed(entry.substr(0, comma));
        std::u16string_view face;
        if (comma != std::u16string_view::npos) {
            face = entry.substr(comma + 1);
            face = Trimmed(face.substr(0, face.find(u',')));
        }
        if (!path.empty() || !face.empty()) entries.push_back({std::u16string(path), std::u16string(face)});
    }
    return entries;
}

std::vector<FontLinkEntry> ReadFontLinks(std::u16string_view faceName) {
    if (faceName.empty()) return {};
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kFontLinkKey, &key) != ERROR_SUCCESS) return {};
    const std::u16string valueName(faceName);
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::vector<BYTE> bytes;
    // The first query asks for the size alone, the second fills a buffer of that size.
    LONG result = RegQueryValueEx(key, valueName.c_str(), &type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        bytes.resize(size);
        result = RegQueryValueEx(key, valueName.c_str(), &type, bytes.data(), &size);
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)) return {};

    // An odd last byte is dropped: 7 bytes give 3 units. Terminating zeros may stay, since the
    // parser takes them as separators and drops the empty entries.
    std::u16string text(size / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return ParseFontLinks(text);
}

}  // namespace platform::textdraw
