// Fuzzes the media list's reader over arbitrary bytes: every line it gives holds 1 to 1023 units without LF, CR
// or byte-order marks, and the fields of every line hold paths and texts of at most 259 units.

#include "MediaListReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Parvel::Services::CameraAlbum;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t position = 0;
    // Small reads, so that the buffer's refills meet lines and units cut at every place.
    MediaListReader reader([&](std::uint8_t* buffer, std::size_t count) {
        const std::size_t taken = std::min({count, size - position, std::size_t{1 + size % 97}});
        std::memcpy(buffer, data + position, taken);
        position += taken;
        return taken;
    });
    std::size_t lines = 0;
    for (std::u16string line = reader.NextLine(); !line.empty(); line = reader.NextLine()) {
        if (line.size() > MediaListReader::kLongestLine ||
            line.find_first_of(u"\n\r\uFEFF") != std::u16string::npos) {
            std::abort();
        }
        if (const auto fields = ParseMediaListLine(line)) {
            if (fields->path.empty() || fields->path.size() > 259 || fields->text.size() > 259) std::abort();
        }
        if (++lines > size) std::abort();
    }
    return 0;
}
