#pragma once
// Record structures: the fields a mask selects, in table order, each in its slot size; an integer as a 32-bit
// value, a text as a pointer to a zero-terminated copy (an absent text as a pointer to an empty text). Slots
// are unaligned: read and write them with these helpers.

#include "platform/Edb.h"
#include "songs/SegmentedBuffer.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace Parvel::Services::Media {

inline const char16_t* RecordText(const void* record, std::uint32_t offset) {
    const char16_t* text;
    std::memcpy(&text, static_cast<const unsigned char*>(record) + offset, sizeof text);
    return text;
}

inline std::int32_t RecordInteger(const void* record, std::uint32_t offset) {
    std::int32_t value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

struct Table {
    // Copies values into a new record structure of recordSize bytes in segments; null (no partial record left)
    // when it cannot be stored. A text too long for a segment gets a block of its own.
    static void* EDBPropertyValuesToRecordStruct(const platform::CEPROPVAL* values, std::size_t count,
                                                 std::uint32_t recordSize, SegmentedBuffer& segments);
};

}  // namespace Parvel::Services::Media
