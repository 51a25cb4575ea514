#pragma once
// An output stream that keeps nothing and counts what was written to it: where a response body must be read to
// its end but nobody wants its bytes, it costs no memory however long the body is.

#include <cstdint>
#include <ostream>
#include <streambuf>

namespace Parvel::Services::CalvexBootstrap {

class CountingSink : public std::ostream {
public:
    CountingSink() : std::ostream(&buffer_) {}
    std::uint64_t Count() const { return buffer_.count; }

private:
    struct Buffer : std::streambuf {
        std::uint64_t count = 0;
        int_type overflow(int_type c) override {
            if (!traits_type::eq_int_type(c, traits_type::eof())) {
                ++count;
            }
            return traits_type::not_eof(c);
        }
        std::streamsize xsputn(const char_type*, std::streamsize n) override {
            count += static_cast<std::uint64_t>(n);
            return n;
        }
    };
    Buffer buffer_;
};

}  // namespace Parvel::Services::CalvexBootstrap
