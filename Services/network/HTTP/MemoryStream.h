#pragma once
// MemoryStream: a growable in-memory byte stream for response bodies that are parsed at once. The buffer
// starts at 32 bytes and doubles up to 5,000,000; a byte beyond that fails the stream, which then refuses
// every later byte (the HTTP client ends such a request with Error). Seeking by 0 or less rewinds.

#include <cstddef>
#include <iostream>
#include <streambuf>

namespace Parvel::Services::HTTP {

class MemoryStreamBuffer : public std::streambuf {
public:
    static constexpr std::size_t kInitialCapacity = 32;
    static constexpr std::size_t kMaximumCapacity = 5000000;

    // Throws std::bad_alloc when the first block cannot be had.
    MemoryStreamBuffer();
    ~MemoryStreamBuffer() override;
    MemoryStreamBuffer(const MemoryStreamBuffer&) = delete;
    MemoryStreamBuffer& operator=(const MemoryStreamBuffer&) = delete;

    char* GetData() const { return pbase(); }
    std::size_t GetSize() const { return static_cast<std::size_t>(pptr() - pbase()); }
    std::size_t GetCapacity() const { return static_cast<std::size_t>(epptr() - pbase()); }

protected:
    int_type overflow(int_type c) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir, std::ios_base::openmode) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode) override;

private:
    pos_type Rewind(off_type offset);
};

class MemoryStream : public std::iostream {
public:
    MemoryStream();

    // The first byte written; the bytes stay where they are until the stream grows.
    char* GetData() const { return buffer_.GetData(); }
    std::size_t GetSize() const { return buffer_.GetSize(); }
    std::size_t GetCapacity() const { return buffer_.GetCapacity(); }

private:
    MemoryStreamBuffer buffer_;
};

}  // namespace Parvel::Services::HTTP
