#pragma once
// One item of the album's media list: a picture or video file that the indexer catalogued, with the three
// values of its line and what the reader found out about the file.

#include <cstdint>
#include <string>

namespace Parvel::Services::CameraAlbum {

enum class MediaType : std::int32_t { StillImage = 0, Video = 1, Gif = 2 };

struct MediaItem {
    // The longest path and text an item keeps (259 units, as the list's fields hold them).
    static constexpr std::size_t kLongestField = 259;

    std::u16string path;
    std::u16string text;  // item property 2
    std::int32_t a = 0;   // item property 0
    std::int32_t b = 0;   // item property 1
    MediaType type = MediaType::StillImage;
    bool playable = false;  // videos and animated GIFs
};

}  // namespace Parvel::Services::CameraAlbum
