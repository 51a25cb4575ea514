// SaveMemory hands each writer only bitmaps it takes: every kind of bitmap saved in every format either reads
// back as the same picture or is refused, never written as garbage.

#include "ImageTestSupport.h"

#include "platform/FastAlloc.h"

#include <cstdlib>
#include <functional>

namespace imagetest {
namespace {

using ondrel::Image;

struct BitmapKind {
    const char* name;
    std::function<Bitmap()> make;
    // Taken as raw pixels (LoadMemory with a depth) rather than from a file FreeImage wrote.
    bool raw = false;
};

Bitmap Converted(FIBITMAP* (*convert)(FIBITMAP*), Bitmap source) { return Bitmap(convert(source.get())); }

Bitmap OfType(FREE_IMAGE_TYPE type, Bitmap source) { return Bitmap(FreeImage_ConvertToType(source.get(), type, TRUE)); }

// A grey ramp across the picture, so that grey types keep distinct levels.
Bitmap GreyRamp() {
    return MakeBitmap(16, 16, 24, [](int x, int y) {
        const auto level = static_cast<std::uint8_t>(16 * x + y);
        return Colour{level, level, level};
    });
}

const BitmapKind kKinds[] = {
    {"24 bits", [] { return QuadrantBitmap(16, 16); }},
    {"32 bits with alpha",
     [] {
         return MakeBitmap(16, 16, 32, [](int x, int y) {
             Colour colour = Quadrant(x, y, 16, 16);
             colour.a = static_cast<std::uint8_t>(x < 8 ? 255 : 0);
             return colour;
         });
     }},
    {"16 bits 565", [] { return Converted(FreeImage_ConvertTo16Bits565, QuadrantBitmap(16, 16)); }},
    {"16 bits 555", [] { return Converted(FreeImage_ConvertTo16Bits555, QuadrantBitmap(16, 16)); }},
    {"16 bits without masks", [] { return Converted(FreeImage_ConvertTo16Bits555, QuadrantBitmap(16, 16)); }, true},
    {"8-bit palette", [] { return Bitmap(FreeImage_ColorQuantize(QuadrantBitmap(16, 16).get(), FIQ_WUQUANT)); }},
    {"8-bit grey", [] { return Converted(FreeImage_ConvertToGreyscale, GreyRamp()); }},
    {"16 bits per channel", [] { return OfType(FIT_RGB16, QuadrantBitmap(16, 16)); }},
    {"16 bits per channel with alpha", [] { return OfType(FIT_RGBA16, QuadrantBitmap(16, 16, 32)); }},
    {"16-bit grey", [] { return OfType(FIT_UINT16, Converted(FreeImage_ConvertToGreyscale, GreyRamp())); }},
};

class SaveTest : public ImageTest {};

TEST_F(SaveTest, EveryBitmapKindSavesAsItsPictureOrIsRefused) {
    const std::pair<Image::ImageType, int> formats[] = {
        {Image::BMP, 0}, {Image::ICO, 0}, {Image::JPEG, 40}, {Image::PNG, 0}, {Image::GIF, 0}};
    for (const BitmapKind& kind : kKinds) {
        const Bitmap source = kind.make();
        ASSERT_NE(source, nullptr) << kind.name;
        const Bitmap expected = Shown(source.get());
        ASSERT_NE(expected, nullptr) << kind.name;
        // The image holds the bitmap as it is, from a BMP or PNG that FreeImage wrote, or from raw pixels.
        Image image;
        if (kind.raw) {
            ASSERT_TRUE(image.LoadMemory(FreeImage_GetBits(source.get()), 16, 16,
                                         static_cast<int>(FreeImage_GetBPP(source.get()))));
        } else {
            const bool plain = FreeImage_GetImageType(source.get()) == FIT_BITMAP;
            const Bytes file = Encode(source.get(), plain ? FIF_BMP : FIF_PNG);
            ASSERT_TRUE(image.LoadMemory(file.data(), file.size())) << kind.name;
            ASSERT_EQ(image.GetDepth(), static_cast<int>(FreeImage_GetBPP(source.get()))) << kind.name;
        }
        for (const auto& [type, tolerance] : formats) {
            SCOPED_TRACE(std::string(kind.name) + " as format " + std::to_string(type));
            unsigned char* data = nullptr;
            unsigned long length = 0;
            if (!image.SaveMemory(&data, &length, type)) {
                EXPECT_EQ(data, nullptr);
                continue;
            }
            const Bytes saved(data, data + length);
            fast_free(data);
            Image reloaded;
            ASSERT_TRUE(reloaded.LoadMemory(saved.data(), saved.size()));
            ASSERT_EQ(reloaded.GetWidth(), 16);
            ASSERT_EQ(reloaded.GetHeight(), 16);
            const Bitmap shown = BitmapOf(reloaded);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    // A lossy format is judged at the quadrants' centres, away from its blurred edges.
                    if (tolerance > 0 && (x % 8 != 4 || y % 8 != 4)) {
                        continue;
                    }
                    const Colour want = PixelOf(expected.get(), x, y);
                    const Colour got = PixelOf(shown.get(), x, y);
                    const bool same = std::abs(want.r - got.r) <= tolerance && std::abs(want.g - got.g) <= tolerance &&
                                      std::abs(want.b - got.b) <= tolerance;
                    ASSERT_TRUE(same) << x << "," << y << " is " << int{got.r} << "," << int{got.g} << ","
                                      << int{got.b} << " for " << int{want.r} << "," << int{want.g} << ","
                                      << int{want.b};
                }
            }
        }
    }
}

}  // namespace
}  // namespace imagetest
