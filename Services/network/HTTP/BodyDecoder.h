#pragma once
// Inflates a gzip- or deflate-encoded response body piece by piece into the body stream. A zlib or gzip header
// is recognised by itself; deflate data sent without its zlib header is taken through a work-around, once.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <ostream>

namespace Parvel::Services::HTTP {

class BodyDecoder {
public:
    // Throws std::runtime_error "Could not initialize zlib stream." when zlib cannot start.
    BodyDecoder();
    ~BodyDecoder();
    BodyDecoder(const BodyDecoder&) = delete;
    BodyDecoder& operator=(const BodyDecoder&) = delete;

    // Inflates one piece of the body and writes what it yields to out. False when the data cannot be inflated
    // (after the work-around) or out refuses bytes. Bytes after the end of the compressed stream are ignored.
    bool Feed(const std::uint8_t* data, std::size_t size, std::ostream& out);
    // Whether this response's data needed the missing-header work-around.
    bool WorkedAround() const { return workedAround_; }

    static constexpr std::size_t kOutputBlock = 10000;

private:
    bool StartWorkAround();

    z_stream stream_{};
    bool workedAround_ = false;
    bool ended_ = false;
};

// Whether a Content-Encoding value asks for inflating: "deflate" or "gzip", ignoring case.
bool IsInflatedEncoding(const char16_t* encoding, std::int32_t length);

}  // namespace Parvel::Services::HTTP
