#pragma once
// Rendering a decoded picture into a thumbnail's 16-bit 5-6-5 pixels with FreeImage: a cut, a bilinear stretch
// to the thumbnail's size and a turn by a multiple of 90 degrees.

#include <FreeImage.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Parvel::Services::CameraAlbum {

// The deleter of a FreeImage bitmap held in a std::unique_ptr.
struct FreeImageUnload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};

struct Cut {
    int left = 0;  // counted from the top-left corner of the picture as stored
    int top = 0;
    int width = 0;
    int height = 0;
};

// The cut of `source`, stretched so that after turning it `clockwiseAngle` degrees (0, 90, 180 or 270) it is
// outputWidth x outputHeight, as 5-6-5 pixels, top row first. nullopt when the library fails. Beside the
// picture it takes no copy of it, but for pictures of 1 or 4 bits a pixel (their cut) and of packed 16-bit
// colours (the cut widened to 24 bits); the pixels of a picture of 16-bit samples serve as room for the work,
// so such a picture is not what it was afterwards.
std::optional<std::vector<std::uint16_t>> RenderThumbnail(FIBITMAP* source, const Cut& cut, int clockwiseAngle,
                                                          int outputWidth, int outputHeight);

}  // namespace Parvel::Services::CameraAlbum
