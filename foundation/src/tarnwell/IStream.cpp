/*
 * Encodes simple values as bytes and passes them to Write. Integers go out with the lowest byte
 * first whatever the host's byte order, and unsigned and fixed values reuse WriteInt. A method
 * reports success only when Write has taken the full byte count.
 */
#include "tarnwell/IStream.h"

#include <cstddef>
#include <limits>
#include <vector>

bool IStream::WriteBool(bool value) {
    const std::uint8_t byte = value ? 1 : 0;
    return Write(&byte, 1) == 1;
}

bool IStream::WriteInt(std::int32_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    // For example, 0x01020304 is written as 04 03 02 01.
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                   static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    return Write(bytes, 4) == 4;
}

bool IStream::WriteUInt(std::uint32_t value) { return WriteInt(static_cast<std::int32_t>(value)); }

bool IStream::WriteFixed(tarnwell::fixed value) { return WriteInt(value.raw()); }

bool IStream::WriteString(const Bstrlib::BString& text) {
    // The prefix counts 16-bit units, not bytes: "AB" is written as 02 00 00 00, then 41 00 42 00.
    const std::int32_t count = text.length();
    if (!WriteInt(count)) return false;
    if (count == 0) return true;
    // The byte count is twice this and must still fit the 32-bit count given to Write.
    if (count > std::numeric_limits<std::int32_t>::max() / 2) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * 2);
    const char16_t* units = text.data();
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(units[i]);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
    }
    return Write(bytes.data(), count * 2) == count * 2;
}
