/*
 * Checks the edits of Image (flip, rescale, crop and the two texture sizings) by their effect on a
 * small picture. Most tests encode a four-colour quadrant bitmap as PNG, load it, run the edit,
 * then read the sides from the image and the colours from a copy made by BitmapOf. That copy is a
 * snapshot, so a further edit needs a fresh one. Several tests also make calls that must be
 * refused and check that the sides stay as they were.
 */
#include "ImageTestSupport.h"

#include <algorithm>
#include <tuple>

namespace imagetest {
namespace {

using ondrel::Image;

class EditTest : public ImageTest {
protected:
    // An image holding the quadrant picture, decoded from a PNG (so it is writable).
    static void LoadQuadrants(Image& image, int width, int height, int bpp = 24) {
        // A failing ASSERT_TRUE returns only from this helper, so the calling test runs on and
        // fails again in its own checks.
        const Bytes png = Encode(QuadrantBitmap(width, height, bpp).get(), FIF_PNG);
        ASSERT_TRUE(image.LoadMemory(png.data(), png.size()));
    }
};

TEST(NextPowerTwoTest, GivesTheSmallestPowerOfTwoNotBelow) {
    // 0 stays 0, an exact power such as 512 stays as it is, and 513 goes up to 1024.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {100, 128}, {512, 512}, {513, 1024}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(Image::NextPowerTwo(n), expected) << n;
    }
}

TEST_F(EditTest, FlipsMirrorTheBitmap) {
    Image image;
    LoadQuadrants(image, 6, 4);
    ASSERT_TRUE(image.FlipHorizontal());
    Bitmap bitmap = BitmapOf(image);
    EXPECT_EQ(PixelOf(bitmap.get(), 0, 0).g, 255);  // green came from the top right
    ASSERT_TRUE(image.FlipVertical());
    bitmap = BitmapOf(image);
    // Red and blue each set only one of the two channels checked here, so r and b both at 255 mean
    // white.
    const Colour topLeft = PixelOf(bitmap.get(), 0, 0);
    EXPECT_EQ(topLeft.r, 255);  // white came from the bottom right
    EXPECT_EQ(topLeft.b, 255);
}

TEST_F(EditTest, RescaleResamplesToTheGivenSides) {
    Image image;
    LoadQuadrants(image, 40, 20);
    ASSERT_TRUE(image.Rescale(10, 30, Image::FilterBox));
    EXPECT_EQ(image.GetWidth(), 10);
    EXPECT_EQ(image.GetHeight(), 30);
    const Bitmap bitmap = BitmapOf(image);
    // The quadrant borders move to x 5 and y 15, so both probes lie inside flat areas: (1, 1) in
    // red and (8, 28) in white.
    EXPECT_EQ(PixelOf(bitmap.get(), 1, 1).r, 255);
    EXPECT_EQ(PixelOf(bitmap.get(), 8, 28).g, 255);

    EXPECT_FALSE(image.Rescale(0, 30, Image::FilterBox));
    EXPECT_FALSE(image.Rescale(10, -1, Image::FilterBilinear));
    EXPECT_FALSE(image.Rescale(10, 10, static_cast<Image::ScaleFilter>(6)));
    EXPECT_EQ(image.GetWidth(), 10);
    EXPECT_EQ(image.GetHeight(), 30);
}

TEST_F(EditTest, RescaleToASizeKeepsTheProportion) {
    struct Case {
        int width, height, size;
        int expectedWidth, expectedHeight;
    };
    // The shorter side follows as shorter * size / longer: 400x200 to 128 gives 200 * 128 / 400 =
    // 64, while 1000x2 to 100 gives 0.2, which is raised to 1.
    const Case cases[] = {
        {400, 200, 128, 128, 64},  // the longer side becomes the size
        {200, 400, 128, 64, 128},
        {300, 200, 128, 128, 85},  // 85.33 rounds down
        {200, 300, 100, 67, 100},  // 66.67 rounds up
        {100, 100, 64, 64, 64},
        {1000, 2, 100, 100, 1},    // never below 1
        {50, 30, 64, 50, 30},      // both sides below the size: unchanged
        {64, 30, 64, 64, 30},      // one side at the size: resampled (to the same sides)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " to " << c.size);
        Image image;
        LoadQuadrants(image, c.width, c.height);
        ASSERT_TRUE(image.Rescale(c.size, Image::FilterLanczos3));
        EXPECT_EQ(image.GetWidth(), c.expectedWidth);
        EXPECT_EQ(image.GetHeight(), c.expectedHeight);
    }
}

TEST_F(EditTest, CropKeepsARectangleFromTheTopLeft) {
    Image image;
    LoadQuadrants(image, 8, 6);
    // The last two arguments are the exclusive right and bottom edges: 8 - 4 = 4 wide and 3 - 0 =
    // 3 high, which is exactly the green quadrant.
    ASSERT_TRUE(image.Crop(4, 0, 8, 3));
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 3);
    const Bitmap bitmap = BitmapOf(image);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Colour pixel = PixelOf(bitmap.get(), x, y);
            EXPECT_EQ(pixel.g, 255);
            EXPECT_EQ(pixel.r, 0);
        }
    }
    EXPECT_FALSE(image.Crop(0, 0, 5, 3));  // beyond the right edge
    // Bounds count from the cropped 4x3 image, not from the 8x6 picture it came from.
    EXPECT_FALSE(image.Crop(-1, 0, 2, 2));
    EXPECT_EQ(image.GetWidth(), 4);
}

TEST_F(EditTest, ResizeForTexturePadsToPowerOfTwoSidesWithThePictureAtTheTopLeft) {
    Image image;
    LoadQuadrants(image, 100, 60);
    ASSERT_TRUE(image.ResizeForTexture());
    EXPECT_EQ(image.GetWidth(), 128);
    EXPECT_EQ(image.GetHeight(), 64);
    const Bitmap bitmap = BitmapOf(image);
    EXPECT_EQ(PixelOf(bitmap.get(), 0, 0).r, 255);
    EXPECT_EQ(PixelOf(bitmap.get(), 99, 59).b, 255);  // the white corner
    const Colour padding = PixelOf(bitmap.get(), 127, 63);
    EXPECT_EQ(padding.r + padding.g + padding.b, 0);
    EXPECT_TRUE(image.ResizeForTexture());  // already there

    Image large;
    LoadQuadrants(large, 600, 300);
    // 600 would need a side of 1024. Padding cannot shrink a picture, so this is refused, whereas
    // RescaleForTexture below brings the same sides to 512x512.
    EXPECT_FALSE(large.ResizeForTexture());
    EXPECT_EQ(large.GetWidth(), 600);
}

TEST_F(EditTest, ResizeForTextureKeepsThePaletteOfPalettedPictures) {
    const Bitmap paletted(FreeImage_Allocate(3, 3, 8));
    FreeImage_GetPalette(paletted.get())[1] = RGBQUAD{255, 0, 0, 0};  // blue
    for (int y = 0; y < 3; ++y) {
        // Index 1 everywhere means the blue read at the end depends on the palette entry surviving
        // the move to 4x4.
        std::fill_n(FreeImage_GetScanLine(paletted.get(), y), 3, BYTE{1});
    }
    const Bytes bmp = Encode(paletted.get(), FIF_BMP);
    Image image;
    ASSERT_TRUE(image.LoadMemory(bmp.data(), bmp.size()));

    ASSERT_TRUE(image.ResizeForTexture());
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetDepth(), 8);
    const Bitmap bitmap = BitmapOf(image);
    EXPECT_EQ(PixelOf(bitmap.get(), 2, 2).b, 255);
}

TEST_F(EditTest, RescaleForTextureResamplesToTheTextureSize) {
    const std::tuple<int, int, int, int> cases[] = {{100, 60, 128, 64}, {600, 300, 512, 512}, {64, 32, 64, 32}};
    for (const auto& [width, height, expectedWidth, expectedHeight] : cases) {
        Image image;
        LoadQuadrants(image, width, height);
        ASSERT_TRUE(image.RescaleForTexture());
        EXPECT_EQ(image.GetWidth(), expectedWidth);
        EXPECT_EQ(image.GetHeight(), expectedHeight);
    }
}

TEST_F(EditTest, EditsNeedAWritableBitmap) {
    Image empty;
    EXPECT_FALSE(empty.FlipHorizontal());
    EXPECT_FALSE(empty.FlipVertical());
    EXPECT_FALSE(empty.Rescale(4, 4, Image::FilterBox));
    EXPECT_FALSE(empty.Rescale(4, Image::FilterBox));
    EXPECT_FALSE(empty.Crop(0, 0, 1, 1));
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetDepth(), 0);

    Image cleared;
    LoadQuadrants(cleared, 4, 4);
    cleared.Clear();
    EXPECT_EQ(cleared.GetWidth(), 0);
    EXPECT_FALSE(cleared.FlipVertical());
}

}  // namespace
}  // namespace imagetest
