// A picture that arrives cut short is refused, or, when the cut spares everything the picture needs (a GIF's
// later frames, say), decodes to exactly the whole picture: never a picture filled in with grey.

#include "PictureFixtures.h"

namespace imagetest {
namespace {

using ondrel::Image;

struct Picture {
    const char* name;
    Bytes bytes;
};

// Builds one small picture for each format or variant to be cut. The prefix test decodes every
// length of every picture, so its work grows with the square of a file's size, and a picture added
// here should stay small.
std::vector<Picture> Pictures() {
    const Bitmap quadrants = QuadrantBitmap(10, 6);
    const std::vector<Colour> palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // One index for each pixel of an 8 x 6 frame; as 8 is a multiple of 4, every row repeats 0 1 2
    // 3 0 1 2 3.
    std::vector<std::uint8_t> indices(48);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = static_cast<std::uint8_t>(i % 4);
    }
    IconBitmap small{8, 8, 4, {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu}, {}, {}};
    // A 4-bit icon has 16 palette entries, so the four colours in use are padded out with black.
    small.palette.resize(16, 0);
    small.pixels = Rows(8, 8, 4, [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 4); });
    small.mask = Rows(8, 8, 1, [](int x, int) { return x == 0 ? 1u : 0u; });
    IconBitmap large{16, 16, 24, {}, {}, {}};
    // Column and row each set one channel, x * 16 in bits 16 to 23 and y * 16 in the low eight;
    // the largest value is 240, so neither spills into its neighbour.
    large.pixels = Rows(16, 16, 24, [](int x, int y) { return static_cast<std::uint32_t>(x * 16 << 16 | y * 16); });
    large.mask = Rows(16, 16, 1, [](int, int y) { return y == 15 ? 1u : 0u; });
    BmpSpec rle{8, 3, 8, 1, 0, {}, {0xFF0000u, 0x00FF00u, 0x0000FFu}, {}};
    rle.palette.resize(256, 0);
    // Three rows in BMP run-length code. 8,0 is a run of eight pixels of index 0 and 0,0 ends the
    // row; 0,4 announces four literal indices 1 2 1 2, and 4,2 adds four pixels of index 2; 8,1
    // fills the last row and 0,1 ends the bitmap.
    rle.pixels = {8, 0, 0, 0, 0, 4, 1, 2, 1, 2, 4, 2, 0, 0, 8, 1, 0, 1};
    return {
        {"PNG", Encode(quadrants.get(), FIF_PNG)},
        {"interlaced PNG", Encode(quadrants.get(), FIF_PNG, PNG_INTERLACED)},
        {"JPEG", Encode(QuadrantBitmap(16, 16).get(), FIF_JPEG)},
        {"progressive JPEG", Encode(QuadrantBitmap(16, 16).get(), FIF_JPEG, JPEG_PROGRESSIVE)},
        {"GIF of two frames",
         GifFile({8, 6, palette, {{1, 1, 8, 6, indices, std::nullopt}, {0, 0, 8, 6, indices, 2}}})},
        {"BMP", Encode(quadrants.get(), FIF_BMP)},
        {"run-length BMP", BmpFile(rle)},
        {"ICO of two icons", IcoFile({IcoEntry(IconBitmapBytes(small)), IcoEntry(IconBitmapBytes(large))})},
    };
}

::testing::AssertionResult SamePicture(const Image& cut, const Image& whole) {
    // The sides are compared first because the loop below reads both bitmaps at the whole
    // picture's coordinates.
    if (cut.GetWidth() != whole.GetWidth() || cut.GetHeight() != whole.GetHeight()) {
        return ::testing::AssertionFailure() << "sides " << cut.GetWidth() << "x" << cut.GetHeight();
    }
    const Bitmap a = BitmapOf(cut);
    const Bitmap b = BitmapOf(whole);
    for (int y = 0; y < whole.GetHeight(); ++y) {
        for (int x = 0; x < whole.GetWidth(); ++x) {
            if (!(PixelOf(a.get(), x, y) == PixelOf(b.get(), x, y))) {
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << PixelOf(a.get(), x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

class PrefixTest : public ImageTest {};

TEST_F(PrefixTest, EveryPrefixIsRefusedOrTheWholePicture) {
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.name);
        Image whole;
        // The uncut file must load, or there would be nothing to compare with and every refusal
        // below would mean nothing.
        ASSERT_TRUE(whole.LoadMemory(picture.bytes.data(), picture.bytes.size()));
        // Counts the prefixes that load. The check after the loop uses it both ways: the GIF must
        // have at least one, and every other picture none.
        std::size_t decoded = 0;
        for (std::size_t length = 1; length < picture.bytes.size(); ++length) {
            // A copy of exactly `length` bytes, so that a read past it is a read outside the allocation.
            const Bytes prefix(picture.bytes.begin(), picture.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            Image cut;
            if (cut.LoadMemory(prefix.data(), prefix.size())) {
                ++decoded;
                ASSERT_TRUE(SamePicture(cut, whole)) << "prefix of " << length << " bytes";
            }
        }
        // Only the GIF's second frame may be cut away.
        EXPECT_EQ(decoded > 0, std::string(picture.name).find("GIF") != std::string::npos) << decoded;
    }
}

}  // namespace
}  // namespace imagetest
