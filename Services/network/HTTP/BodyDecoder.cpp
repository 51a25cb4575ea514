#include "HTTP/BodyDecoder.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace Parvel::Services::HTTP {
namespace {

// 32 KB window; +32 recognises a zlib or a gzip header by itself.
constexpr int kWindowBits = 15 + 32;

bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view lowerWord) {
    if (text.size() != lowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + 32) : text[i];
        if (c != lowerWord[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsInflatedEncoding(const char16_t* encoding, std::int32_t length) {
    const std::u16string_view text(encoding, static_cast<std::size_t>(length));
    return EqualsIgnoringCase(text, u"deflate") || EqualsIgnoringCase(text, u"gzip");
}

BodyDecoder::BodyDecoder() {
    if (inflateInit2(&stream_, kWindowBits) != Z_OK) {
        throw std::runtime_error("Could not initialize zlib stream.");
    }
}

BodyDecoder::~BodyDecoder() { inflateEnd(&stream_); }

// Restarts the stream behind a zlib header of our own (deflate, 32 KB window, no dictionary) so that raw deflate
// data reads as a zlib stream.
bool BodyDecoder::StartWorkAround() {
    workedAround_ = true;
    if (inflateReset(&stream_) != Z_OK) {
        return false;
    }
    std::array<Bytef, 2> header{0x78, 0x01};
    std::array<Bytef, 1> unused{};
    stream_.next_in = header.data();
    stream_.avail_in = header.size();
    stream_.next_out = unused.data();
    stream_.avail_out = 0;
    const int result = inflate(&stream_, Z_NO_FLUSH);
    return (result == Z_OK || result == Z_BUF_ERROR) && stream_.avail_in == 0;
}

bool BodyDecoder::Feed(const std::uint8_t* data, std::size_t size, std::ostream& out) {
    if (ended_) {
        return true;
    }
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    std::array<Bytef, kOutputBlock> block;
    for (;;) {
        stream_.next_out = block.data();
        stream_.avail_out = block.size();
        int result = inflate(&stream_, Z_SYNC_FLUSH);
        if (result == Z_DATA_ERROR && !workedAround_) {
            if (!StartWorkAround()) {
                return false;
            }
            stream_.next_in = const_cast<Bytef*>(data);
            stream_.avail_in = static_cast<uInt>(size);
            continue;
        }
        // No progress possible only means that this piece is used up.
        if (result == Z_BUF_ERROR && stream_.avail_in == 0) {
            result = Z_OK;
        }
        if (result != Z_OK && result != Z_STREAM_END) {
            return false;
        }
        const std::size_t produced = block.size() - stream_.avail_out;
        if (produced > 0 && !out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(produced))) {
            return false;
        }
        if (result == Z_STREAM_END) {
            ended_ = true;
            return true;
        }
        // A full block may leave output inside zlib even when the input is used up.
        if (stream_.avail_in == 0 && stream_.avail_out != 0) {
            return true;
        }
    }
}

}  // namespace Parvel::Services::HTTP
