#pragma once
// The widget list the Lunet service lays into its shared area "WIDGETDATA": a count N, then N records of
// two 32-bit words and six length-prefixed UTF-16 texts, each padded to a multiple of four characters.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Parvel::Services::Lunet {

inline constexpr std::size_t kWidgetDataSize = 5000;
// The smallest record (two words and six empty texts) takes 32 bytes, so no more than this many fit after
// the count; a larger N comes from a broken or hostile service and is cut here.
inline constexpr std::uint32_t kMaxWidgetRecords = (kWidgetDataSize - 4) / 32;

struct WidgetsClass {
    std::uint32_t m_nWidgetId = 0;
    std::uint32_t m_nReserved = 0;  // the service's second word; kept, not used
    std::array<std::u16string, 6> m_texts;  // the widget's name first

    const std::u16string& name() const { return m_texts[0]; }
};

// Parses size bytes from data (little-endian). A field that no longer fits reads as 0 or as an empty text
// and consumes nothing, so a short area still yields its N records (at most kMaxWidgetRecords); no byte
// past data + size is read.
std::vector<WidgetsClass> ParseWidgetData(const std::uint8_t* data, std::size_t size);

}  // namespace Parvel::Services::Lunet
