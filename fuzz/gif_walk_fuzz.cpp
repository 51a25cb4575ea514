// Fuzzes the animated-GIF walk over arbitrary bytes: it reads only inside the input (the sanitizers watch) and
// a file too short for a header is never animated.

#include "AnimatedGif.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An exact copy, so that a read one past the end is a heap overflow the sanitizer sees.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const bool animated = Parvel::Services::CameraAlbum::IsAnimatedGif(bytes.data(), bytes.size());
    if (animated && size < 13) std::abort();
    return 0;
}
