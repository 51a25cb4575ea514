#pragma once
// Lays out "WIDGETDATA" bytes as the widget service writes them: little-endian words and texts padded to
// a multiple of four characters.

#include <cstdint>
#include <string>
#include <vector>

namespace lunettest {

class WidgetDataBuilder {
public:
    WidgetDataBuilder& word(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    WidgetDataBuilder& text(const std::u16string& text) {
        word(static_cast<std::uint32_t>(text.size()));
        const std::size_t padded = (text.size() + 3) & ~std::size_t{3};
        for (std::size_t i = 0; i < padded; ++i) {
            const char16_t unit = i < text.size() ? text[i] : u'\0';
            bytes_.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            bytes_.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return *this;
    }
    // A whole record: id, the unused word, the name and five further texts.
    WidgetDataBuilder& record(std::uint32_t id, const std::u16string& name,
                              const std::u16string& others = u"") {
        word(id).word(0xA5A5A5A5).text(name);
        for (int i = 0; i < 5; ++i) text(others);
        return *this;
    }
    std::size_t size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace lunettest
