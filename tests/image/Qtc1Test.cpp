/*
 * Checks the two steps of reading a QTC1 container: ReadLevels splits its bytes into levels, and
 * DecodeAtc turns one ATC-compressed level into RGB or RGBA pixels. The first tests build
 * containers with QtcContainer and look at the levels found or at the refusal. The later ones skip
 * ReadLevels and wrap hand-made blocks from AtcBlock in a Level themselves, comparing the decoded
 * pixels with colours worked out by hand. A Level only points at its data, so the container or
 * block must outlive it. ReadLevels refuses with an empty optional, DecodeAtc with an empty
 * vector.
 */
#include "ImageTestSupport.h"

#include "ondrel/Qtc1.h"

namespace imagetest {
namespace {

using ondrel::qtc1::DecodeAtc;
using ondrel::qtc1::Level;
using ondrel::qtc1::LevelFormat;
using ondrel::qtc1::ReadLevels;

Bytes Filled(std::size_t size, std::uint8_t value = 0x5A) { return Bytes(size, value); }

TEST(Qtc1ReadLevelsTest, ReadsEveryLevelInOrder) {
    // Each level's data has exactly the size its format needs and is filled with the level's own
    // number, from 1 to 5. The 5 x 5 level shows the rounding up to whole blocks: 2 x 2 blocks of
    // 8 bytes make 32.
    const Bytes container = QtcContainer({
        {4, 2, 1, Filled(32, 1)},
        {2, 1, 2, Filled(6, 2)},
        {1, 1, 3, Filled(2, 3)},
        {5, 5, 21, Filled(32, 4)},
        {4, 4, 20, Filled(16, 5)},
    });
    const auto levels = ReadLevels(container.data(), container.size());
    ASSERT_TRUE(levels.has_value());
    ASSERT_EQ(levels->size(), 5u);
    const LevelFormat formats[] = {LevelFormat::Rgba8888, LevelFormat::Rgb888, LevelFormat::Rgb565,
                                   LevelFormat::AtcRgb, LevelFormat::AtcExplicitAlpha};
    // Levels start after an 8-byte header, and each has a 24-byte record before its data. The
    // first level's data is therefore at 32 and the second's at 8 + 24 + 32 + 24 = 88.
    std::size_t offset = 8;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const Level& level = (*levels)[i];
        EXPECT_EQ(level.format, formats[i]);
        // Comparing addresses, not contents, shows that the level refers to the container's own
        // bytes without a copy.
        EXPECT_EQ(level.data, container.data() + offset + 24);
        EXPECT_EQ(level.data[0], i + 1);
        offset += 24 + level.size;
    }
    EXPECT_EQ(offset, container.size());
    EXPECT_EQ((*levels)[0].width, 4);
    EXPECT_EQ((*levels)[0].height, 2);
}

TEST(Qtc1ReadLevelsTest, NoLevelsIsAnEmptyPicture) {
    // A count of zero or less is a valid container without levels: the optional holds an empty
    // list, which callers can tell from a refusal.
    for (const std::int32_t count : {0, -3}) {
        const Bytes container = QtcContainer({}, count);
        const auto levels = ReadLevels(container.data(), container.size());
        ASSERT_TRUE(levels.has_value());
        EXPECT_TRUE(levels->empty());
    }
}

TEST(Qtc1ReadLevelsTest, RefusesContainersThatDoNotHoldWhatTheyDeclare) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    Bytes wrongMagic = QtcContainer({{1, 1, 1, Filled(4)}});
    wrongMagic[3] = '2';
    Bytes cutRecord = QtcContainer({{1, 1, 1, Filled(4)}});
    // Keeps the header and 10 of the record's 24 bytes.
    cutRecord.resize(8 + 10);
    Bytes cutData = QtcContainer({{2, 2, 1, Filled(16)}});
    cutData.pop_back();
    // The size cases sit close to the right value, so a loose check would let them through: a 1 x
    // 3 picture in 565 takes 6 bytes, and 12 would be right only if rows were padded to four
    // bytes. The width of 2048 comes with all its 8192 bytes, so only the limit on sides can
    // refuse it.
    const Case cases[] = {
        {"wrong magic", wrongMagic},
        {"shorter than the header", Bytes{'Q', 'T', 'C', '1', 1, 0, 0}},
        {"a record cut short", cutRecord},
        {"data cut short", cutData},
        {"more levels declared than present", QtcContainer({{1, 1, 1, Filled(4)}}, 2)},
        {"width 0", QtcContainer({{0, 1, 1, Filled(0)}})},
        {"height 0", QtcContainer({{1, 0, 1, Filled(0)}})},
        {"width 2048", QtcContainer({{2048, 1, 1, Filled(2048 * 4)}})},
        {"height 1025", QtcContainer({{1, 1025, 1, Filled(1025 * 4)}})},
        {"negative width", QtcContainer({{-4, 1, 1, Filled(16)}})},
        {"format code 4", QtcContainer({{1, 1, 4, Filled(4)}})},
        {"undersize 8888 data", QtcContainer({{2, 2, 1, Filled(12)}})},
        {"oversize 8888 data", QtcContainer({{2, 2, 1, Filled(20)}})},
        {"888 data sized for 8888", QtcContainer({{1, 1, 2, Filled(4)}})},
        {"1-pixel-wide 565 data sized with padded rows", QtcContainer({{1, 3, 3, Filled(12)}})},
        {"undersize ATC data", QtcContainer({{5, 5, 21, Filled(31)}})},
        {"oversize ATC data", QtcContainer({{4, 4, 20, Filled(32)}})},
        {"a size running past the end", QtcContainer({{1, 1, 1, Filled(4), 0xFFFFFFFFll}})},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ReadLevels(c.bytes.data(), c.bytes.size()).has_value()) << c.what;
    }
    EXPECT_FALSE(ReadLevels(nullptr, 0).has_value());
}

// A 4x4 ATC RGB block: colour 0, colour 1, then 2-bit indices of the 16 pixels.
Bytes AtcBlock(std::uint16_t colour0, std::uint16_t colour1, std::uint32_t indices) {
    // Both colours are stored low byte first, and the block comes to 8 bytes. Pixel 0 takes the
    // lowest two bits of the indices, so a row byte of E4 (11 10 01 00) gives its pixels entries
    // 0, 1, 2, 3.
    Bytes block;
    block.push_back(static_cast<std::uint8_t>(colour0));
    block.push_back(static_cast<std::uint8_t>(colour0 >> 8));
    block.push_back(static_cast<std::uint8_t>(colour1));
    block.push_back(static_cast<std::uint8_t>(colour1 >> 8));
    PutU32(block, indices);
    return block;
}

struct Rgb {
    int r, g, b;
};

// Rows are packed without padding, and an alpha byte, if there is one, is skipped. At width 6 with
// 3 channels, pixel 5,4 starts at (4 * 6 + 5) * 3 = 87.
Rgb RgbAt(const Bytes& pixels, int width, int x, int y, int channels) {
    const std::size_t at = static_cast<std::size_t>((y * width + x) * channels);
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

void ExpectRgb(const Rgb& actual, const Rgb& expected) {
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
}

TEST(Qtc1DecodeAtcTest, InterpolatingBlockMixesItsTwoColours) {
    // Colour 0 pure red (RGB 555), colour 1 pure blue (RGB 565); in every row pixel x takes palette entry x.
    const Bytes block = AtcBlock(0x7C00, 0x001F, 0xE4E4E4E4);
    const Bytes pixels = DecodeAtc(Level{4, 4, LevelFormat::AtcRgb, block.data(), block.size()});
    ASSERT_EQ(pixels.size(), 4u * 4u * 3u);
    // The middle entries lie a third and two thirds of the way from colour 0 to colour 1: red is
    // (2 * 255 + 0) / 3 = 170, then 85.
    const Rgb palette[] = {{255, 0, 0}, {170, 0, 85}, {85, 0, 170}, {0, 0, 255}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            ExpectRgb(RgbAt(pixels, 4, x, y, 3), palette[x]);
        }
    }
}

TEST(Qtc1DecodeAtcTest, AlternativeBlockHasBlackAndALoweredColour) {
    // Mode bit set; colour 0 mid grey (16 of 31 in each channel: 132), colour 1 white. Row y takes entry y.
    const Bytes block = AtcBlock(0x8000 | 16 << 10 | 16 << 5 | 16, 0xFFFF, 0xFFAA5500);
    const Bytes pixels = DecodeAtc(Level{4, 4, LevelFormat::AtcRgb, block.data(), block.size()});
    ASSERT_EQ(pixels.size(), 48u);
    // With the mode bit set, colour 0 moves to entry 2 and entry 1 is colour 0 less a quarter of
    // colour 1: 132 - 63 = 69. The index bytes 00, 55, AA and FF each fill one row with a single
    // entry, so checking one column is enough.
    const Rgb palette[] = {{0, 0, 0}, {69, 69, 69}, {132, 132, 132}, {255, 255, 255}};
    for (int y = 0; y < 4; ++y) {
        ExpectRgb(RgbAt(pixels, 4, 3, y, 3), palette[y]);
    }
}

TEST(Qtc1DecodeAtcTest, ExplicitAlphaBlockCarriesFourBitsOfAlphaPerPixel) {
    Bytes block;
    for (int pair = 0; pair < 8; ++pair) {
        // The low four bits belong to the earlier pixel: pair 3 gives 0x76, alpha 6 for pixel 6
        // and 7 for pixel 7.
        block.push_back(static_cast<std::uint8_t>(2 * pair | (2 * pair + 1) << 4));  // pixel t has alpha t
    }
    const Bytes colours = AtcBlock(0x7C00, 0x001F, 0xE4E4E4E4);
    // The 8 alpha bytes come before the 8 colour bytes in a block.
    block.insert(block.end(), colours.begin(), colours.end());
    const Bytes pixels = DecodeAtc(Level{4, 4, LevelFormat::AtcExplicitAlpha, block.data(), block.size()});
    ASSERT_EQ(pixels.size(), 4u * 4u * 4u);
    for (int t = 0; t < 16; ++t) {
        // Multiplying by 17 spreads 0 to 15 over the whole byte range: 5 becomes 85 and 15 becomes
        // 255.
        EXPECT_EQ(pixels[static_cast<std::size_t>(4 * t + 3)], t * 17) << t;
    }
    ExpectRgb(RgbAt(pixels, 4, 3, 2, 4), {0, 0, 255});
}

TEST(Qtc1DecodeAtcTest, PartialBlocksAtTheEdgesFillOnlyThePicture) {
    // 6 x 5 pixels: 2 x 2 blocks, each of one colour (all indices 0): red, green / blue, white.
    Bytes data;
    // Blocks are stored row by row. The right-hand ones cover only x 4 and 5 of the picture and
    // the lower ones only y 4, so the four pixels checked below fall in one block each.
    for (const std::uint16_t colour : {std::uint16_t{0x7C00}, std::uint16_t{0x03E0}, std::uint16_t{0x001F},
                                       std::uint16_t{0x7FFF}}) {
        const Bytes block = AtcBlock(colour, 0, 0);
        data.insert(data.end(), block.begin(), block.end());
    }
    const Bytes pixels = DecodeAtc(Level{6, 5, LevelFormat::AtcRgb, data.data(), data.size()});
    ASSERT_EQ(pixels.size(), 6u * 5u * 3u);
    ExpectRgb(RgbAt(pixels, 6, 3, 3, 3), {255, 0, 0});
    ExpectRgb(RgbAt(pixels, 6, 5, 0, 3), {0, 255, 0});
    ExpectRgb(RgbAt(pixels, 6, 0, 4, 3), {0, 0, 255});
    ExpectRgb(RgbAt(pixels, 6, 5, 4, 3), {255, 255, 255});

    // Even a single pixel needs a whole 8-byte block, of which only the first pixel is kept.
    const Bytes one = DecodeAtc(Level{1, 1, LevelFormat::AtcRgb, data.data(), 8});
    ASSERT_EQ(one.size(), 3u);
    ExpectRgb(RgbAt(one, 1, 0, 0, 3), {255, 0, 0});
}

TEST(Qtc1DecodeAtcTest, RefusesLevelsItCannotDecode) {
    const Bytes data(32, 0);
    // In turn: a format that is not ATC, two 16-byte blocks one byte short, no data, and a width
    // of zero.
    EXPECT_TRUE(DecodeAtc(Level{4, 4, LevelFormat::Rgba8888, data.data(), data.size()}).empty());
    EXPECT_TRUE(DecodeAtc(Level{8, 4, LevelFormat::AtcExplicitAlpha, data.data(), 31}).empty());
    EXPECT_TRUE(DecodeAtc(Level{4, 4, LevelFormat::AtcRgb, nullptr, 8}).empty());
    EXPECT_TRUE(DecodeAtc(Level{0, 4, LevelFormat::AtcRgb, data.data(), 8}).empty());
}

}  // namespace
}  // namespace imagetest
