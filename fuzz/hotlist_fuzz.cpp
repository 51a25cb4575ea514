// Fuzzes the hotlist reader: any bytes must give favourites or a refusal, without a fault. The first byte
// picks the skip flag and a small maximum count, which must be honoured.

#include "HotlistParser.h"
#include "WebFavoriteLoader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Parvel::Services::WebFavorites;
    if (size == 0) return 0;
    const bool skip = (data[0] & 0x80) != 0;
    const std::uint32_t maximum = (data[0] & 0x40) != 0 ? (data[0] & 0x3F) : WebFavoriteLoader::kNoLimit;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const WebFavoriteCollectionPtr favorites = ParseHotlist(text, skip, maximum);
    if (favorites != nullptr && favorites->GetCount() > maximum) std::abort();
    return 0;
}
