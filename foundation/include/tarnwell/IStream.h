#pragma once
// IStream: the byte-stream interface of both deliverables. Sizes, counts and positions are signed 32-bit
// byte counts; every multi-byte value a stream carries is little-endian.

#include "Bstrlib/BString.h"
#include "tarnwell/fixed.h"

#include <cstdint>

class IStream {
public:
    virtual ~IStream() = default;

    // Size in bytes.
    virtual std::int32_t GetLength() const = 0;
    virtual std::int32_t GetPosition() const = 0;
    // Seeks to an absolute offset, then reads; -1 on failure.
    virtual std::int32_t ReadAt(void* buffer, std::int32_t offset, std::int32_t count) = 0;
    // Bytes read, or -1.
    virtual std::int32_t Read(void* buffer, std::int32_t count) = 0;
    // origin 0 = from the start, 1 = from the current position, 2 = from the end; returns the new position.
    virtual std::int32_t Seek(std::int32_t offset, std::int32_t origin) = 0;
    // Bytes written, or -1.
    virtual std::int32_t Write(const void* buffer, std::int32_t count) = 0;

    // One byte holding 0 or 1; true when it was written.
    virtual bool WriteBool(bool value);
    // Four bytes; true when all were written.
    virtual bool WriteInt(std::int32_t value);
    // As WriteInt.
    virtual bool WriteUInt(std::uint32_t value);
    // WriteInt of the raw 16.16 word.
    virtual bool WriteFixed(tarnwell::fixed value);
    // WriteInt of the unit count, then the units (two bytes each, no terminator). False when the count could
    // not be written; otherwise true when all unit bytes were written.
    virtual bool WriteString(const Bstrlib::BString& text);

    // Releases what the stream reads from; size and position become 0.
    virtual void Close() = 0;
};
