#include "songs/RecordOrder.h"

#include "songs/RecordStruct.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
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
// number so that the numbers' order is the units' order (the terminator and what follows count as 0).
struct TextKey {
    std::uint64_t first;
    std::uint64_t second;
    void* record;
};

bool KeyBefore(const TextKey& a, const TextKey& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

// The number of leading units every text shares.
std::size_t SharedPrefix(ContinuousBuffer& records, std::uint32_t offset) {
    if (records.count() == 0) return 0;
    const char16_t* first = RecordText(*records.begin(), offset);
    std::size_t shared = std::char_traits<char16_t>::length(first);
    for (void* record : records) {
        const char16_t* text = RecordText(record, offset);
        std::size_t i = 0;
        while (i < shared && text[i] == first[i]) ++i;
        shared = i;
    }
    return shared;
}

TextKey KeyOf(void* record, const char16_t* text) {
    std::uint64_t units[2] = {0, 0};
    bool ended = false;
    for (int i = 0; i < 8; ++i) {
        ended = ended || text[i] == u'\0';
        units[i / 4] = (units[i / 4] << 16) | (ended ? 0u : static_cast<std::uint16_t>(text[i]));
    }
    return {units[0], units[1], record};
}

// Byte d of a key, counting from the least significant byte of second (0) to the most significant of first (15).
unsigned ByteOf(const TextKey& key, unsigned d) {
    return static_cast<unsigned>((d < 8 ? key.second >> (8 * d) : key.first >> (8 * (d - 8))) & 0xFF);
}

// Orders the keys by their packed units, keeping the order of equal keys: one counting pass for every byte,
// then a stable distribution by each byte from the least significant, skipping the bytes all keys share (the
// high byte of every Latin unit, the units past the shortest texts' ends).
void RadixSort(std::vector<TextKey>& keys) {
    constexpr std::size_t kSmall = 64;  // below this the counting costs more than comparing
    if (keys.size() < kSmall) {
        std::stable_sort(keys.begin(), keys.end(), KeyBefore);
        return;
    }
    std::vector<std::array<std::size_t, 256>> counts(16, std::array<std::size_t, 256>{});
    for (const TextKey& key : keys) {
        for (unsigned d = 0; d < 16; ++d) ++counts[d][ByteOf(key, d)];
    }
    std::vector<TextKey> scratch(keys.size());
    TextKey* from = keys.data();
    TextKey* to = scratch.data();
    for (unsigned d = 0; d < 16; ++d) {
        std::array<std::size_t, 256>& count = counts[d];
        if (count[ByteOf(*from, d)] == keys.size()) continue;
        std::size_t next = 0;
        for (std::size_t& slot : count) next += std::exchange(slot, next);
        for (const TextKey* key = from; key != from + keys.size(); ++key) to[count[ByteOf(*key, d)]++] = *key;
        std::swap(from, to);
    }
    if (from != keys.data()) std::copy(from, from + keys.size(), keys.data());
}

}  // namespace

void SortByText(ContinuousBuffer& records, std::uint32_t offset) {
    // Keys are made once, side by side, and sorted without touching the records; only texts that agree in their
    // eight packed units and go on past them are compared whole.
    const std::size_t shared = SharedPrefix(records, offset);
    std::vector<TextKey> keys;
    keys.reserve(records.count());
    for (void* record : records) keys.push_back(KeyOf(record, RecordText(record, offset) + shared));
    RadixSort(keys);
    const std::size_t packed = shared + 8;
    for (auto run = keys.begin(); run != keys.end();) {
        const auto end = std::find_if(run, keys.end(), [&](const TextKey& key) { return KeyBefore(*run, key); });
        // A last packed unit of 0 means the texts ended within the key: they are equal.
        if (end - run > 1 && (run->second & 0xFFFF) != 0) {
            std::stable_sort(run, end, [&](const TextKey& a, const TextKey& b) {
                return compareText(RecordText(a.record, offset) + packed, RecordText(b.record, offset) + packed) < 0;
            });
        }
        run = end;
    }
    void** out = records.begin();
    for (const TextKey& key : keys) *out++ = key.record;
}

void SortByAlbumTrackTitle(ContinuousBuffer& records, const AlbumTrackTitleOffsets& offsets) {
    std::sort(records.begin(), records.end(),
              [&offsets](const void* a, const void* b) { return compareAlbumTrackTitle(a, b, offsets) < 0; });
}

}  // namespace Parvel::Services::Media
