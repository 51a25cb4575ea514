// Valid files decode to the picture they show: a GIF's first frame on its logical screen, an icon's mask as
// alpha, the icon chosen by size and depth, a BMP's bit fields and its fourth bytes read for what they mean, and
// BMPs of every header size the format defines, alpha masks included.

#include "PictureFixtures.h"

#include <algorithm>
#include <array>

namespace imagetest {
namespace {

using ondrel::Image;

// Each test builds a file in memory with the fixture writers, loads it through Decoded and
// compares chosen pixels, and in some tests the depth and size, with expected values. Most tests
// walk a table of cases in which a row holds both the input and what it must show, and the row's
// name is traced so that a failure tells which row broke. Colours differ between neighbouring
// pixels or competing images, so a swapped row, channel or image shows up as a wrong colour.
// Loading must be checked before the first pixel is asked for.
constexpr Colour kRed{255, 0, 0};
constexpr Colour kGreen{0, 255, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kWhite{255, 255, 255};
// All four channels are 0, the one value At() gives for a transparent pixel, so expectations need
// not name the colour left beneath the transparency.
constexpr Colour kClear{0, 0, 0, 0};

// The decoded picture's pixel (x, y) from the top left; alpha is 0 wherever the picture is transparent.
struct Decoded {
    // The result is stored rather than asserted because a fatal gtest assertion can't be used in a
    // constructor; each test asserts `loaded` before it probes.
    explicit Decoded(const Bytes& bytes) { loaded = image.LoadMemory(bytes.data(), bytes.size()); }
    Colour At(int x, int y) {
        // The bitmap is made from the image on the first probe and kept for the later ones, so a
        // change to `image` after that would not be seen here.
        if (!bitmap) {
            bitmap = BitmapOf(image);
        }
        Colour colour = PixelOf(bitmap.get(), x, y);
        return colour.a == 0 ? kClear : colour;
    }

    Image image;
    bool loaded = false;
    Bitmap bitmap;
};

class PictureFidelityTest : public ImageTest {};

TEST_F(PictureFidelityTest, GifsShowTheirFirstFrameOnTheLogicalScreen) {
    const std::vector<Colour> palette{kRed, kGreen, kBlue, kWhite};
    // Makes a frame filled with one palette index: 0 red, 1 green, 2 blue, 3 white. It has no
    // transparent index, so a clear probe can only come from screen the frame leaves uncovered.
    const auto frameOf = [](std::uint16_t left, std::uint16_t top, std::uint16_t width, std::uint16_t height,
                            std::uint8_t index) {
        return GifFrame{left, top, width, height,
                        std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, index), std::nullopt};
    };
    struct Case {
        const char* name;
        std::vector<GifFrame> frames;
        // Probes on the 75 x 50 screen and what they show.
        std::vector<std::tuple<int, int, Colour>> probes;
    };
    // Probes sit on both sides of a frame's edge. The 5x5 frame at (10, 20) covers columns 10 to
    // 14 and rows 20 to 24, so (14, 24) is blue while (9, 20) and (10, 25) are clear. The 20x20
    // frame at (70, 45) would reach column 89 and row 64 but is cut at (74, 49).
    const Case cases[] = {
        {"a 50x50 frame at the left of a 75x50 screen",
         {frameOf(0, 0, 50, 50, 1)},
         {{0, 0, kGreen}, {49, 49, kGreen}, {50, 0, kClear}, {74, 49, kClear}}},
        {"a frame inside the screen",
         {frameOf(10, 20, 5, 5, 2)},
         {{10, 20, kBlue}, {14, 24, kBlue}, {9, 20, kClear}, {10, 25, kClear}}},
        {"a frame placed outside the screen", {frameOf(100, 0, 10, 10, 0)}, {{0, 0, kClear}, {74, 9, kClear}}},
        {"a frame overhanging the right and bottom edges",
         {frameOf(70, 45, 20, 20, 3)},
         {{70, 45, kWhite}, {74, 49, kWhite}, {69, 45, kClear}}},
        {"two frames", {frameOf(0, 0, 75, 50, 0), frameOf(0, 0, 75, 50, 2)}, {{0, 0, kRed}, {74, 49, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded picture(GifFile({75, 50, palette, c.frames}));
        // A fatal assertion leaves the whole test, not just this pass of the loop, so the rows
        // after a failing one are not run.
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.image.GetWidth(), 75);
        EXPECT_EQ(picture.image.GetHeight(), 50);
        for (const auto& [x, y, colour] : c.probes) {
            EXPECT_EQ(picture.At(x, y), colour) << x << "," << y;
        }
    }

    // A frame that covers the screen stays paletted, its transparent index transparent.
    GifFrame keyed = frameOf(0, 0, 4, 2, 1);
    // Only the first pixel takes index 3, which is white in the palette; it must come out clear
    // because of its index, while its neighbour keeps index 1, green.
    keyed.indices[0] = 3;
    keyed.transparent = 3;
    Decoded picture(GifFile({4, 2, palette, {keyed}}));
    ASSERT_TRUE(picture.loaded);
    // More than 8 bits would mean that the frame had been expanded to true colour.
    EXPECT_LE(picture.image.GetDepth(), 8);
    EXPECT_EQ(picture.At(0, 0), kClear);
    EXPECT_EQ(picture.At(1, 0), kGreen);
}

// A 2x2 icon: red, green / blue, white from the top left, in the given depth; `hidden` pixels masked.
IconBitmap QuadIcon(int bits, std::uint8_t alpha, bool hideTopRight) {
    const std::uint32_t colours[2][2] = {{0xFF0000u, 0x00FF00u}, {0x0000FFu, 0xFFFFFFu}};
    IconBitmap icon{2, 2, static_cast<std::uint16_t>(bits), {}, {}, {}};
    if (bits <= 8) {
        icon.palette = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
        // The icon's header states 0 colours used, which means a full table, so the palette is
        // padded to 16 entries at 4 bits and 256 at 8. A shorter one would have the first pixel
        // bytes read as colours.
        icon.palette.resize(1u << bits, 0);
        // The index counts from the top left: (1, 0) gives 1, green, and (0, 1) gives 2, blue.
        icon.pixels = Rows(2, 2, bits, [](int x, int y) { return static_cast<std::uint32_t>(2 * y + x); });
    } else {
        icon.pixels = Rows(2, 2, bits, [&](int x, int y) {
            return colours[y][x] | static_cast<std::uint32_t>(alpha) << 24;
        });
    }
    icon.mask = Rows(2, 2, 1, [&](int x, int y) { return hideTopRight && x == 1 && y == 0 ? 1u : 0u; });
    return icon;
}

TEST_F(PictureFidelityTest, IconMasksBecomeAlphaUnlessTheIconHasItsOwn) {
    const Colour translucentGreen{0, 255, 0, 128};
    struct Case {
        const char* name;
        IconBitmap icon;
        int depth;
        Colour topRight;
    };
    // Depth tells whether transparency was found: 32 when a mask or alpha byte matters, 24 when
    // nothing is hidden. In the row with its own alpha the mask still hides the top right pixel,
    // yet green at 128 is expected there, so the alpha bytes win over the mask.
    const Case cases[] = {
        {"4 bits with a mask", QuadIcon(4, 0, true), 32, kClear},
        {"8 bits with a mask", QuadIcon(8, 0, true), 32, kClear},
        {"24 bits with a mask", QuadIcon(24, 0, true), 32, kClear},
        {"32 bits, alpha all 0, with a mask", QuadIcon(32, 0, true), 32, kClear},
        {"32 bits with alpha of its own", QuadIcon(32, 128, true), 32, translucentGreen},
        {"24 bits, nothing masked", QuadIcon(24, 0, false), 24, kGreen},
        {"32 bits, alpha all 0, nothing masked", QuadIcon(32, 0, false), 24, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded picture(IcoFile({IcoEntry(IconBitmapBytes(c.icon))}));
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.image.GetDepth(), c.depth);
        EXPECT_EQ(picture.At(1, 0), c.topRight);
        // Picks out the row with its own alpha, where every pixel carries 128. In the other rows
        // the pixels that aren't masked must be fully opaque, and the blue check below takes its
        // alpha from here.
        const Colour opaque = c.icon.bits == 32 && c.topRight.a == 128 ? Colour{255, 0, 0, 128} : kRed;
        EXPECT_EQ(picture.At(0, 0), opaque);
        EXPECT_EQ(picture.At(0, 1), (Colour{0, 0, 255, opaque.a}));
    }
}

// The palette stays empty, so this suits true-colour depths only. At 32 bits each pixel gets alpha
// 255; at 24 bits that byte is dropped by Rows.
IconBitmap SolidIcon(int side, int bits, std::uint32_t colour) {
    IconBitmap icon{side, side, static_cast<std::uint16_t>(bits), {}, {}, {}};
    icon.pixels = Rows(side, side, bits, [colour](int, int) { return colour | 0xFF000000u; });
    icon.mask = Rows(side, side, 1, [](int, int) { return 0u; });
    return icon;
}

TEST_F(PictureFidelityTest, TheLargestIconIsShownThenTheDeepestThenTheFirst) {
    const Bytes small = IconBitmapBytes(SolidIcon(16, 24, 0xFF0000u));
    const Bytes large24 = IconBitmapBytes(SolidIcon(32, 24, 0x00FF00u));
    const Bytes large32 = IconBitmapBytes(SolidIcon(32, 32, 0x0000FFu));
    const Bytes largeWhite = IconBitmapBytes(SolidIcon(32, 24, 0xFFFFFFu));
    // The temporary bitmap lives until the end of this full expression, so the pointer from get()
    // is still valid while Encode runs.
    const Bytes png48 = Encode(MakeBitmap(48, 48, 24, [](int, int) { return kWhite; }).get(), FIF_PNG);
    struct Case {
        const char* name;
        std::vector<IcoEntry> entries;
        int side;
        Colour shown;
    };
    // Three of the icons share the side 32, so only the colour tells which was chosen. The last
    // row sets a 24-bit image of side 48 against a 32-bit one of side 32: size is weighed before
    // depth.
    const Case cases[] = {
        {"larger wins", {IcoEntry(small), IcoEntry(large24)}, 32, kGreen},
        {"as large and deeper wins", {IcoEntry(large24), IcoEntry(small), IcoEntry(large32)}, 32, kBlue},
        {"as large and as deep: the first", {IcoEntry(large24), IcoEntry(largeWhite)}, 32, kGreen},
        {"a larger PNG image", {IcoEntry(large32), IcoEntry(png48)}, 48, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded picture(IcoFile(c.entries));
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.image.GetWidth(), c.side);
        EXPECT_EQ(picture.At(c.side / 2, c.side / 2), c.shown);
    }
}

TEST_F(PictureFidelityTest, BmpBitFieldsAndAlphaBytesAreReadForWhatTheyMean) {
    struct Case {
        const char* name;
        std::uint16_t bits;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        std::uint32_t red, green;  // the stored words of a red and a green pixel
        int depth;
        Colour shownRed, shownGreen;
    };
    const Colour halfRed{255, 0, 0, 128};
    // Full channels must widen to 255 whatever their mask's width: 0x3FF of 10 bits, 0x1F of 5 and
    // 0xF of 4 all show as 255. The stray 0x55 lies outside the three masks and must not become
    // alpha, whereas 0x80 without masks gives alpha 128. Layouts 565 and 555 keep 16 bits; 444
    // comes out at 24.
    const Case cases[] = {
        {"32 bits, alpha bytes all 0", 32, 0, {}, 0x00FF0000u, 0x0000FF00u, 24, kRed, kGreen},
        {"32 bits with alpha", 32, 0, {}, 0x80FF0000u, 0xFF00FF00u, 32, halfRed, kGreen},
        {"32-bit fields, the usual masks, a stray fourth byte", 32, 3, {0xFF0000u, 0xFF00u, 0xFFu}, 0x55FF0000u,
         0x5500FF00u, 24, kRed, kGreen},
        {"32-bit fields, RGBX", 32, 3, {0xFF000000u, 0xFF0000u, 0xFF00u}, 0xFF000000u, 0x00FF0000u, 24, kRed, kGreen},
        {"32-bit fields, BGRX", 32, 3, {0xFF00u, 0xFF0000u, 0xFF000000u}, 0x0000FF00u, 0x00FF0000u, 24, kRed, kGreen},
        {"32-bit fields, 10 bits a channel", 32, 3, {0x3FF00000u, 0xFFC00u, 0x3FFu}, 0x3FF00000u, 0x000FFC00u, 24, kRed,
         kGreen},
        {"16-bit fields, 565", 16, 3, {0xF800u, 0x07E0u, 0x001Fu}, 0xF800u, 0x07E0u, 16, kRed, kGreen},
        {"16-bit fields, 555", 16, 3, {0x7C00u, 0x03E0u, 0x001Fu}, 0x7C00u, 0x03E0u, 16, kRed, kGreen},
        {"16-bit fields, 444", 16, 3, {0x0F00u, 0x00F0u, 0x000Fu}, 0x0F00u, 0x00F0u, 24, kRed, kGreen},
        {"16 bits, no fields (555)", 16, 0, {}, 0x7C00u, 0x03E0u, 16, kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec{2, 1, c.bits, c.compression, 0, c.masks, {}, {}};
        spec.pixels = Rows(2, 1, c.bits, [&](int x, int) { return x == 0 ? c.red : c.green; });
        Decoded picture(BmpFile(spec));
        ASSERT_TRUE(picture.loaded);
        EXPECT_EQ(picture.image.GetDepth(), c.depth);
        EXPECT_EQ(picture.At(0, 0), c.shownRed);
        EXPECT_EQ(picture.At(1, 0), c.shownGreen);
    }
}

// A 2x2 picture, red and green above blue and white, in every header size and the layouts each allows; an
// alpha mask or alpha bytes make green half transparent and blue clear.
TEST_F(PictureFidelityTest, BmpsOfEveryHeaderSizeShowTheirPixels) {
    const Colour halfGreen{0, 255, 0, 128};
    const std::vector<std::uint32_t> quadrantColours{0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
    std::vector<std::uint32_t> sixteenColours = quadrantColours;
    // The specs made below leave the colours-used count at 0, so a 4-bit file needs all 16 entries
    // before its pixels.
    sixteenColours.resize(16, 0);
    // The words of red, green, blue and white.
    const auto spec = [](std::uint16_t bits, std::uint32_t compression, std::vector<std::uint32_t> masks,
                         std::vector<std::uint32_t> palette, std::array<std::uint32_t, 4> words,
                         std::int32_t height = 2) {
        BmpSpec made{2, height, bits, compression, 0, std::move(masks), std::move(palette), {}};
        // Rows is given 2, not `height`: with -2 its loop would write no rows at all. The words
        // are indexed by x + 2 * y, the order that `shown` uses too.
        made.pixels = Rows(2, 2, bits, [=](int x, int y) { return words[static_cast<std::size_t>(x + 2 * y)]; });
        if (height < 0) {  // rows stored top row first
            const std::size_t rowBytes = made.pixels.size() / 2;
            // Rows puts the bottom row first, so turning the data by half swaps the two rows. At
            // 24 bits a row is 6 bytes padded to 8, and the 16 bytes are turned by 8. This works
            // only because there are exactly two rows.
            std::rotate(made.pixels.begin(), made.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes),
                        made.pixels.end());
        }
        return made;
    };
    const std::array<std::uint32_t, 4> indices{0, 1, 2, 3};
    const std::array<std::uint32_t, 4> rgb{0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
    const std::vector<std::uint32_t> rgb565{0xF800u, 0x07E0u, 0x001Fu};
    const std::vector<std::uint32_t> argb8888{0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u};
    const std::vector<std::uint32_t> argb4444{0x0F00u, 0x00F0u, 0x000Fu, 0xF000u};
    const std::vector<std::uint32_t> argb1555{0x7C00u, 0x03E0u, 0x001Fu, 0x8000u};
    const std::array<Colour, 4> opaque{kRed, kGreen, kBlue, kWhite};
    const std::array<Colour, 4> fading{kRed, halfGreen, kClear, kWhite};

    struct Case {
        std::string name;
        std::uint32_t headerBytes;
        BmpSpec spec;
        std::array<Colour, 4> shown;
    };
    std::vector<Case> cases;
    // These two layouts need neither masks nor compression, so they can be stated even in the 12-
    // and 16-byte headers, which have no compression field.
    for (const std::uint32_t size : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        const std::string header = std::to_string(size) + "-byte header, ";
        cases.push_back({header + "4 bits", size, spec(4, 0, {}, sixteenColours, indices), opaque});
        cases.push_back({header + "24 bits", size, spec(24, 0, {}, {}, rgb), opaque});
    }
    // Pairs of count and index, bottom row first: one pixel of 2 (blue), one of 3 (white), 0 0
    // ends the row, one of 0 (red), one of 1 (green), 0 1 ends the picture. The colours-used count
    // of 4 matches the short palette.
    BmpSpec runLengths{2, 2, 8, 1, 4, {}, quadrantColours, {1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}};
    cases.push_back({"64-byte header, 8-bit run lengths", 64, runLengths, opaque});
    cases.push_back({"108-byte header, 8-bit run lengths", 108, runLengths, opaque});
    cases.push_back({"124-byte header, top-down", 124, spec(24, 0, {}, {}, rgb, -2), opaque});
    // From 56 bytes up the writer fills the absent fourth mask with 0, which must leave the
    // picture opaque.
    for (const std::uint32_t size : {52u, 56u, 108u, 124u}) {
        cases.push_back({std::to_string(size) + "-byte header, 16-bit fields 565", size,
                         spec(16, 3, rgb565, {}, {0xF800u, 0x07E0u, 0x001Fu, 0xFFFFu}), opaque});
    }
    // Size 52 is left out because that header has room for three masks only, so an alpha mask
    // would be cut off.
    for (const std::uint32_t size : {56u, 108u, 124u}) {
        const std::string header = std::to_string(size) + "-byte header, ";
        cases.push_back({header + "32-bit fields with alpha", size,
                         spec(32, 3, argb8888, {}, {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu}), fading});
        // The words in `rgb` have a top byte of 0, so taking the mask at its word would make the
        // whole picture vanish; it must show opaque instead.
        cases.push_back({header + "32-bit fields, an alpha mask but every alpha 0", size,
                         spec(32, 3, argb8888, {}, rgb), opaque});
    }
    // A 4-bit alpha of 8 widens to 8 * 255 / 15 = 136, not the 128 that an alpha byte of 0x80
    // gives.
    const Colour greenAt8Of15{0, 255, 0, 136};
    cases.push_back({"108-byte header, 16-bit fields 4444", 108,
                     spec(16, 3, argb4444, {}, {0xFF00u, 0x80F0u, 0x000Fu, 0xFFFFu}),
                     {kRed, greenAt8Of15, kClear, kWhite}});
    // One alpha bit knows no half: green's 0x83E0 has the bit set and is opaque, blue's 0x001F has
    // not and is clear.
    cases.push_back({"124-byte header, 16-bit fields 1555", 124,
                     spec(16, 3, argb1555, {}, {0xFC00u, 0x83E0u, 0x001Fu, 0xFFFFu}), {kRed, kGreen, kClear, kWhite}});
    // No masks are given, so the header's four mask fields are 0, and the alpha has to be found in
    // the fourth bytes themselves.
    cases.push_back({"124-byte header, 32 bits with alpha bytes", 124,
                     spec(32, 0, {}, {}, {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu}), fading});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded picture(BmpFileWithHeader(c.spec, c.headerBytes));
        ASSERT_TRUE(picture.loaded);
        // The size is asserted fatally so that the probes below, which reach (1, 1), stay inside
        // the picture.
        ASSERT_EQ(picture.image.GetWidth(), 2);
        ASSERT_EQ(picture.image.GetHeight(), 2);
        EXPECT_EQ(picture.At(0, 0), c.shown[0]);
        EXPECT_EQ(picture.At(1, 0), c.shown[1]);
        EXPECT_EQ(picture.At(0, 1), c.shown[2]);
        EXPECT_EQ(picture.At(1, 1), c.shown[3]);
    }
}

}  // namespace
}  // namespace imagetest
