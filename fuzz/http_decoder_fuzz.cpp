// Fuzzes the body decoder. The first byte picks the mode (its two low bits), the next four give the sizes of
// the pieces the body arrives in (0 ends the list: the rest comes in one piece), the rest is the payload:
//   mode 0: the payload is fed as it is (any bytes a server might label gzip or deflate);
//   mode 1 and 2: the payload is compressed as gzip or zlib first and must come back unchanged;
//   mode 3: the payload is compressed as raw deflate, which must decode through the work-around.
// Bit 2 of the first byte stretches the payload with bytes drawn from a generator seeded by it, to at least
// 25,000 bytes, so that even a compressed body is longer than one read of the operator client; bit 3 feeds the
// body in that client's reads of 10,000 bytes instead of the pieces.

#include "HTTP/BodyDecoder.h"
#include "HTTP/CalvexHTTPClient.h"

#include "http/Compress.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kStretchedSize = 25000;

// The payload followed by bytes that do not compress, drawn from a generator seeded by the payload.
std::string Stretched(std::string payload) {
    std::uint32_t state = 2463534242u;
    for (const unsigned char c : payload) {
        state = state * 31 + c + 1;
    }
    while (payload.size() < kStretchedSize) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        payload.push_back(static_cast<char>(state >> 24));
    }
    return payload;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const int mode = data[0] % 4;
    const bool stretch = (data[0] & 4) != 0;
    const bool clientReads = (data[0] & 8) != 0;
    std::string payload(reinterpret_cast<const char*>(data + 5), size - 5);
    if (stretch) {
        payload = Stretched(std::move(payload));
    }
    using httptest::Wrapping;
    const Wrapping wrappings[] = {Wrapping::Gzip, Wrapping::Gzip, Wrapping::Zlib, Wrapping::Raw};
    const std::string body = mode == 0 ? payload : httptest::Compress(payload, wrappings[mode]);
    std::vector<std::size_t> pieces;
    if (clientReads) {
        constexpr std::size_t kRead = Parvel::Services::HTTP::CCalvexHTTPClient::kReadBlock;
        pieces.assign((body.size() + kRead - 1) / kRead, kRead);
    } else {
        for (std::size_t i = 1; i < 5 && data[i] != 0; ++i) {
            pieces.push_back(data[i]);
        }
    }
    // The missing-header work-around needs the start of the stream in the first piece.
    if (mode == 3 && !pieces.empty() && pieces.front() < 2) {
        pieces.front() = 2;
    }

    Parvel::Services::HTTP::BodyDecoder decoder;
    std::stringstream out;
    bool ok = true;
    std::size_t at = 0;
    for (const auto piece : pieces) {
        if (at >= body.size() || !ok) {
            break;
        }
        const auto length = std::min(piece, body.size() - at);
        ok = decoder.Feed(reinterpret_cast<const std::uint8_t*>(body.data() + at), length, out);
        at += length;
    }
    if (ok && at < body.size()) {
        ok = decoder.Feed(reinterpret_cast<const std::uint8_t*>(body.data() + at), body.size() - at, out);
    }
    if (mode != 0 && (!ok || out.str() != payload)) {
        std::abort();
    }
    if (mode == 3 && !payload.empty() && !decoder.WorkedAround()) {
        std::abort();
    }
    return 0;
}
