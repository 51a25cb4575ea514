// Pictures shown small (Image::LoadMemoryReduced): a JPEG decodes reduced by its decoder's own scaling as far as
// its shorter side allows, so camera photographs of up to 50 megapixels fit the pixel budget; other formats
// decode whole within a larger budget; hostile declared sizes stay refused before anything is decoded.

#include "ImageTestSupport.h"
#include "kit/GeneratedPhotos.h"

#include <zlib.h>


namespace imagetest {
namespace {

using ondrel::Image;
using testkit::GeneratedJpeg;
using testkit::GeneratedPng;

constexpr testkit::PhotoColour kPhotoBlue{0, 0, 255};
constexpr testkit::PhotoColour kPhotoRed{255, 0, 0};
constexpr int kShortSide = 512;

struct BudgetGuard {
    std::uint64_t previous = Image::GetPixelBudget();
    ~BudgetGuard() { Image::SetPixelBudget(previous); }
};

// The colour at x, y counted from the top-left corner.
RGBQUAD At(FIBITMAP* bitmap, int x, int y) {
    RGBQUAD colour{};
    FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x),
                            static_cast<unsigned>(static_cast<int>(FreeImage_GetHeight(bitmap)) - 1 - y), &colour);
    return colour;
}

// The JPEG's frame sides patched to other values: everything else stays sound.
Bytes WithFrameSides(Bytes jpeg, int width, int height, std::uint8_t frameMarker = 0xC0) {
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 1] = frameMarker;
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// The PNG's header patched to other sides, depth and colour type, its checksum made right again.
Bytes WithHeader(Bytes png, std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colourType) {
    const auto put = [&png](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) png[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    png[24] = depth;
    png[25] = colourType;
    put(29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)));
    return png;
}

class ReducedDecodeTest : public ImageTest {};

TEST_F(ReducedDecodeTest, JpegsDecodeReducedAsFarAsTheirShorterSideAllows) {
    struct Case {
        int width, height;
        int decodedWidth, decodedHeight;
    };
    const Case cases[] = {
        {4624, 3472, 1156, 868},   // 16 MP: a quarter
        {5184, 3456, 1296, 864},   // 18 MP
        {6000, 4000, 1500, 1000},  // 24 MP: an eighth would leave 500
        {8160, 6120, 1020, 765},   // 50 MP: an eighth
        {1000, 800, 1000, 800},    // a half would leave 400: whole
        {1030, 1030, 515, 515},
        {7, 5, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes jpeg = GeneratedJpeg(c.width, c.height, kPhotoBlue, kPhotoRed);
        Image image;
        int width = 0;
        int height = 0;
        ASSERT_TRUE(image.LoadMemoryReduced(jpeg.data(), jpeg.size(), kShortSide, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        ASSERT_EQ(image.GetWidth(), c.decodedWidth);
        ASSERT_EQ(image.GetHeight(), c.decodedHeight);
        if (c.width >= 256) {
            const Image::BitmapPtr bitmap = image.TakeBitmap();
            const RGBQUAD corner = At(bitmap.get(), 2, 2);
            EXPECT_GT(corner.rgbRed, 200);
            EXPECT_LT(corner.rgbBlue, 60);
            const RGBQUAD middle = At(bitmap.get(), c.decodedWidth / 2, c.decodedHeight / 2);
            EXPECT_GT(middle.rgbBlue, 200);
            EXPECT_LT(middle.rgbRed, 60);
        }
    }
    // Whole decoding keeps the pixel budget: 24 megapixels are refused there.
    const Bytes large = GeneratedJpeg(6000, 4000, kPhotoBlue, kPhotoRed);
    Image image;
    EXPECT_FALSE(image.LoadMemory(large.data(), large.size()));
}

TEST_F(ReducedDecodeTest, OtherFormatsDecodeWholeWithinALargerBudget) {
    const BudgetGuard restore;
    Image::SetPixelBudget(256 * 256);
    const Bytes png = GeneratedPng(400, 300, kPhotoBlue, kPhotoRed);  // above the budget, within four times it
    Image whole;
    EXPECT_FALSE(whole.LoadMemory(png.data(), png.size()));
    Image reduced;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(reduced.LoadMemoryReduced(png.data(), png.size(), kShortSide, width, height));
    EXPECT_EQ(reduced.GetWidth(), 400);
    EXPECT_EQ(reduced.GetHeight(), 300);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);

    const Bytes tooLarge = GeneratedPng(600, 500, kPhotoBlue, kPhotoRed);  // more than four times the budget
    EXPECT_FALSE(reduced.LoadMemoryReduced(tooLarge.data(), tooLarge.size(), kShortSide, width, height));
    EXPECT_EQ(reduced.GetWidth(), 0);
}

TEST_F(ReducedDecodeTest, HostileDeclaredSizesStayRefused) {
    const Bytes smallJpeg = GeneratedJpeg(64, 48, kPhotoBlue, kPhotoRed);
    const Bytes smallPng = GeneratedPng(4, 4, kPhotoBlue, kPhotoRed);
    const struct {
        const char* name;
        Bytes bytes;
    } refused[] = {
        // An eighth of 65535 x 65535 is still four times the budget.
        {"a JPEG of 65535 x 65535", WithFrameSides(smallJpeg, 65535, 65535)},
        {"a JPEG of 32768 x 32768", WithFrameSides(smallJpeg, 32768, 32768)},
        {"a progressive JPEG of 6000 x 4000", WithFrameSides(smallJpeg, 6000, 4000, 0xC2)},
        {"a PNG of 100000 x 100000", WithHeader(smallPng, 100000, 100000, 8, 2)},
        {"a PNG of 9000 x 8000", WithHeader(smallPng, 9000, 8000, 8, 2)},
        {"a 16-bit RGBA PNG of 8000 x 6000", WithHeader(smallPng, 8000, 6000, 16, 6)},
    };
    for (const auto& r : refused) {
        Image image;
        int width = 0;
        int height = 0;
        EXPECT_FALSE(image.LoadMemoryReduced(r.bytes.data(), r.bytes.size(), kShortSide, width, height)) << r.name;
    }
}

// Sound pictures that only the limits refuse, under a small budget.
TEST_F(ReducedDecodeTest, TheLimitsBeyondTheBudget) {
    const BudgetGuard restore;
    const auto decodes = [](const Bytes& bytes, int shortSide) {
        Image image;
        int width = 0;
        int height = 0;
        return image.LoadMemoryReduced(bytes.data(), bytes.size(), shortSide, width, height);
    };
    Image::SetPixelBudget(16384);
    // An eighth of 512 x 512 fits the budget, but the picture declares sixteen times it.
    EXPECT_TRUE(decodes(GeneratedJpeg(256, 256, kPhotoBlue, kPhotoRed), 16));
    EXPECT_FALSE(decodes(GeneratedJpeg(512, 512, kPhotoBlue, kPhotoRed), 16));
    // A progressive decoder keeps every coefficient of the picture: the picture itself must fit the budget.
    Image::SetPixelBudget(1024);
    EXPECT_TRUE(decodes(Encode(QuadrantBitmap(64, 48).get(), FIF_JPEG), 8));
    EXPECT_FALSE(decodes(Encode(QuadrantBitmap(64, 48).get(), FIF_JPEG, JPEG_PROGRESSIVE), 8));
    EXPECT_TRUE(decodes(Encode(QuadrantBitmap(32, 24).get(), FIF_JPEG, JPEG_PROGRESSIVE), 8));
    // Other formats decode whole: 16 bytes a budget pixel at most (16-bit RGBA takes 8 a pixel).
    Image::SetPixelBudget(4096);
    EXPECT_TRUE(decodes(GeneratedPng(128, 128, kPhotoBlue, kPhotoRed), 16));
    Bitmap deep(FreeImage_AllocateT(FIT_RGBA16, 128, 128));
    ASSERT_TRUE(deep);
    EXPECT_FALSE(decodes(Encode(deep.get(), FIF_PNG), 16));
    Bitmap shallower(FreeImage_AllocateT(FIT_RGBA16, 90, 90));
    EXPECT_TRUE(decodes(Encode(shallower.get(), FIF_PNG), 16));
}

}  // namespace
}  // namespace imagetest
