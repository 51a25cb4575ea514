#pragma once
// Decoding of a UTF-16 file's bytes straight into the UTF-8 text that the parser works on.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarnwell::xml {

// Zero-terminated UTF-8 for `units` little-endian UTF-16 units at bytes. A surrogate pair becomes one
// four-byte sequence; a lone surrogate keeps its three-byte form, as platform::Utf16ToUtf8 writes it, so no
// unit is lost.
std::unique_ptr<char[]> LittleEndianUtf16ToUtf8(const std::uint8_t* bytes, std::size_t units);

}  // namespace tarnwell::xml
