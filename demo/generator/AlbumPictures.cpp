/*
 * Makes the picture files of a demo album and writes them to the device's picture folder. Small
 * functions give a colour for each coordinate; Draw and Encode turn them into JPEG or PNG bytes
 * through FreeImage, while the animated GIF is assembled byte by byte. WriteAlbumPictures does the
 * FreeImage encoding first, then makes the folder and writes one file after another, stopping at
 * the first failure. A failed encoding travels as an empty vector, which is tested before anything
 * is written.
 */
#include "AlbumPictures.h"

#include "PackageFiles.h"

#include "kit/DocumentBuilder.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

namespace demo {

namespace {

// Ends in a backslash because file names are appended to it directly.
constexpr const char16_t* kFolder = u"\\My Documents\\My Pictures\\";

struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct CloseMemory {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};
using Picture = std::unique_ptr<FIBITMAP, Unload>;

// A 24-bit picture whose colours `pixel(x, y)` gives as 0xRRGGBB, y counted from the top.
Picture Draw(int width, int height, std::uint32_t (*pixel)(int x, int y)) {
    Picture picture(FreeImage_Allocate(width, height, 24));
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(picture.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixel(x, y);
            // The FI_RGBA constants give each channel's byte position, which depends on the
            // platform. For 0x78B4E6 the casts leave red 0x78, green 0xB4 and blue 0xE6.
            row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(rgb >> 16);
            row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(rgb >> 8);
            row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(rgb);
        }
    }
    return picture;
}

std::vector<std::uint8_t> Encode(FREE_IMAGE_FORMAT format, const Picture& picture, int flags) {
    const std::unique_ptr<FIMEMORY, CloseMemory> memory(FreeImage_OpenMemory());
    if (!FreeImage_SaveToMemory(format, picture.get(), memory.get(), flags)) return {};
    BYTE* data = nullptr;
    DWORD size = 0;
    // The bytes still belong to the memory stream, so they are copied into the vector before the
    // stream closes on return.
    FreeImage_AcquireMemory(memory.get(), &data, &size);
    return std::vector<std::uint8_t>(data, data + size);
}

// The JPEG with an EXIF segment right after its start marker: one IFD entry, the orientation `turn` (6: the
// picture is to be turned a quarter clockwise to stand upright).
std::vector<std::uint8_t> WithOrientation(std::vector<std::uint8_t> jpeg, std::uint8_t turn) {
    // The length 0x22 is big-endian, as JPEG requires, and counts itself: 2 + 6 for the Exif mark
    // + 8 for the TIFF header + 2 + 12 for the entry + 4 = 34. The marker's own two bytes are not
    // included.
    const std::vector<std::uint8_t> segment{
        0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,                 // APP1, 34 bytes with the length
        'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00,                      // little-endian TIFF, IFD at 8
        0x01, 0x00,                                                        // one entry
        0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, turn, 0x00, 0x00, 0x00,  // orientation, SHORT, 1
        0x00, 0x00, 0x00, 0x00};                                           // no next IFD
    // An empty result from Encode passes through unchanged, so the caller's test for emptiness
    // still catches the failure.
    if (jpeg.size() < 2) return jpeg;
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A GIF of 4 colours whose frames `frame(index, x, y)` gives as colour indexes. Its codes are written 3 bits
// wide: a clear code before every two pixels keeps the code table from growing, so no compression is needed.
std::vector<std::uint8_t> AnimatedGif(int size, int frames, int (*frame)(int index, int x, int y)) {
    std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
    const auto word = [&out](int value) {
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    word(size);
    word(size);
    // In 0x81 the top bit announces the table and the low three bits hold 1, which means 2^(1+1) =
    // 4 colours. The 12 bytes that follow must match that count.
    out.insert(out.end(), {0x81, 0, 0});  // a global table of 4 colours
    out.insert(out.end(), {30, 40, 70, 250, 210, 60, 230, 70, 60, 250, 250, 250});
    // The loop extension; its count of 0 repeats the animation without end.
    out.insert(out.end(), {0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
    for (int index = 0; index < frames; ++index) {
        out.insert(out.end(), {0x21, 0xF9, 4, 0, 40, 0, 0, 0});  // shown for 0.4 s
        out.push_back(0x2C);
        word(0);
        word(0);
        word(size);
        word(size);
        out.push_back(0);
        // With size 2, codes 0 to 3 are colours, 4 clears the table and 5 ends the data, and codes
        // start out 3 bits wide.
        out.push_back(2);  // the smallest code size
        std::vector<std::uint8_t> data;
        std::uint32_t bits = 0;
        int count = 0;
        // Packs codes from the lowest bit up and emits whole bytes: 4, 1, 1 add up to 4 + 8 + 64 =
        // 0x4C, with one bit left over for the next byte.
        const auto code = [&](int value) {
            bits |= static_cast<std::uint32_t>(value) << count;
            count += 3;
            while (count >= 8) {
                data.push_back(static_cast<std::uint8_t>(bits));
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < size * size; ++pixel) {
            // After a clear, the second pixel adds only entry 6 to the decoder's table, so the
            // width never has to grow to 4 bits.
            if (pixel % 2 == 0) code(4);
            code(frame(index, pixel % size, pixel / size));
        }
        code(5);
        // Up to seven bits can remain after the end code; they go out in a last byte padded with
        // zeros.
        if (count > 0) data.push_back(static_cast<std::uint8_t>(bits));
        // GIF data goes in blocks of at most 255 bytes, each led by its length. A 32 by 32 frame
        // takes 1537 codes, or 577 bytes, and so blocks of 255, 255 and 67; the zero length after
        // them ends the frame.
        for (std::size_t start = 0; start < data.size(); start += 255) {
            const std::size_t length = std::min<std::size_t>(255, data.size() - start);
            out.push_back(static_cast<std::uint8_t>(length));
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                       data.begin() + static_cast<std::ptrdiff_t>(start + length));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

std::uint32_t Beach(int x, int y) {
    if (y < 90) return 0x78B4E6;                                     // sky
    if (y < 150) return (x / 20) % 2 ? 0x2A6FB0 : 0x3380C0;           // sea
    // Sky and sea are decided above, so the hut covers only rows 150 to 199.
    if (x > 200 && x < 280 && y < 200) return (x / 10) % 2 ? 0xE04040 : 0xF0F0F0;  // the hut's stripes
    return 0xE8D090;                                                  // sand
}

std::uint32_t Lighthouse(int x, int y) {
    if (x > 52 && x < 76 && y > 20) return (y / 16) % 2 ? 0xD03030 : 0xF4F4F4;
    return y < 100 ? 0x1E2A50 : 0x305070;
}

std::uint32_t Harbour(int x, int y) {
    // A band seven pixels thick along a sine wave around row 80, tested first so that it lies over
    // both sky and water.
    if (std::abs(y - 80 - static_cast<int>(8 * std::sin(x / 12.0))) < 4) return 0xF0F0F0;
    return y < 80 ? 0xF0A050 : 0x204060;
}

int Kite(int index, int x, int y) {
    // The kite's centre moves from x = 12 in frame 0 to x = 20 in frame 1, and its colour changes
    // with it.
    const int centre = 16 + (index ? 4 : -4);
    if (std::abs(x - centre) + std::abs(y - 14) < 9) return index ? 2 : 1;
    if (x == centre && y > 22) return 3;
    return 0;
}

}  // namespace

bool WriteAlbumPictures() {
    const std::u16string folder(kFolder);
    const std::vector<std::uint8_t> beach = WithOrientation(Encode(FIF_JPEG, Draw(320, 240, Beach), 90), 6);
    const std::vector<std::uint8_t> harbourFrame = Encode(FIF_PNG, Draw(160, 120, Harbour), 0);
    // The && chain fixes the order: nothing is written unless both encodings worked and the folder
    // exists. Files written before a later failure stay in place.
    return !beach.empty() && !harbourFrame.empty() && MakeDeviceFolders(u"\\My Documents\\My Pictures") &&
           testkit::WriteDeviceFile(folder + u"Beach Hut.jpg", beach) &&
           testkit::WriteDeviceFile(folder + u"Kite.gif", AnimatedGif(32, 2, Kite)) &&
           testkit::WriteDeviceFile(folder + u"Lighthouse.bmp", Bitmap(128, 160, Lighthouse)) &&
           testkit::WriteDeviceFile(folder + u"Harbour Walk.3gp", {'d', 'e', 'm', 'o'}) &&
           testkit::WriteDeviceFile(folder + u"Harbour Walk.3gp.thumb.png", harbourFrame);
}

}  // namespace demo
