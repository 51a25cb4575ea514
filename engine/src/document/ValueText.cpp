/*
 * Scans colour text into full-width numbers first and then narrows them, so 256 becomes 0 and a
 * partial match never reaches out.
 */
#include "ValueText.h"

namespace ondrel::document {

bool ScanColor(const char16_t* text, Color& out) {
    std::array<std::uint32_t, 4> channels{};
    if (platform::Scan(std::u16string_view(text), u"%u, %u, %u, %u", &channels[0], &channels[1], &channels[2],
                       &channels[3]) != 4) {
        return false;
    }
    out = Color(static_cast<std::uint8_t>(channels[0]), static_cast<std::uint8_t>(channels[1]),
                static_cast<std::uint8_t>(channels[2]), static_cast<std::uint8_t>(channels[3]));
    return true;
}

}  // namespace ondrel::document
