#pragma once
// The engine's file stream: the foundation's read stream over one device file, with every failure also
// reported as an engine assertion (condition "false", source "FileStream"), so that a broken document or
// resource load shows up in the trace and not only in a result.

#include "ondrel/Export.h"
#include "tarnwell/FileStream.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API FileStream : public IStream {
public:
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream() override = default;

    // Opens an existing file for shared reading (closing one already open); mode changes nothing.
    bool Open(const char16_t* path, std::int32_t mode = 0);
    bool IsOpen() const { return open_; }

    std::int32_t GetLength() const override;
    std::int32_t GetPosition() const override;
    // -1 when closed, for a null buffer, a negative offset or count, or when the seek or read fails.
    std::int32_t ReadAt(void* buffer, std::int32_t offset, std::int32_t count) override;
    // -1 when closed, for a null buffer or a negative count, or when the read fails.
    std::int32_t Read(void* buffer, std::int32_t count) override;
    // The new position; 0 when closed or when the move fails (an unknown origin, a target outside the
    // stream's 32-bit range).
    std::int32_t Seek(std::int32_t offset, std::int32_t origin) override;
    // Passes the write to the file, which was opened for reading: -1 (traced) when it is refused.
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    void Close() override;

private:
    ::FileStream file_;
    bool open_ = false;
};

}  // namespace ondrel
