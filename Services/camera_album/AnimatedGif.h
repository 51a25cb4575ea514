#pragma once
// Whether a GIF file holds more than one frame, found by walking its blocks up to the second image.

#include <cstddef>
#include <cstdint>

namespace Parvel::Services::CameraAlbum {

// True when the bytes are a GIF ("GIF87a" or "GIF89a", at least 13 bytes) in which two images are found before
// the trailer, a block of another kind, the end of the data, or an image whose remembered graphic control
// extension does not have the block size 4.
bool IsAnimatedGif(const std::uint8_t* data, std::size_t size);

}  // namespace Parvel::Services::CameraAlbum
