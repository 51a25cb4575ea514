#pragma once
// FileOutputStream: a write-only stream into a file of the device, in blocks of 16384 bytes, each written
// and flushed to storage as it fills. A stream made for a path opens (creates or truncates) its file with the
// first byte, so a body that never comes leaves an existing file alone. A file that cannot be opened or
// written fails the stream, so the HTTP client ends the request with Error instead of reporting a short file
// complete. Seeking by 0 or less
// starts the file again. Once closed, the stream refuses every byte.

#include "platform/Files.h"

#include <cstddef>
#include <iostream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

namespace Parvel::Services::HTTP {

class FileOutputBuffer : public std::streambuf {
public:
    static constexpr std::size_t kBufferSize = 16384;
    static constexpr std::size_t kMaximumPath = 260;

    FileOutputBuffer() = default;
    // Remembers the path to open on the first write.
    explicit FileOutputBuffer(std::u16string path);
    ~FileOutputBuffer() override;
    FileOutputBuffer(const FileOutputBuffer&) = delete;
    FileOutputBuffer& operator=(const FileOutputBuffer&) = delete;

    // Creates or truncates the file. False when a file is open, the path is empty or longer than 260
    // characters, or the file cannot be created.
    bool Open(std::u16string_view path);
    // Writes what is buffered and closes the file; false when a write of this stream's file failed.
    bool Close();
    bool IsOpen() const { return file_.has_value(); }

protected:
    int_type overflow(int_type c) override;
    // Only a rewind is a seek this stream knows; it empties the file.
    pos_type seekoff(off_type offset, std::ios_base::seekdir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode) override;

private:
    pos_type Rewind(off_type offset);
    // Writes and flushes one block; false (and the stream failed from then on) when the file refuses it.
    bool WriteBlock(const char* block, std::streamsize size);

    std::u16string path_;
    std::unique_ptr<char[]> buffer_;
    std::optional<platform::File> file_;
    bool closed_ = false;
    bool failed_ = false;
};

class FileOutputStream : public std::iostream {
public:
    FileOutputStream();
    // A stream that opens `path` on its first byte.
    explicit FileOutputStream(std::u16string path);

    FileOutputBuffer& Buffer() { return buffer_; }

private:
    FileOutputBuffer buffer_;
};

}  // namespace Parvel::Services::HTTP
