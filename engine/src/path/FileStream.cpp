/*
 * Wraps the foundation's file stream with argument checks and failure reports. Open has to succeed
 * before reading, writing or seeking, and Close ends that state. Reads and writes answer -1 when a
 * check fails, while Seek answers 0.
 */
#include "ondrel/FileStream.h"

#include "ondrel/Debug.h"

namespace ondrel {

namespace {

// Each failure carries its own line number, so that reports tell the failing check apart.
void ReportFailure(int line) { Debug::AssertFailure(u"false", u"FileStream", line); }

}  // namespace

bool FileStream::Open(const char16_t* path, std::int32_t mode) {
    open_ = file_.Open(path, mode);
    return open_;
}

std::int32_t FileStream::GetLength() const { return file_.GetLength(); }

std::int32_t FileStream::GetPosition() const { return file_.GetPosition(); }

// Moves the stream's position: a later Read continues after the bytes read here.
std::int32_t FileStream::ReadAt(void* buffer, std::int32_t offset, std::int32_t count) {
    if (!open_ || buffer == nullptr || offset < 0 || count < 0) {
        ReportFailure(108);
        return -1;
    }
    if (Seek(offset, 0) != offset) {
        return -1;
    }
    return Read(buffer, count);
}

std::int32_t FileStream::Read(void* buffer, std::int32_t count) {
    if (!open_ || buffer == nullptr || count < 0) {
        ReportFailure(87);
        return -1;
    }
    const std::int32_t read = file_.Read(buffer, count);
    // Only a negative count is a failure; a short read is returned unreported.
    if (read < 0) {
        ReportFailure(96);
    }
    return read;
}

std::int32_t FileStream::Seek(std::int32_t offset, std::int32_t origin) {
    if (!open_) {
        ReportFailure(124);
        return 0;
    }
    // Worked out in 64 bits so that adding the position or length cannot overflow.
    std::int64_t target = offset;
    switch (origin) {
    case 0: break;
    case 1: target += file_.GetPosition(); break;
    case 2: target += file_.GetLength(); break;
    default: target = -1; break;
    }
    // The foundation's stream answers 0 both for a move to the start and for a failed move.
    const std::int32_t moved = file_.Seek(offset, origin);
    // Comparing with the expected position exposes a failed move: from position 100, an offset of
    // -150 with origin 1 gives target -50 and is reported, while -100 rightly lands on 0.
    if (target < 0 || moved != target) {
        ReportFailure(140);
        return 0;
    }
    return moved;
}

std::int32_t FileStream::Write(const void* buffer, std::int32_t count) {
    if (!open_ || buffer == nullptr || count < 0) {
        ReportFailure(152);
        return -1;
    }
    const std::int32_t written = file_.Write(buffer, count);
    if (written < 0) {
        ReportFailure(161);
    }
    return written;
}

void FileStream::Close() {
    file_.Close();
    open_ = false;
}

}  // namespace ondrel
