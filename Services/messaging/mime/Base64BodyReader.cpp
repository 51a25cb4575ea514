/*
 * Decodes base64 text into bytes for the handler. A table maps each input byte to its 6-bit value,
 * to padding or to skipped, and FeedRun packs four symbols into 24 bits before writing bytes out.
 * An unfinished group is saved in the members between calls, so input may be cut anywhere, even
 * inside a group.
 */
#include "mime/Base64BodyReader.h"

#include <array>

namespace Parvel::Services::Messaging {
namespace {

// Both marks are negative, apart from the symbol values 0 to 63.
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
    FeedRun({&byte, 1});
    return FeedResult::Continue;
}

void Base64BodyReader::FeedRun(std::string_view bytes) {
    // The state lives in locals while the run is decoded, so the loop keeps it in registers.
    char decoded[kRunBytes + 3];
    // Before each group this is at most 4095, so three more bytes always fit the 4099 of the
    // buffer.
    std::size_t used = 0;
    std::uint32_t accumulator = accumulator_;
    int symbols = symbols_;
    int paddingBits = paddingBits_;
    for (const char byte : bytes) {
        const std::int8_t symbol = kSymbols[static_cast<unsigned char>(byte)];
        if (symbol == kSkipped) continue;
        const bool padding = symbol == kPadding;
        accumulator = accumulator << 6 | (padding ? 0u : static_cast<std::uint32_t>(symbol));
        paddingBits += padding ? 6 : 0;
        if (++symbols < 4) continue;
        // 24 bits, from the top: 3 bytes, 2 with one padding symbol, 1 with two, none with more.
        decoded[used] = static_cast<char>(accumulator >> 16);
        decoded[used + 1] = static_cast<char>(accumulator >> 8);
        decoded[used + 2] = static_cast<char>(accumulator);
        // "TQ==" has 12 padding bits: (12 + 7) / 8 = 2, so only the byte "M" counts and the next
        // group overwrites the rest.
        used += static_cast<std::size_t>(3 - (paddingBits + 7) / 8);
        accumulator = 0;
        symbols = 0;
        paddingBits = 0;
        if (used >= kRunBytes) {
            handler_.OnBodyData(part_, {decoded, used});
            used = 0;
        }
    }
    accumulator_ = accumulator;
    symbols_ = symbols;
    paddingBits_ = paddingBits;
    // The buffer is local, so what is left must go out before returning.
    if (used > 0) handler_.OnBodyData(part_, {decoded, used});
}

}  // namespace Parvel::Services::Messaging
