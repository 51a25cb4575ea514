/*
 * Walks the segments of a JPEG until it meets the EXIF one, then hands the TIFF structure inside
 * it to OrientationInTiff, which searches the first directory for the orientation tag. Reads
 * inside that structure go through TiffView, which knows the byte order and refuses offsets past
 * the end. Whatever cannot be read yields orientation 1, which OrientationAngle turns into no
 * rotation.
 */
#include "ExifOrientation.h"

#include <cstring>

namespace Parvel::Services::CameraAlbum {
namespace {

constexpr int kUnknownOrientation = 1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kIfdEntrySize = 12;

// A bounded view of the TIFF structure inside the EXIF segment, in its byte order.
class TiffView {
public:
    TiffView(const std::uint8_t* data, std::size_t size, bool bigEndian)
        : data_(data), size_(size), bigEndian_(bigEndian) {}

    // Testing the offset first keeps the subtraction from wrapping. On false, value is left as it
    // was.
    bool Read16(std::size_t offset, std::uint16_t& value) const {
        if (offset > size_ || size_ - offset < 2) return false;
        const std::uint8_t* p = data_ + offset;
        value = static_cast<std::uint16_t>(bigEndian_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
        return true;
    }
    bool Read32(std::size_t offset, std::uint32_t& value) const {
        std::uint16_t first = 0;
        std::uint16_t second = 0;
        if (!Read16(offset, first) || !Read16(offset + 2, second)) return false;
        // The half that comes first is the high one only in big-endian data: 08 00 00 00 after
        // "II" reads as 8 and 0, giving 8.
        value = bigEndian_ ? (std::uint32_t{first} << 16) | second : (std::uint32_t{second} << 16) | first;
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool bigEndian_;
};

int OrientationInTiff(const std::uint8_t* tiff, std::size_t size) {
    if (size < 8) return kUnknownOrientation;
    bool bigEndian = false;
    if (std::memcmp(tiff, "MM", 2) == 0) {
        bigEndian = true;
    } else if (std::memcmp(tiff, "II", 2) != 0) {
        return kUnknownOrientation;
    }
    const TiffView view(tiff, size, bigEndian);
    std::uint32_t directory = 0;
    std::uint16_t entries = 0;
    if (!view.Read32(4, directory) || !view.Read16(directory, entries)) return kUnknownOrientation;
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Offsets count from the byte-order mark, and the entries follow a 2-byte count: with the
        // directory at 8, the second entry starts at 22.
        const std::size_t entry = std::size_t{directory} + 2 + i * kIfdEntrySize;
        std::uint16_t tag = 0;
        std::uint16_t type = 0;
        std::uint16_t value = 0;
        if (!view.Read16(entry, tag) || !view.Read16(entry + 2, type)) return kUnknownOrientation;
        if (tag != kOrientationTag) continue;
        // A short sits in the first two bytes of the 4-byte value field in either byte order, so a
        // 16-bit read at entry + 8 is right for both.
        if (type != kShortType || !view.Read16(entry + 8, value)) return kUnknownOrientation;
        return value;
    }
    return kUnknownOrientation;
}

}  // namespace

int ReadExifOrientation(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) return kUnknownOrientation;
    std::size_t position = 2;
    // Segments up to the first scan; EXIF sits in an APP1 segment among them.
    while (size - position >= 4 && data[position] == 0xFF) {
        const std::uint8_t marker = data[position + 1];
        if (marker == 0xDA || marker == 0xD9) break;  // start of scan, end of image
        // The length is big-endian and counts its own two bytes but not the marker: 00 10 means
        // 16, a body of 14 and a step of 18.
        const std::size_t length = std::size_t{data[position + 2]} << 8 | data[position + 3];
        // Keeps position from passing size, on which the subtraction in the loop condition relies.
        if (length < 2 || length > size - position - 2) break;
        const std::uint8_t* body = data + position + 4;
        const std::size_t bodySize = length - 2;
        // APP1 also carries other data, such as XMP, so the signature decides; a segment without
        // it is stepped over.
        if (marker == 0xE1 && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
            return OrientationInTiff(body + 6, bodySize - 6);
        }
        position += 2 + length;
    }
    return kUnknownOrientation;
}

int OrientationAngle(int orientation) {
    switch (orientation) {
        case 3: return 180;
        case 6: return 90;
        case 8: return 270;
        default: return 0;
    }
}

}  // namespace Parvel::Services::CameraAlbum
