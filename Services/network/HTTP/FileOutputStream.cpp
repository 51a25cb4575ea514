/*
 * Collects stream bytes in a block and passes them to a file. While the put area has no room the
 * stream library calls overflow, which opens the remembered path if no file is open yet, and
 * otherwise writes the full block and starts an empty one. Close writes the partly filled last
 * block, while Rewind throws the buffered bytes away. The methods share failed_, which is never
 * reset here, so after one failed write Close keeps returning false.
 */
#include "HTTP/FileOutputStream.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Parvel::Services::HTTP {

FileOutputBuffer::FileOutputBuffer(std::u16string path) : path_(std::move(path)) {}

FileOutputBuffer::~FileOutputBuffer() { Close(); }

bool FileOutputBuffer::Open(std::u16string_view path) {
    if (file_ || path.empty() || path.size() > kMaximumPath) {
        return false;
    }
    auto opened = platform::File::Open(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    if (!opened) {
            return false;
    }
    file_.emplace(std::move(*opened));
    path_.assign(path.data(), path.size());
    closed_ = false;
    buffer_ = std::make_unique<char[]>(kBufferSize);
    setp(buffer_.get(), buffer_.get() + kBufferSize);
    return true;
}

bool FileOutputBuffer::Close() {
    if (file_) {
        // The last block is usually partial: of 20000 bytes, overflow has written 16384 and this
        // writes the other 3616.
        WriteBlock(pbase(), pptr() - pbase());
        file_.reset();
    }
    closed_ = true;
    buffer_.reset();
    // With no put area the next byte goes to overflow, where closed_ refuses it.
    setp(nullptr, nullptr);
    return !failed_;
}

FileOutputBuffer::int_type FileOutputBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        Close();
        return traits_type::eof();
    }
    // This test must come before the opening below, or a byte arriving after Close would open
    // path_ again and truncate the finished file.
    if (closed_ || failed_) {
        return traits_type::eof();
    }
    if (!file_) {
        if (path_.empty() || !Open(path_)) {
                    failed_ = true;
            return traits_type::eof();
        }
    } else {
        if (!WriteBlock(pbase(), pptr() - pbase())) {
            return traits_type::eof();
        }
        std::fill(buffer_.get(), buffer_.get() + kBufferSize, '\0');
        setp(buffer_.get(), buffer_.get() + kBufferSize);
    }
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

FileOutputBuffer::pos_type FileOutputBuffer::seekoff(off_type offset, std::ios_base::seekdir,
                                                     std::ios_base::openmode) {
    return Rewind(offset);
}

FileOutputBuffer::pos_type FileOutputBuffer::seekpos(pos_type position, std::ios_base::openmode) {
    return Rewind(off_type(position));
}

// The client rewinds a body before it is sent again: what the file holds so far is dropped.
FileOutputBuffer::pos_type FileOutputBuffer::Rewind(off_type offset) {
    if (offset > 0 || closed_) {
        return pos_type(off_type(-1));
    }
    if (file_) {
        // Open refuses while file_ is set, so the old file goes first. It is dropped without
        // WriteBlock, because the buffered bytes belong to the abandoned body.
        file_.reset();
        if (!Open(path_)) {
            failed_ = true;
            return pos_type(off_type(-1));
        }
    }
    return pos_type(0);
}

bool FileOutputBuffer::WriteBlock(const char* block, std::streamsize size) {
    if (size == 0) {
        return !failed_;
    }
    if (block == nullptr || size < 0) {
        throw std::runtime_error("Precondition failed.");
    }
    const auto written = file_->Write(block, static_cast<std::size_t>(size));
    // A short write counts as a failure, just like a refused write or flush.
    if (!written || *written != static_cast<std::size_t>(size) || file_->Flush() != platform::FileError::None) {
        failed_ = true;
    }
    return !failed_;
}

// The base is constructed before buffer_, so it starts with a null buffer, which sets badbit;
// rdbuf attaches the real one and clears that state.
FileOutputStream::FileOutputStream() : std::iostream(nullptr) { rdbuf(&buffer_); }

FileOutputStream::FileOutputStream(std::u16string path) : std::iostream(nullptr), buffer_(std::move(path)) {
    rdbuf(&buffer_);
}

}  // namespace Parvel::Services::HTTP
