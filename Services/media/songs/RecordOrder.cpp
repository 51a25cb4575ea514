#include "songs/RecordOrder.h"

#include "songs/RecordStruct.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Parvel::Services::Media {

int compareAlbumTrackTitle(const void* a, const void* b, const AlbumTrackTitleOffsets& offsets) {
    const char16_t* albumA = RecordText(a, offsets.album);
    const char16_t* albumB = RecordText(b, offsets.album);
    const bool hasA = albumA[0] != u'\0';
    const bool hasB = albumB[0] != u'\0';
    if (hasA && hasB) {
        if (const int albums = compareText(albumA, albumB)) return albums;
        // Compared, not subtracted: a difference could overflow and make the order inconsistent.
        const std::int32_t trackA = RecordInteger(a, offsets.track);
        const std::int32_t trackB = RecordInteger(b, offsets.track);
        return trackA < trackB ? -1 : (trackA > trackB ? 1 : 0);
    }
    if (hasA) return -1;
    if (hasB) return 1;
    return compareText(RecordText(a, offsets.title), RecordText(b, offsets.title));
}

namespace {

// A record's sort key: the eight units of its text that follow the prefix all the texts share, packed four to a
// number so that the numbers' order is the units' order (the terminator and what follows count as 0), and the
// text itself.
struct TextKey {
    std::uint64_t first;
    std::uint64_t second;
    const char16_t* text;
    void* record;
};

// The number of leading units every text shares.
std::size_t SharedPrefix(const std::vector<TextKey>& keys) {
    if (keys.empty()) return 0;
    const char16_t* first = keys.front().text;
    std::size_t shared = std::char_traits<char16_t>::length(first);
    for (const TextKey& key : keys) {
        std::size_t i = 0;
        while (i < shared && key.text[i] == first[i]) ++i;
        shared = i;
    }
    return shared;
}

void PackUnits(TextKey& key, const char16_t* text) {
    std::uint64_t units[2] = {0, 0};
    bool ended = false;
    for (int i = 0; i < 8; ++i) {
        ended = ended || text[i] == u'\0';
        units[i / 4] = (units[i / 4] << 16) | (ended ? 0u : static_cast<std::uint16_t>(text[i]));
    }
    key.first = units[0];
    key.second = units[1];
}

}  // namespace

void SortByText(ContinuousBuffer& records, std::uint32_t offset) {
    // The texts are read once into keys kept side by side; most comparisons are then decided by the packed units
    // without touching the records, and only texts that agree in them are compared whole.
    std::vector<TextKey> keys;
    keys.reserve(records.count());
    for (void* record : records) keys.push_back({0, 0, RecordText(record, offset), record});
    const std::size_t shared = SharedPrefix(keys);
    for (TextKey& key : keys) PackUnits(key, key.text + shared);
    std::sort(keys.begin(), keys.end(), [shared](const TextKey& a, const TextKey& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second != b.second) return a.second < b.second;
        return compareText(a.text + shared, b.text + shared) < 0;
    });
    void** out = records.begin();
    for (const TextKey& key : keys) *out++ = key.record;
}

void SortByAlbumTrackTitle(ContinuousBuffer& records, const AlbumTrackTitleOffsets& offsets) {
    std::sort(records.begin(), records.end(),
              [&offsets](const void* a, const void* b) { return compareAlbumTrackTitle(a, b, offsets) < 0; });
}

}  // namespace Parvel::Services::Media
