#include "mime/Base64BodyReader.h"

#include <array>

namespace Parvel::Services::Messaging {
namespace {

constexpr std::int8_t kPadding = -2;
constexpr std::int8_t kSkipped = -1;

constexpr std::array<std::int8_t, 256> MakeSymbolTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = kSkipped;
    constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    table['='] = kPadding;
    return table;
}

constexpr std::array<std::int8_t, 256> kSymbols = MakeSymbolTable();

}  // namespace

FeedResult Base64BodyReader::Feed(char byte) {
    const std::int8_t symbol = kSymbols[static_cast<unsigned char>(byte)];
    if (symbol == kSkipped) return FeedResult::Continue;
    accumulator_ <<= 6;
    if (symbol == kPadding) {
        paddingBits_ += 6;
    } else {
        accumulator_ |= static_cast<std::uint32_t>(symbol);
    }
    if (++symbols_ < 4) return FeedResult::Continue;
    // 24 bits, from the top: 3 bytes, 2 with one padding symbol, 1 with two, none with more.
    const int bytes = 3 - (paddingBits_ + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
        const char decoded = static_cast<char>((accumulator_ >> (16 - 8 * i)) & 0xFF);
        handler_.OnBodyData(part_, {&decoded, 1});
    }
    accumulator_ = 0;
    symbols_ = 0;
    paddingBits_ = 0;
    return FeedResult::Continue;
}

}  // namespace Parvel::Services::Messaging
