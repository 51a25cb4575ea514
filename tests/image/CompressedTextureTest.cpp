/*
 * Loads texture containers built in memory through Image and checks what reaches OpenGL by reading
 * the texels back. Each test packs levels with QtcContainer, gives them to LoadMemory or LoadFile,
 * and takes the shared texture from GetTexture. Loading works on any thread, but the texture is
 * handed out only on the UI thread, so one test loads on a worker and collects the texture after
 * joining it. The others cover pixel formats, block decoding, row alignment and containers that
 * must be refused.
 */
#include "TextureTestSupport.h"

#include "kit/DebugOutputCapture.h"

#include <thread>

namespace imagetest {
namespace {

using ondrel::Image;
using Texture = boost::shared_ptr<ondrel::TextureResource>;

class CompressedTextureTest : public TextureTest {};

TEST_F(CompressedTextureTest, LevelsAreUploadedAsMipmapsWithTheMatchingFilter) {
    // Each level has its own colour and alpha, so a level uploaded to the wrong place shows up.
    const Bytes threeLevels = QtcContainer({
        SolidRgbaLevel(4, 4, {255, 0, 0, 128}),
        SolidRgbaLevel(2, 2, {0, 255, 0, 255}),
        SolidRgbaLevel(1, 1, {0, 0, 255, 64}),
    });
    Image image;
    ASSERT_TRUE(image.LoadMemory(threeLevels.data(), threeLevels.size()));
    // A container gives the image a texture but no bitmap: it cannot be modified, and its width
    // reads 0 although the first level is 4 wide.
    EXPECT_FALSE(image.CanModify());
    EXPECT_EQ(image.GetWidth(), 0);
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    EXPECT_EQ(MinificationFilter(texture->GetName()), GL_LINEAR_MIPMAP_NEAREST);
    // Index 5 is row 1, column 1 of the 4-wide level (1 * 4 + 1).
    EXPECT_EQ(Texels(texture, 4, 4, 0)[5], (Rgba{255, 0, 0, 128}));
    EXPECT_EQ(Texels(texture, 2, 2, 1)[3], (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Texels(texture, 1, 1, 2)[0], (Rgba{0, 0, 255, 64}));

    const Bytes oneLevel = QtcContainer({SolidRgbaLevel(2, 2, {1, 2, 3, 4})});
    ASSERT_TRUE(image.LoadMemory(oneLevel.data(), oneLevel.size()));
    Texture single;
    ASSERT_TRUE(image.GetTexture(single));
    // The test still holds the first texture, so the second load must have made a new one rather
    // than refilled the old.
    EXPECT_NE(single, texture);
    // With a single level there are no mipmaps to choose from, and a mipmap filter would leave the
    // texture incomplete.
    EXPECT_EQ(MinificationFilter(single->GetName()), GL_LINEAR);
}

TEST_F(CompressedTextureTest, UncompressedLevelsKeepTheirPixelFormats) {
    struct Case {
        const char* what;
        QtcLevel level;
        Rgba expected;
    };
    // Formats without alpha must read back as opaque. In the 565 case the bytes E0 07 form 0x07E0,
    // where all six green bits are set, so green expands to 255.
    const Case cases[] = {
        {"RGBA 8888", SolidRgbaLevel(2, 2, {10, 20, 30, 40}), {10, 20, 30, 40}},
        {"RGB 888", {2, 1, 2, Bytes{10, 20, 30, 10, 20, 30}}, {10, 20, 30, 255}},
        {"RGB 565", {2, 1, 3, Bytes{0xE0, 0x07, 0xE0, 0x07}}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes container = QtcContainer({c.level});
        Image image;
        ASSERT_TRUE(image.LoadMemory(container.data(), container.size()));
        Texture texture;
        ASSERT_TRUE(image.GetTexture(texture));
        EXPECT_EQ(Texels(texture, c.level.width, c.level.height)[1], c.expected);
    }
}

TEST_F(CompressedTextureTest, AtcLevelsAreDecodedBeforeUpload) {
    // One explicit-alpha block: alpha 15 everywhere, colour 0 red, colour 1 blue, pixel x of each row entry x.
    Bytes block(8, 0xFF);
    // The colours are stored low byte first: 0x7C00 is red in 5-5-5 and 0x001F is blue in 5-6-5.
    // The index byte 0xE4 is 11 10 01 00 in bits, read from the lowest pair, so pixel x uses entry
    // x.
    block.insert(block.end(), {0x00, 0x7C, 0x1F, 0x00, 0xE4, 0xE4, 0xE4, 0xE4});
    // The second level has no alpha half, so its data is just the last 8 bytes of the block.
    Bytes rgbBlock(block.begin() + 8, block.end());
    const Bytes container = QtcContainer({{4, 4, 20, block}, {4, 4, 21, rgbBlock}});
    WriteFile("Textures/atc.QTC", container);
    Image image;
    // The name differs in letter case from the written file, in both the folder and the extension,
    // and must still be found.
    ASSERT_TRUE(image.LoadFile(u"\\textures\\ATC.qtc"));
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    const std::vector<Rgba> texels = Texels(texture, 4, 4);
    ASSERT_EQ(texels.size(), 16u);
    EXPECT_EQ(texels[4 * 2 + 0], (Rgba{255, 0, 0, 255}));
    // Entry 1 lies a third of the way from red to blue: 2 * 255 / 3 = 170 red and 255 / 3 = 85
    // blue.
    EXPECT_EQ(texels[4 * 2 + 1], (Rgba{170, 0, 85, 255}));
    EXPECT_EQ(texels[4 * 2 + 3], (Rgba{0, 0, 255, 255}));
}

TEST_F(CompressedTextureTest, BadContainersFailTheLoadAndLeaveNoTexture) {
    // In turn: a good level followed by one 2048 pixels wide, an unsupported format number, a
    // count of 2 with one level present, and a 2 x 2 level with 12 of its 16 bytes.
    const Bytes cases[] = {
        QtcContainer({SolidRgbaLevel(4, 4, {}), {2048, 1, 1, Bytes(2048 * 4)}}),
        QtcContainer({{1, 1, 4, Bytes(4)}}),
        QtcContainer({SolidRgbaLevel(4, 4, {})}, 2),
        QtcContainer({{2, 2, 1, Bytes(12), 16}}),
    };
    for (const Bytes& bytes : cases) {
        Image image;
        EXPECT_FALSE(image.LoadMemory(bytes.data(), bytes.size()));
        Texture texture;
        EXPECT_FALSE(image.GetTexture(texture));
        EXPECT_FALSE(texture);
    }
    WriteFile("bad.qtc", cases[0]);
    Image image;
    EXPECT_FALSE(image.LoadFile(u"\\bad.qtc"));
}

TEST_F(CompressedTextureTest, ALevelCountOfZeroIsATextureWithoutLevels) {
    const Bytes empty = QtcContainer({}, 0);
    Image image;
    ASSERT_TRUE(image.LoadMemory(empty.data(), empty.size()));
    Texture texture;
    EXPECT_TRUE(image.GetTexture(texture));
}

TEST_F(CompressedTextureTest, LoadedOffTheUiThreadTheUploadWaitsForIt) {
    const Bytes container = QtcContainer({SolidRgbaLevel(2, 2, {9, 8, 7, 6})});
    WriteFile("waiting.qtc", container);
    Image fromFile;
    Image fromMemory;
    testkit::DebugOutputCapture output;
    // The worker may load but not fetch: both loads succeed there, while GetTexture returns false
    // and leaves the pointer empty.
    std::thread worker([&] {
        EXPECT_TRUE(fromFile.LoadFile(u"\\waiting.qtc"));
        EXPECT_TRUE(fromMemory.LoadMemory(container.data(), container.size()));
        Texture texture;
        EXPECT_FALSE(fromFile.GetTexture(texture));
        EXPECT_FALSE(texture);
    });
    worker.join();
    EXPECT_EQ(output.text(),
              u"[Parvel] Load texture in difference thread\n"
              u"[Parvel] Load texture in difference thread\n"
              u"[Parvel][Error] GetTexture isn't in UI Thread\n");
    EXPECT_FALSE(fromFile.CanModify());

    for (Image* image : {&fromFile, &fromMemory}) {
        Texture texture;
        ASSERT_TRUE(image->GetTexture(texture));
        EXPECT_EQ(Texels(texture, 2, 2)[0], (Rgba{9, 8, 7, 6}));
        Texture again;
        ASSERT_TRUE(image->GetTexture(again));
        // The first call on the UI thread makes the texture; later calls hand out the same one.
        EXPECT_EQ(again, texture);
    }
}

// Rows of 1-pixel-wide levels are not padded: every row must land where it belongs.
TEST_F(CompressedTextureTest, OnePixelWideLevelsKeepTheirRows) {
    // Sets an alignment that does not suit these 3-byte rows, so the upload has to choose its own.
    // Read in steps of 4, the second row would start at byte 4 and come out red instead of green.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const Bytes rgb{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    const Bytes container = QtcContainer({{1, 4, 2, rgb}});
    Image image;
    ASSERT_TRUE(image.LoadMemory(container.data(), container.size()));
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    const std::vector<Rgba> texels = Texels(texture, 1, 4);
    ASSERT_EQ(texels.size(), 4u);
    EXPECT_EQ(texels[0], (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(texels[1], (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(texels[2], (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(texels[3], (Rgba{255, 255, 255, 255}));
}

}  // namespace
}  // namespace imagetest
