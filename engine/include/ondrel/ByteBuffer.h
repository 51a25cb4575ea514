#pragma once
// ByteBuffer: the bytes of a byte value read from a document (a script chunk, for instance), held in the
// engine allocator's memory and freed with the buffer.

#include "ondrel/Export.h"

#include <cstdint>
#include <memory>

namespace ondrel {

class ONDREL_API ByteBuffer {
public:
    ByteBuffer() = default;

    const std::uint8_t* data() const { return data_.get(); }
    std::uint8_t* data() { return data_.get(); }
    std::int32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // Makes the buffer exactly size bytes, keeping the leading bytes it held (new bytes are zero). False
    // for a negative size or when memory runs out; the buffer is then unchanged.
    bool Resize(std::int32_t size);
    // Frees the bytes; the size becomes 0.
    void Clear();

private:
    struct FastFree {
        void operator()(std::uint8_t* block) const;
    };

    std::unique_ptr<std::uint8_t, FastFree> data_;
    std::int32_t size_ = 0;
};

}  // namespace ondrel
