// The in-memory BMP file of a thumbnail: a 66-byte header (file header, 40-byte information header and the
// three 5-6-5 bit masks), then the rows bottom first, width x 2 bytes each.

#include "OrvoAlbumModule.h"

#include <cstring>
#include <limits>
#include <new>

namespace Parvel::Services::CameraAlbum {
namespace {

// 14 bytes of file header, 40 of information header and three masks of 4 bytes each.
constexpr std::uint32_t kHeaderBytes = 66;

// Stores the low byte first whatever the processor's own order, as BMP requires: 0xF800 becomes 00
// F8.
void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

}  // namespace

std::optional<BitmapFile> COrvoAlbumModule::WrapAsBitmapFile(const std::vector<std::uint16_t>& pixels, int width,
                                                             int height) {
    // The signs are tested before the casts, since a negative size would turn into a huge unsigned
    // one. The last test keeps the file size within its 32-bit header field.
    if (width <= 0 || height <= 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) != pixels.size() ||
        pixels.size() * 2 > std::numeric_limits<std::uint32_t>::max() - kHeaderBytes) {
        return std::nullopt;
    }
    const auto imageBytes = static_cast<std::uint32_t>(pixels.size() * 2);
    BitmapFile file;
    try {
        // resize fills with zeros, so the header fields not written below, such as the reserved
        // ones and the resolution, are already 0.
        file.resize(kHeaderBytes + std::size_t{imageBytes});
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    std::uint8_t* header = file.data();
    header[0] = 'B';
    header[1] = 'M';
    // A 2 x 2 picture has 8 image bytes, which makes a file of 74.
    Put32(header + 2, kHeaderBytes + imageBytes);
    Put32(header + 10, kHeaderBytes);
    Put32(header + 14, 40);
    Put32(header + 18, static_cast<std::uint32_t>(width));
    // A positive height declares the rows bottom first, so it must agree with the loop below: the
    // pixels 0 1 2 3 of a 2 x 2 picture are written as 2 3 0 1.
    Put32(header + 22, static_cast<std::uint32_t>(height));
    Put16(header + 26, 1);
    Put16(header + 28, 16);
    Put32(header + 30, 3);  // bit fields
    Put32(header + 34, imageBytes);
    Put32(header + 46, 3);
    Put32(header + 54, 0xF800);
    Put32(header + 58, 0x07E0);
    Put32(header + 62, 0x001F);
    const std::size_t rowUnits = static_cast<std::size_t>(width);
    std::uint8_t* out = file.data() + kHeaderBytes;
    for (int row = height - 1; row >= 0; --row) {
        for (std::size_t x = 0; x < rowUnits; ++x, out += 2) {
            Put16(out, pixels[static_cast<std::size_t>(row) * rowUnits + x]);
        }
    }
    return file;
}

}  // namespace Parvel::Services::CameraAlbum
