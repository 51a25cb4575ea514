/*
 * Turns device events into tab-separated text and back, and builds and reads the versioned lines
 * around them. A sender's event goes through Encode into Request; on the other side EventLineOf
 * strips the version and Decode rebuilds the event from the fields. The heads go the opposite way:
 * Claim and Refusal produce them, and ReadHead sorts the bytes a sender has so far. Nothing here
 * keeps state, so ReadHead can be called again from the start each time more bytes arrive.
 */
#include "EventLine.h"

#include "platform/Text.h"

#include <cstdlib>
#include <vector>

namespace platform::device_events {
namespace {

// Inherits one lambda per event type, so std::visit picks by overload; an event type that no
// lambda accepts stops the build.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Bounds the wait for a head's line feed: 31 bytes starting with "v" may still grow into a head,
// 32 without a line feed may not.
constexpr std::size_t kLongestHead = 32;

std::string Version() { return "v" + std::to_string(kExchangeVersion); }

// A tab inside a text would shift the fields after it, and a line feed would end the request
// early.
bool Plain(const std::u16string& text) { return text.find_first_of(u"\t\r\n") == std::u16string::npos; }

// Empty fields are kept, so "a\t\tb" gives three and an empty line gives one; the result is never
// empty, which Decode relies on when it reads the first field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// A number too large for long comes back clamped to its limit, so callers must check the range
// themselves.
std::optional<long> Integer(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' ? std::optional<long>(value) : std::nullopt;
}

}  // namespace

std::optional<std::string> Encode(const Event& event) {
    return std::visit(Overloaded{
        [](const RegistryWrite& write) -> std::optional<std::string> {
            if (!Plain(write.subKey) || !Plain(write.valueName)) return std::nullopt;
            const std::string root = write.root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU";
            std::string line = "registry\t" + root + "\t" + Utf16ToUtf8(write.subKey) + "\t" +
                               Utf16ToUtf8(write.valueName) + "\t";
            if (const auto* number = std::get_if<DWORD>(&write.value)) return line + "dword\t" + std::to_string(*number);
            const std::u16string& text = std::get<std::u16string>(write.value);
            if (!Plain(text)) return std::nullopt;
            return line + "sz\t" + Utf16ToUtf8(text);
        },
        [](const Backlight& backlight) -> std::optional<std::string> {
            return std::string("backlight\t") + (backlight.on ? "on" : "off");
        },
        [](const SoftKey& key) -> std::optional<std::string> { return "softkey\t" + std::to_string(key.index); },
        [](const HomeKey&) -> std::optional<std::string> { return std::string("home"); },
        [](const SwipeGesture& swipe) -> std::optional<std::string> {
            return "swipe\t" + std::to_string(swipe.from.x) + "\t" + std::to_string(swipe.from.y) + "\t" +
                   std::to_string(swipe.to.x) + "\t" + std::to_string(swipe.to.y);
        },
    }, event);
}

std::optional<Event> Decode(const std::string& line) {
    const std::vector<std::string> fields = Fields(line);
    const std::string& kind = fields[0];
    if (kind == "registry" && fields.size() == 6 && (fields[1] == "HKCU" || fields[1] == "HKLM")) {
        RegistryWrite write{fields[1] == "HKLM" ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, Utf8ToUtf16(fields[2]),
                            Utf8ToUtf16(fields[3]), DWORD{0}};
        if (fields[4] == "sz") {
            write.value = Utf8ToUtf16(fields[5]);
            return write;
        }
        const auto number = Integer(fields[5]);
        // The upper bound is the largest DWORD: 4294967295 is accepted, 4294967296 is not.
        if (fields[4] != "dword" || !number || *number < 0 || *number > 0xFFFFFFFFL) return std::nullopt;
        write.value = static_cast<DWORD>(*number);
        return write;
    }
    if (kind == "backlight" && fields.size() == 2 && (fields[1] == "on" || fields[1] == "off")) {
        return Backlight{fields[1] == "on"};
    }
    if (kind == "softkey" && fields.size() == 2 && (fields[1] == "0" || fields[1] == "1")) {
        return SoftKey{fields[1] == "1" ? 1 : 0};
    }
    if (kind == "home" && fields.size() == 1) return HomeKey{};
    if (kind == "swipe" && fields.size() == 5) {
        long values[4];
        for (int i = 0; i < 4; ++i) {
            const auto value = Integer(fields[static_cast<std::size_t>(i) + 1]);
            // Each coordinate must fit a signed 16-bit number.
            if (!value || *value < -32768 || *value > 32767) return std::nullopt;
            values[i] = *value;
        }
        return SwipeGesture{POINT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1])},
                            POINT{static_cast<LONG>(values[2]), static_cast<LONG>(values[3])}};
    }
    return std::nullopt;
}

std::optional<std::string> Request(const Event& event) {
    const std::optional<std::string> line = Encode(event);
    if (!line) return std::nullopt;
    return Version() + "\t" + *line + "\n";
}

std::optional<std::string> EventLineOf(const std::string& request) {
    const std::string version = Version() + "\t";
    // The tab is part of the comparison, so "v20\t" does not pass for "v2\t".
    if (request.compare(0, version.size(), version) != 0) return std::nullopt;
    return request.substr(version.size());
}

std::string Claim() { return Version() + " taken\n"; }

std::string Refusal() { return Version() + " other\n"; }

Head ReadHead(const std::string& received) {
    if (received.empty()) return Head{};
    // The first exchange's claim, whatever followed it.
    if (received[0] == '+') return Head{Head::Kind::OtherVersion, 0, 1};
    const std::size_t end = received.find('\n');
    if (received[0] == 'v' && end == std::string::npos && received.size() < kLongestHead) return Head{};
    if (received[0] != 'v' || end == std::string::npos) return Head{Head::Kind::OtherVersion, 0, 0};
    const std::string head = received.substr(0, end);
    const std::size_t space = head.find(' ');
    // In "v2 taken" the space is at 2, so one character, "2", is taken; without a space the count
    // is npos and the rest of the line is read.
    const std::optional<long> version = Integer(head.substr(1, space == std::string::npos ? space : space - 1));
    if (!version || *version != kExchangeVersion) {
        // Only 1 to 9999 is reported, which fits an int and leaves 0 to mean not known: "v3 other"
        // gives 3, "v12345 other" gives 0.
        const bool named = version && *version > 0 && *version < 10000;
        return Head{Head::Kind::OtherVersion, 0, named ? static_cast<int>(*version) : 0};
    }
    // The length counts the line feed, so the answer starts right at that offset, even when it
    // arrived together with the claim.
    if (received.compare(0, end + 1, Claim()) == 0) return Head{Head::Kind::Taken, end + 1, kExchangeVersion};
    // Of this version and no claim: a listener that took the request for another version's.
    return Head{Head::Kind::OtherVersion, 0, 0};
}

}  // namespace platform::device_events
