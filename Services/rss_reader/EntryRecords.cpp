#include "EntryRecords.h"

#include "platform/Text.h"

#include <algorithm>
#include <string_view>

namespace Orvo::Services::RSSReader {
namespace {

// A UTF-8 field of the buffer: up to its first zero byte, never past its end.
Bstrlib::BString Utf8Field(const DroskEntryBuffer& buffer, std::size_t offset, std::size_t size) {
    const auto* begin = reinterpret_cast<const char*>(buffer.data() + offset);
    const std::string_view field(begin, size);
    const std::u16string text = platform::Utf8ToUtf16(field.substr(0, field.find('\0')));
    return Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
}

// A UTF-16 field of 510 bytes: up to its first NUL unit, at most 255 units.
Bstrlib::BString Utf16Field(const MorvekEntryBuffer& buffer, std::size_t offset) {
    constexpr std::size_t kUnits = 255;
    std::u16string text;
    for (std::size_t i = 0; i < kUnits; ++i) {
        const auto unit = static_cast<char16_t>(buffer[offset + 2 * i] | (buffer[offset + 2 * i + 1] << 8));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size()));
}

std::uint32_t Word(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

DroskEntry DecodeDroskEntry(const DroskEntryBuffer& buffer) {
    DroskEntry entry;
    entry.imagePath = Utf8Field(buffer, 0, 255);
    entry.title = Utf8Field(buffer, 510, 255);
    entry.summary = Utf8Field(buffer, 765, 1024);
    entry.isRed = Word(buffer.data() + 1792);
    entry.launchText = Utf8Field(buffer, kDroskLaunchTextOffset, 255);
    return entry;
}

MorvekEntry DecodeMorvekEntry(const MorvekEntryBuffer& buffer) {
    MorvekEntry entry;
    entry.title = Utf16Field(buffer, 0);
    entry.description = Utf16Field(buffer, 510);
    entry.otherInfo = Utf16Field(buffer, 1020);
    entry.imagePath = Utf16Field(buffer, 1530);
    entry.id = Word(buffer.data() + 2040);
    return entry;
}

Bstrlib::BString RemoveMarkup(const Bstrlib::BString& text) {
    std::u16string kept;
    const std::u16string_view units(text.data(), static_cast<std::size_t>(text.length()));
    // One pass gives what removing each first "<" through its ">" again and again gives: the text outside
    // every "<...>" run, with an unclosed "<" ending the text.
    std::size_t position = 0;
    while (position < units.size()) {
        const std::size_t open = units.find(u'<', position);
        kept.append(units.substr(position, open == std::u16string_view::npos ? std::u16string_view::npos : open - position));
        if (open == std::u16string_view::npos) break;
        const std::size_t close = units.find(u'>', open + 1);
        if (close == std::u16string_view::npos) break;
        position = close + 1;
    }
    return Bstrlib::BString(kept.data(), static_cast<std::int32_t>(kept.size()));
}

std::int32_t ScrollSpeedOf(std::uint32_t speed) {
    // A speed beyond the 32-bit signed range is taken as the largest one.
    const std::uint32_t kept = speed == 0 ? 100 : std::min<std::uint32_t>(speed, 0x7FFFFFFF);
    return static_cast<std::int32_t>(kept);
}

std::int32_t ScrollTimeOf(std::uint32_t speed) {
    const std::int64_t percent = ScrollSpeedOf(speed);
    return static_cast<std::int32_t>((100 + percent - 1) / percent);
}

}  // namespace Orvo::Services::RSSReader
