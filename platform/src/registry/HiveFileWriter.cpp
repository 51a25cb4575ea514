/*
 * Writes a key and everything below it as registry-export text. AppendKey goes down the tree,
 * putting a key's own values before its subkeys, since a value line belongs to the section above
 * it. AppendValue picks the quoted, dword or hex form for each value.
 */
#include "HiveFile.h"

#include "ValueBytes.h"

#include "platform/Text.h"

#include <cstdio>

namespace platform::registry {
namespace {

// The text of a REG_SZ value that has the plain form: whole units, one terminating zero at the end and
// nowhere else, no line break. No value otherwise.
bool PlainText(const ValueData& data, std::u16string& text) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    // The last unit has to be the terminator, so it is not counted: 48 00 69 00 00 00 is 6 bytes
    // and gives 6 / 2 - 1 = 2 units, "Hi". A lone terminator gives an empty text, which is still
    // plain.
    const std::size_t units = data.size() / 2 - 1;
    if (UnitAt(data.data(), units) != 0) return false;
    text.clear();
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = UnitAt(data.data(), i);
        if (unit == 0 || unit == u'\r' || unit == u'\n') return false;
        text.push_back(unit);
    }
    return true;
}

void AppendQuoted(std::string& out, std::u16string_view text) {
    out += '"';
    for (const char c : Utf16ToUtf8(text)) {
        // Testing single bytes is enough: in UTF-8 a quote or backslash byte never occurs inside a
        // longer sequence.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

void AppendHex(std::string& out, DWORD type, const ValueData& data) {
    char buffer[16];
    if (type == REG_BINARY) {
        out += "hex:";
    } else {
        // The longest form has 8 digits, 14 characters in all, and fits the buffer with its
        // terminator.
        std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(type));
        out += buffer;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, i == 0 ? "%02x" : ",%02x", static_cast<unsigned>(data[i]));
        out += buffer;
    }
}

void AppendValue(std::string& out, const Value& value) {
    if (value.name.empty()) {
        out += '@';
    } else {
        AppendQuoted(out, value.name);
    }
    out += '=';
    std::u16string text;
    if (value.type == REG_SZ && PlainText(value.data, text)) {
        AppendQuoted(out, text);
    } else if (value.type == REG_DWORD && value.data.size() == 4) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "dword:%08x", static_cast<unsigned>(DwordFromBytes(value.data.data())));
        out += buffer;
    } else {
        AppendHex(out, value.type, value.data);
    }
    out += '\n';
}

void AppendKey(std::string& out, const Key& key, const std::string& section) {
    // Only a root without values goes without a section; any deeper key gets one even when empty,
    // or it would be lost on reading.
    if (key.depth > 0 || !key.values.empty()) {
        out += '\n';
        out += '[' + section + "]\n";
        for (const auto& entry : key.values) AppendValue(out, entry.second);
    }
    for (const auto& entry : key.subKeys) {
        AppendKey(out, *entry.second, section + '\\' + Utf16ToUtf8(entry.second->name));
    }
}

}  // namespace

std::string WriteKeyText(const Key& key, std::u16string_view section) {
    std::string out = "Windows Registry Editor Version 5.00\n; Parvel registry hive\n";
    AppendKey(out, key, Utf16ToUtf8(section));
    return out;
}

std::string WriteHiveText(const Key& root) { return WriteKeyText(root, HiveName(root.hive)); }

}  // namespace platform::registry
