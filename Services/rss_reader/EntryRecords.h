#pragma once
// The entry records the ticker libraries fill, read field by field within their bounds, and the conversions the
// readers apply to them.

#include "Bstrlib/BString.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvo::Services::RSSReader {

// The sibling library's entry (ordinal 1): UTF-8 texts, each ending at its first zero byte or its field's end.
constexpr std::size_t kDroskEntrySize = 2052;
using DroskEntryBuffer = std::array<std::uint8_t, kDroskEntrySize>;
constexpr std::size_t kDroskLaunchTextOffset = 1796;

struct DroskEntry {
    Bstrlib::BString imagePath;
    Bstrlib::BString title;
    Bstrlib::BString summary;
    std::uint32_t isRed = 0;
    Bstrlib::BString launchText;
};
DroskEntry DecodeDroskEntry(const DroskEntryBuffer& buffer);

// The outside library's entry (GetNextEntry): UTF-16 texts of up to 255 units, each ending at its first NUL.
constexpr std::size_t kMorvekEntrySize = 2044;
using MorvekEntryBuffer = std::array<std::uint8_t, kMorvekEntrySize>;

struct MorvekEntry {
    Bstrlib::BString title;
    Bstrlib::BString description;
    Bstrlib::BString otherInfo;
    Bstrlib::BString imagePath;
    std::uint32_t id = 0;
};
MorvekEntry DecodeMorvekEntry(const MorvekEntryBuffer& buffer);

// The text without its markup: each "<" through the next ">" goes; an unclosed "<" takes the rest with it.
Bstrlib::BString RemoveMarkup(const Bstrlib::BString& text);

// A speed in percent as the library gives it: 0 means the default, 100.
std::int32_t ScrollSpeedOf(std::uint32_t speed);
// Seconds one entry takes to scroll by at that speed (1 to 100): 100 / speed, rounded up.
std::int32_t ScrollTimeOf(std::uint32_t speed);

}  // namespace Orvo::Services::RSSReader
