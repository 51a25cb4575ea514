#pragma once
// The EXIF orientation of a JPEG file, read from its APP1 "Exif" segment (tag 0x0112 of the first image
// directory), without decoding the picture.

#include <cstddef>
#include <cstdint>

namespace Parvel::Services::CameraAlbum {

// The orientation tag's value, 1 when the bytes are no JPEG, carry no EXIF segment or the tag cannot be read.
int ReadExifOrientation(const std::uint8_t* data, std::size_t size);

// The clockwise turn that makes a picture of that orientation upright: 3 gives 180, 6 gives 90, 8 gives 270,
// any other value 0.
int OrientationAngle(int orientation);

}  // namespace Parvel::Services::CameraAlbum
