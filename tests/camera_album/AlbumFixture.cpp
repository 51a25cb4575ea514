/*
 * Builds the picture files that the album tests read, in memory. MakePicture paints a bitmap,
 * encodes it with FreeImage and returns the encoded bytes; WithOrientation takes such JPEG bytes
 * and inserts a hand-made EXIF segment, so a test can choose the orientation and byte order.
 */
#include "AlbumFixture.h"

#include <memory>

namespace albumtest {
namespace {

struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct CloseMemory {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

}  // namespace

std::vector<std::uint8_t> MakePicture(int width, int height, FREE_IMAGE_FORMAT format, RGBQUAD colour,
                                      RGBQUAD mark) {
    const std::unique_ptr<FIBITMAP, Unload> bitmap(FreeImage_Allocate(width, height, 24));
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), y);
        for (int x = 0; x < width; ++x, row += 3) {
            // The library counts rows from the bottom.
            const bool marked = x < width / 8 && (height - 1 - y) < height / 8;
            // For 160 x 120 the marked block is 20 x 15 pixels, which in the library's rows means
            // y from 105 to 119. The corner shows which way up a decoded picture is.
            const RGBQUAD& pixel = marked ? mark : colour;
            row[FI_RGBA_BLUE] = pixel.rgbBlue;
            row[FI_RGBA_GREEN] = pixel.rgbGreen;
            row[FI_RGBA_RED] = pixel.rgbRed;
        }
    }
    const std::unique_ptr<FIMEMORY, CloseMemory> memory(FreeImage_OpenMemory());
    FreeImage_SaveToMemory(format, bitmap.get(), memory.get(), format == FIF_JPEG ? 100 : 0);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory.get(), &data, &size);
    // The acquired pointer refers to the memory stream's own buffer, so the bytes are copied out
    // before the stream is closed on return.
    return std::vector<std::uint8_t>(data, data + size);
}

std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg, int orientation, bool bigEndian) {
    const auto put16 = [bigEndian](std::vector<std::uint8_t>& out, unsigned value) {
        const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
        const std::uint8_t low = static_cast<std::uint8_t>(value);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    // II or MM tells the reader the byte order of the TIFF numbers that follow, so it must agree
    // with put16 and put32.
    std::vector<std::uint8_t> tiff = {bigEndian ? std::uint8_t{'M'} : std::uint8_t{'I'},
                                      bigEndian ? std::uint8_t{'M'} : std::uint8_t{'I'}};
    const auto put32 = [&](std::vector<std::uint8_t>& out, unsigned value) {
        put16(out, bigEndian ? value >> 16 : value & 0xFFFF);
        put16(out, bigEndian ? value & 0xFFFF : value >> 16);
    };
    put16(tiff, 42);
    put32(tiff, 8);  // the first directory
    put16(tiff, 2);  // two entries: a width tag first, then the orientation
    // TIFF wants its entries in ascending tag order. Having another tag first means a reader must
    // match the tag and cannot just take the first entry.
    for (const unsigned tag : {0x0100u, 0x0112u}) {
        put16(tiff, tag);
        put16(tiff, 3);  // SHORT: the value sits in the first two bytes of the value field
        put32(tiff, 1);
        put16(tiff, tag == 0x0112u ? static_cast<unsigned>(orientation) : 640u);
        put16(tiff, 0);
    }
    put32(tiff, 0);  // no next directory
    std::vector<std::uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The length counts its own two bytes but not the marker. The TIFF part is 8 + 2 + 24 + 4 = 38
    // bytes and the segment 48, so 46 is stored, high byte first whatever bigEndian says.
    const std::size_t length = segment.size() - 2;
    segment[2] = static_cast<std::uint8_t>(length >> 8);
    segment[3] = static_cast<std::uint8_t>(length);
    // Goes in right after the two-byte start marker, so the input must hold at least those two
    // bytes.
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

}  // namespace albumtest
