#pragma once
// The record layer of binary documents: a sequence of records, each a 12-byte header (kind, name hash,
// payload length; little-endian 32-bit words) followed by its payload, with no alignment. A node's payload
// is itself such a sequence. Scans never trust a length: a record that does not fit its enclosing bytes
// ends the scan.

#include "ondrel/BufferStream.h"

#include <cstddef>
#include <cstdint>

namespace ondrel::binary {

enum class RecordKind : std::uint32_t {
    Node = 1,
    Value = 2,
};

struct Record {
    std::uint32_t kind = 0;
    std::uint32_t hash = 0;
    std::uint8_t* payload = nullptr;  // inside the scanned bytes; may be odd-aligned
    std::uint32_t length = 0;

    bool Is(RecordKind wanted) const { return kind == static_cast<std::uint32_t>(wanted); }
};

inline std::uint32_t ReadUInt32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The 16-bit unit at index i of little-endian bytes.
inline char16_t ReadUnit(const std::uint8_t* bytes, std::size_t i) {
    return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

// Calls visit(record) for each record of the stream's bytes, from the start, until it returns false, the
// bytes end (a trailing header shorter than 12 bytes is ignored), or a payload overruns them.
template <class Visit>
void ScanRecords(BufferStream& stream, Visit&& visit) {
    stream.Seek(0, 0);
    std::uint8_t header[12];
    while (stream.Read(header, sizeof header) == static_cast<std::int32_t>(sizeof header)) {
        Record record;
        record.kind = ReadUInt32(header);
        record.hash = ReadUInt32(header + 4);
        record.length = ReadUInt32(header + 8);
        const std::int32_t position = stream.GetPosition();
        if (std::uint64_t{record.length} > static_cast<std::uint64_t>(stream.GetLength() - position)) {
            return;
        }
        record.payload = stream.GetBuffer() + position;
        if (!visit(record)) {
            return;
        }
        stream.Seek(static_cast<std::int32_t>(record.length), 1);
    }
}

}  // namespace ondrel::binary
