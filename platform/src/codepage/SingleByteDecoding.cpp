#include "SingleByteDecoding.h"

namespace platform::codepage {

std::optional<std::string> SingleByteDecoding(Iconv& decoder) {
    std::string decoding;
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        std::string units;
        const Iconv::Outcome outcome = decoder.ConvertAlone({&byte, 1}, units);
        if (outcome == Iconv::Outcome::Incomplete || (outcome == Iconv::Outcome::Converted && units.empty())) {
            return std::nullopt;
        }
        // Each byte as the count of its output bytes, then the output; a byte that is no text counts none.
        if (outcome == Iconv::Outcome::Invalid) units.clear();
        decoding.push_back(static_cast<char>(units.size()));
        decoding += units;
    }
    return decoding;
}

}  // namespace platform::codepage
