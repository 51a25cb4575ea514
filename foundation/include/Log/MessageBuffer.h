#pragma once
// The growing 16-bit character buffer under a log message's stream: one block from the system allocator,
// 32 characters at first, doubled whenever it is full, never above 5,000,000 characters. At the limit it
// refuses further characters, so the text stays cut; exhausted memory throws std::bad_alloc.

#include "Bstrlib/BString.h"

#include <cstdlib>
#include <memory>
#include <streambuf>

namespace Log {

class MessageBuffer : public std::basic_streambuf<char16_t> {
public:
    static constexpr std::streamsize kInitialCapacity = 32;
    static constexpr std::streamsize kMaximumCapacity = 5'000'000;

    MessageBuffer();
    MessageBuffer(const MessageBuffer&) = delete;
    MessageBuffer& operator=(const MessageBuffer&) = delete;

    // Exactly the characters written so far.
    Bstrlib::BString Text() const;
    std::streamsize Capacity() const { return epptr() - pbase(); }

protected:
    int_type overflow(int_type unit) override;
    std::streamsize xsputn(const char16_t* units, std::streamsize count) override;

private:
    struct FreeBlock {
        void operator()(char16_t* block) const { std::free(block); }
    };

    // Doubles the block (up to the limit); false when it is already at the limit.
    bool Grow();

    std::unique_ptr<char16_t, FreeBlock> block_;
};

}  // namespace Log
