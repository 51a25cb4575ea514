#include "songs/RecordOrder.h"

#include "songs/RecordStruct.h"

#include <algorithm>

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

void SortByText(ContinuousBuffer& records, std::uint32_t offset) {
    std::sort(records.begin(), records.end(), [offset](const void* a, const void* b) {
        return compareText(RecordText(a, offset), RecordText(b, offset)) < 0;
    });
}

void SortByAlbumTrackTitle(ContinuousBuffer& records, const AlbumTrackTitleOffsets& offsets) {
    std::sort(records.begin(), records.end(),
              [&offsets](const void* a, const void* b) { return compareAlbumTrackTitle(a, b, offsets) < 0; });
}

}  // namespace Parvel::Services::Media
