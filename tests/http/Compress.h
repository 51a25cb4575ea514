#pragma once
// Compressed fixtures: gzip, zlib and raw deflate forms of a text.

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace httptest {

enum class Wrapping { Gzip = 16 + 15, Zlib = 15, Raw = -15 };

inline std::string Compress(const std::string& plain, Wrapping wrapping) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, static_cast<int>(wrapping), 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::string out(deflateBound(&stream, plain.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace httptest
