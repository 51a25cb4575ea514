#pragma once
// What tells apart the charsets iconv knows under many names: for a single-byte charset, the decoding of each of
// its 256 bytes is its whole decoding, so two names that decode every byte alike name one charset.

#include "Iconv.h"

#include <optional>
#include <string>

namespace platform::codepage {

// The decoding of each byte on its own by a decoder into host UTF-16, when every byte is a character or no text
// (a single-byte charset); no value for any other charset (a byte that begins a longer sequence, or that only
// shifts state), whose decoding no short probe describes whole.
std::optional<std::string> SingleByteDecoding(Iconv& decoder);

}  // namespace platform::codepage
