#pragma once
// The bytes of an export text as UTF-16 text: UTF-8 with or without a byte-order mark, or UTF-16LE with one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

struct DecodedText {
    std::optional<std::u16string> text;  // none when the bytes are no text
    std::size_t errorLine = 0;           // 1-based line where they stop being text
};

// A zero unit counts as no text too: it only appears in binary files or in UTF-16 read without its mark.
DecodedText DecodeExportText(std::string_view bytes);

}  // namespace platform::registry
