#pragma once
// Orders of record structures. Text order is the ordinal order of the UTF-16 code units. The comparators
// carry the field offsets they read, so sorts need no shared state.

#include "songs/ContinuousBuffer.h"

#include <cstdint>

namespace Parvel::Services::Media {

// Negative, zero or positive as a sorts before, with or after b.
inline int compareText(const char16_t* a, const char16_t* b) {
    // One pass over both texts; the terminator is the smallest unit, so a prefix comes first.
    while (*a != u'\0' && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

struct AlbumTrackTitleOffsets {
    std::uint32_t album;
    std::uint32_t track;
    std::uint32_t title;
};

// Songs with an album first, by album and then ascending track; then the songs without album by title.
int compareAlbumTrackTitle(const void* a, const void* b, const AlbumTrackTitleOffsets& offsets);

// Sort the record pointers (the records stay where they are). SortByText keeps records of equal texts in the
// order they were read; in SortByAlbumTrackTitle records that compare equal come in no fixed order.
void SortByText(ContinuousBuffer& records, std::uint32_t offset);
void SortByAlbumTrackTitle(ContinuousBuffer& records, const AlbumTrackTitleOffsets& offsets);

}  // namespace Parvel::Services::Media
