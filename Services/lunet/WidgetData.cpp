/*
 * Decodes the widget area with one Reader whose position carries over between fields, so the order
 * of the reads is the format. Every read checks the remaining bytes first.
 */
#include "WidgetData.h"

#include <algorithm>

namespace Parvel::Services::Lunet {

namespace {

// The unread rest of the area; never runs past its end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), remaining_(size) {}

    std::uint32_t word() {
        if (remaining_ < 4) return 0;
        const std::uint32_t value = peekWord();
        advance(4);
        return value;
    }

    std::u16string text() {
        if (remaining_ < 4) return {};
        const std::uint64_t length = peekWord();
        // The 64-bit length keeps this sum from wrapping: 0xFFFFFFFF characters need 8589934594
        // bytes and are refused.
        if (remaining_ < 4 + 2 * length) return {};
        std::u16string result(static_cast<std::size_t>(length), u'\0');
        for (std::size_t i = 0; i < result.size(); ++i) {
            const std::uint8_t* unit = data_ + 4 + 2 * i;
            result[i] = static_cast<char16_t>(unit[0] | (unit[1] << 8));
        }
        // A length of 5 is padded to 8, which advances 4 + 16 = 20 bytes; the minimum covers an
        // area that ends inside the padding.
        const std::uint64_t padded = (length + 3) & ~std::uint64_t{3};
        advance(static_cast<std::size_t>(std::min<std::uint64_t>(4 + 2 * padded, remaining_)));
        return result;
    }

private:
    std::uint32_t peekWord() const {
        return static_cast<std::uint32_t>(data_[0]) | static_cast<std::uint32_t>(data_[1]) << 8 |
               static_cast<std::uint32_t>(data_[2]) << 16 | static_cast<std::uint32_t>(data_[3]) << 24;
    }
    void advance(std::size_t bytes) {
        data_ += bytes;
        remaining_ -= bytes;
    }

    const std::uint8_t* data_;
    std::size_t remaining_;
};

}  // namespace

std::vector<WidgetsClass> ParseWidgetData(const std::uint8_t* data, std::size_t size) {
    Reader reader(data, size);
    // The limit is 4996 / 32 = 156, applied before the vector is allocated.
    const std::uint32_t count = std::min(reader.word(), kMaxWidgetRecords);
    std::vector<WidgetsClass> records(count);
    for (WidgetsClass& record : records) {
        record.m_nWidgetId = reader.word();
        record.m_nReserved = reader.word();
        // The six texts must be read in array order, as each one's length decides where the next
        // starts.
        for (std::u16string& text : record.m_texts) text = reader.text();
    }
    return records;
}

}  // namespace Parvel::Services::Lunet
