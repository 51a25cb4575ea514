/*
 * Presents a platform file as a stream whose length and position are 32-bit signed numbers. Open
 * reads the size once and keeps it with the file; Read, Write and Seek then maintain a position
 * here that mirrors the file's own. ReadAt is a seek followed by a read, so it moves the position
 * as well. With no file open, reads and writes return -1 while Seek returns 0.
 */
#include "tarnwell/FileStream.h"

#include <limits>

namespace {

constexpr std::int64_t kMaxPosition = std::numeric_limits<std::int32_t>::max();

}  // namespace

FileStream::~FileStream() { Close(); }

bool FileStream::Open(const char16_t* path, std::int32_t /*mode*/) {
    // Runs before any check, so a failed Open leaves the stream closed rather than on its earlier
    // file.
    Close();
    if (path == nullptr) return false;
    auto file = platform::File::Open(path, platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    if (!file) return false;
    const auto size = file->Size();
    // Sizes and positions are 32-bit signed counts: a larger file cannot be streamed.
    if (!size || *size > static_cast<std::uint64_t>(kMaxPosition)) return false;
    size_ = static_cast<std::uint32_t>(*size);
    file_.emplace(std::move(*file));
    return true;
}

std::int32_t FileStream::GetLength() const { return static_cast<std::int32_t>(size_); }

std::int32_t FileStream::GetPosition() const { return position_; }

std::int32_t FileStream::ReadAt(void* buffer, std::int32_t offset, std::int32_t count) {
    if (!file_ || buffer == nullptr || offset < 0 || count < 0) return -1;
    if (Seek(offset, 0) != offset) return -1;
    return Read(buffer, count);
}

std::int32_t FileStream::Read(void* buffer, std::int32_t count) {
    if (!file_ || buffer == nullptr || count < 0) return -1;
    // Never move the position past the largest one a stream can report.
    const std::int64_t room = kMaxPosition - position_;
    // Near the limit the request shrinks: at position 2147483640 a read of 100 asks for only 7
    // bytes.
    const auto read = file_->Read(buffer, static_cast<std::size_t>(count < room ? count : room));
    if (!read) return -1;
    // Advances by the bytes really read, which can be fewer than requested.
    position_ += static_cast<std::int32_t>(*read);
    return static_cast<std::int32_t>(*read);
}

std::int32_t FileStream::Seek(std::int32_t offset, std::int32_t origin) {
    if (!file_) return 0;
    // Widened to 64 bits, so adding the position or the size cannot overflow before the range
    // check.
    std::int64_t target = offset;
    switch (origin) {
    case 0: break;
    case 1: target += position_; break;
    // Counts from the length found by Open: with 100 bytes, an offset of -10 gives 90.
    case 2: target += size_; break;
    default: return 0;
    }
    // A target beyond the end of the file passes this check. A refused target leaves the position
    // as it was.
    if (target < 0 || target > kMaxPosition) return 0;
    const auto moved = file_->Seek(target, platform::SeekOrigin::Begin);
    if (!moved) return 0;
    position_ = static_cast<std::int32_t>(*moved);
    return position_;
}

std::int32_t FileStream::Write(const void* buffer, std::int32_t count) {
    if (!file_ || buffer == nullptr || count < 0) return -1;
    const auto written = file_->Write(buffer, static_cast<std::size_t>(count));
    if (!written) return -1;
    position_ += static_cast<std::int32_t>(*written);
    return static_cast<std::int32_t>(*written);
}

void FileStream::Close() {
    file_.reset();
    size_ = 0;
    position_ = 0;
}
