#pragma once
// BufferStream: an IStream over bytes in memory. An owning stream holds its bytes (engine allocator) and
// grows them when written past its end; a view over another buffer neither frees nor grows it.

#include "ondrel/Export.h"
#include "tarnwell/IStream.h"

#include <cstdint>
#include <memory>

namespace ondrel {

class ONDREL_API BufferStream : public IStream {
public:
    // An empty owning stream.
    BufferStream() = default;
    // A view over size bytes at buffer; the buffer must outlive the stream.
    BufferStream(std::uint8_t* buffer, std::int32_t size);
    BufferStream(const BufferStream&) = delete;
    BufferStream& operator=(const BufferStream&) = delete;
    ~BufferStream() override = default;

    bool OwnsBuffer() const { return owns_; }
    std::uint8_t* GetBuffer() { return data(); }
    const std::uint8_t* GetBuffer() const { return data(); }
    // Grows or shrinks an owning stream to size bytes (new bytes are zero); the position stays. False for a
    // view, a negative size, or when memory runs out (the stream then keeps its bytes).
    bool Resize(std::int32_t size);

    std::int32_t GetLength() const override { return size_; }
    std::int32_t GetPosition() const override { return position_; }
    // Not supported: -1.
    std::int32_t ReadAt(void* buffer, std::int32_t offset, std::int32_t count) override;
    // count bytes from the position, or -1 (reading nothing) when they are not all there.
    std::int32_t Read(void* buffer, std::int32_t count) override;
    // origin 0 from the start, 1 from the position, 2 from the end; the position is not clamped to the
    // bytes (a later read fails instead). An unknown origin, or a target outside 32 bits, keeps the
    // position. Returns the position.
    std::int32_t Seek(std::int32_t offset, std::int32_t origin) override;
    // Writes count bytes at the position, growing an owning stream as needed. -1 for a view written past
    // its end or an invalid request; 0 when there is no buffer or an owning stream cannot grow.
    std::int32_t Write(const void* buffer, std::int32_t count) override;
    // Frees owned bytes; size and position become 0.
    void Close() override;

private:
    struct FastFree {
        void operator()(std::uint8_t* block) const;
    };

    std::uint8_t* data() const { return owns_ ? owned_.get() : view_; }

    bool owns_ = true;
    std::unique_ptr<std::uint8_t, FastFree> owned_;  // the bytes of an owning stream
    std::uint8_t* view_ = nullptr;                   // the bytes a view reads
    std::int32_t size_ = 0;
    std::int32_t position_ = 0;
};

}  // namespace ondrel
