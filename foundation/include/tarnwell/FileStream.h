#pragma once
// FileStream: a read stream over one device file, opened through the platform's file layer.
// Failures are reported by results (false, -1 or 0), never thrown.

#include "platform/Files.h"
#include "tarnwell/IStream.h"

#include <cstdint>
#include <optional>

class FileStream : public IStream {
public:
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream() override;

    // Closes a file already open, then opens an existing file for shared reading and takes its size.
    // mode is accepted for callers' sake and changes nothing: a FileStream only reads. False for a null
    // path, a file that cannot be opened, or one whose size does not fit a stream's 32-bit counts.
    bool Open(const char16_t* path, std::int32_t mode = 0);

    std::int32_t GetLength() const override;
    std::int32_t GetPosition() const override;
    // -1 when closed, for a null buffer, or a negative offset or count (and when the seek fails).
    std::int32_t ReadAt(void* buffer, std::int32_t offset, std::int32_t count) override;
    // -1 when closed, for a null buffer, a negative count, or when the read fails.
    std::int32_t Read(void* buffer, std::int32_t count) override;
    // 0 when closed, for an unknown origin, or when the target lies outside 0 ... 2^31 - 1.
    std::int32_t Seek(std::int32_t offset, std::int32_t origin) override;
    // -1 on failure, which is always the case for a stream opened for reading.
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    void Close() override;

private:
    std::uint32_t size_ = 0;
    std::int32_t position_ = 0;
    std::optional<platform::File> file_;
};
