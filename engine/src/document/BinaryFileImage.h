#pragma once
// The bytes of one binary document file, shared by the document and every node made from it; freed when the
// last of them lets go.

#include "ondrel/BufferStream.h"

#include <boost/smart_ptr/intrusive_ptr.hpp>
#include <boost/smart_ptr/intrusive_ref_counter.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace ondrel::binary {

class BinaryFileImage : public boost::intrusive_ref_counter<BinaryFileImage, boost::thread_safe_counter> {
public:
    // Reads the whole file with one read. False when it cannot be opened, is empty, cannot be held in
    // memory or does not read completely.
    bool Load(const char16_t* path);

    // The stream over the whole file, for scans of the top-level records.
    BufferStream& GetStream() { return stream_; }

    // Zero-terminated, properly aligned text of `units` units read from little-endian bytes inside the
    // image (text that lies at an odd address cannot be read in place). Copied once per address; lives as
    // long as the image.
    const char16_t* AlignedText(const std::uint8_t* bytes, std::size_t units);

private:
    BufferStream stream_;
    std::mutex textsLock_;
    std::map<const std::uint8_t*, std::u16string> texts_;
};

using BinaryFileImagePtr = boost::intrusive_ptr<BinaryFileImage>;

}  // namespace ondrel::binary
