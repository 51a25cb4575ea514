// Thumbnails of every kind of pixels the image decoder gives (grey, palettes, 16-bit samples, packed 16-bit
// colours), with and without transparency, cut and turned: pixel for pixel what the straightforward way gives
// (copy the cut, widen it to whole colours, stretch, turn); and the memory one thumbnail of the largest PNGs
// admitted takes, counted allocation by allocation.

#include "AlbumFixture.h"

#include "OrvoAlbumModule.h"
#include "ThumbnailRendering.h"

#include "kit/GeneratedPhotos.h"
#include "kit/PeakAllocation.h"
#include "ondrel/Image.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdio>
#include <functional>
#include <memory>

namespace albumtest {
namespace {

using Parvel::Services::CameraAlbum::BitmapFile;
using Parvel::Services::CameraAlbum::COrvoAlbumModule;
using Parvel::Services::CameraAlbum::Cut;
using Parvel::Services::CameraAlbum::RenderThumbnail;
using testkit::PngLayout;

using Bitmap = ondrel::Image::BitmapPtr;
using Pixels = std::vector<std::uint16_t>;

// The straightforward thumbnail: the cut copied out, samples of 16 bits narrowed to their high byte, widened to
// 24-bit colours (or 32-bit, alpha kept) where the pixels are not whole colours, stretched bilinearly, turned
// clockwise and packed to 5-6-5, top row first.
std::optional<Pixels> Straightforward(FIBITMAP* source, const Cut& cut, int angle, int width, int height) {
    Bitmap picture(FreeImage_Copy(source, cut.left, cut.top, cut.left + cut.width, cut.top + cut.height));
    if (!picture) return std::nullopt;
    const auto replace = [&picture](FIBITMAP* converted) { picture.reset(converted); };
    switch (FreeImage_GetImageType(picture.get())) {
        case FIT_RGB16: replace(FreeImage_ConvertTo24Bits(picture.get())); break;
        case FIT_RGBA16: replace(FreeImage_ConvertTo32Bits(picture.get())); break;
        case FIT_UINT16: replace(FreeImage_ConvertTo8Bits(picture.get())); break;
        default: break;
    }
    if (!picture) return std::nullopt;
    const unsigned depth = FreeImage_GetBPP(picture.get());
    if (depth != 24 && depth != 32) replace(FreeImage_ConvertTo24Bits(picture.get()));
    const bool sideways = angle == 90 || angle == 270;
    if (picture) replace(FreeImage_Rescale(picture.get(), sideways ? height : width, sideways ? width : height,
                                           FILTER_BILINEAR));
    if (picture && angle != 0) replace(FreeImage_Rotate(picture.get(), 360.0 - angle, nullptr));
    if (picture) replace(FreeImage_ConvertTo16Bits565(picture.get()));
    if (!picture) return std::nullopt;
    Pixels pixels;
    for (int row = height - 1; row >= 0; --row) {
        const auto* line = reinterpret_cast<const std::uint16_t*>(FreeImage_GetScanLine(picture.get(), row));
        pixels.insert(pixels.end(), line, line + width);
    }
    return pixels;
}

// Where two thumbnails first differ, or "" when they are alike.
std::string FirstDifference(const Pixels& made, const Pixels& expected, int width) {
    if (made.size() != expected.size()) return "sizes " + std::to_string(made.size()) + " and " +
                                               std::to_string(expected.size());
    std::size_t differing = 0;
    std::string first;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (made[i] == expected[i]) continue;
        if (differing++ == 0) {
            char text[96];
            std::snprintf(text, sizeof text, "at %zu, %zu: %04X instead of %04X", i % static_cast<std::size_t>(width),
                          i / static_cast<std::size_t>(width), made[i], expected[i]);
            first = text;
        }
    }
    return differing == 0 ? "" : first + " (" + std::to_string(differing) + " pixels differ)";
}

// Samples that change from pixel to pixel in every bit, the low byte of 16-bit ones too.
std::uint32_t Sample(int x, int y, int channel, int bitDepth) {
    const std::uint32_t mixed = static_cast<std::uint32_t>(x * 997 + y * 131 + channel * 7919 + (x * y) % 61);
    return mixed & ((1u << bitDepth) - 1u);
}

void FillRow(const PngLayout& layout, int y, std::uint8_t* row) {
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int channels = kChannels[layout.colourType];
    const int depth = layout.bitDepth;
    std::fill(row, row + testkit::PngRowBytes(layout), std::uint8_t{0});
    for (int x = 0; x < layout.width; ++x) {
        for (int c = 0; c < channels; ++c) {
            std::uint32_t value = Sample(x, y, c, depth);
            if (layout.colourType == 3) value %= static_cast<std::uint32_t>(layout.palette.size() / 3);
            const std::size_t at = (static_cast<std::size_t>(x) * channels + static_cast<std::size_t>(c));
            if (depth == 16) {
                row[2 * at] = static_cast<std::uint8_t>(value >> 8);
                row[2 * at + 1] = static_cast<std::uint8_t>(value);
            } else if (depth == 8) {
                row[at] = static_cast<std::uint8_t>(value);
            } else {  // samples packed from the high bits of each byte
                const std::size_t bit = at * static_cast<std::size_t>(depth);
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - depth - static_cast<int>(bit % 8)));
            }
        }
    }
}

std::vector<std::uint8_t> Palette(int entries) {
    std::vector<std::uint8_t> palette;
    for (int i = 0; i < entries; ++i) {
        palette.insert(palette.end(), {static_cast<std::uint8_t>(i * 37 + 11), static_cast<std::uint8_t>(i * 91 + 3),
                                       static_cast<std::uint8_t>(255 - i * 53)});
    }
    return palette;
}

// A packed 16-bit bitmap (5-6-5 or 5-5-5) of varied colours, as the video-thumbnail component gives.
Bitmap Packed16(int width, int height, bool sixFiveSix) {
    Bitmap bitmap(FreeImage_Allocate(width, height, 16, sixFiveSix ? FI16_565_RED_MASK : FI16_555_RED_MASK,
                                     sixFiveSix ? FI16_565_GREEN_MASK : FI16_555_GREEN_MASK,
                                     sixFiveSix ? FI16_565_BLUE_MASK : FI16_555_BLUE_MASK));
    for (int y = 0; y < height && bitmap; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(FreeImage_GetScanLine(bitmap.get(), y));
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<std::uint16_t>(Sample(x, y, 0, 16) & (sixFiveSix ? 0xFFFFu : 0x7FFFu));
        }
    }
    return bitmap;
}

Bitmap Decoded(const std::vector<std::uint8_t>& png) {
    const boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    if (!image->LoadMemory(png.data(), static_cast<unsigned long>(png.size()))) return nullptr;
    return image->TakeBitmap();
}

class ThumbnailPixelsTest : public AlbumFixture {};

TEST_F(ThumbnailPixelsTest, EveryKindOfPixelsAsTheStraightforwardWay) {
    constexpr int kWidth = 300;
    constexpr int kHeight = 170;
    struct Kind {
        const char* name;
        std::uint8_t bitDepth, colourType;
        std::vector<std::uint8_t> palette, transparency;
    };
    const std::vector<Kind> kinds = {
        {"grey 1-bit", 1, 0, {}, {}},
        {"grey 2-bit", 2, 0, {}, {}},
        {"grey 4-bit", 4, 0, {}, {}},
        {"grey 8-bit", 8, 0, {}, {}},
        {"grey 8-bit, one level transparent", 8, 0, {}, {0, 77}},
        {"grey 16-bit", 16, 0, {}, {}},
        {"grey and alpha 8-bit", 8, 4, {}, {}},
        {"grey and alpha 16-bit", 16, 4, {}, {}},
        {"palette 1-bit", 1, 3, Palette(2), {}},
        {"palette 2-bit", 2, 3, Palette(4), {}},
        {"palette 4-bit", 4, 3, Palette(13), {}},
        {"palette 8-bit", 8, 3, Palette(200), {}},
        {"palette 8-bit with transparency", 8, 3, Palette(200), {0, 40, 128, 255, 7}},
        {"RGB 8-bit", 8, 2, {}, {}},
        {"RGB 16-bit", 16, 2, {}, {}},
        {"RGB 16-bit, one colour transparent", 16, 2, {}, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}},
        {"RGBA 8-bit", 8, 6, {}, {}},
        {"RGBA 16-bit", 16, 6, {}, {}},
    };
    struct Shape {
        Cut cut;
        int angle, width, height;
    };
    const Shape shapes[] = {
        {{0, 0, kWidth, kHeight}, 0, 256, 128},  // the whole picture, shrunk
        {{13, 9, 200, 150}, 90, 256, 256},       // a cut, stretched and turned
        {{0, 10, kWidth, 100}, 180, 256, 128},
        {{5, 0, 150, kHeight}, 270, 128, 256},
    };
    std::vector<std::pair<std::string, Bitmap>> pictures;
    for (const Kind& kind : kinds) {
        PngLayout layout{kWidth, kHeight, kind.bitDepth, kind.colourType, kind.palette, kind.transparency};
        const auto png =
            testkit::GeneratedPngOf(layout, [&layout](int y, std::uint8_t* row) { FillRow(layout, y, row); });
        pictures.emplace_back(kind.name, Decoded(png));
    }
    pictures.emplace_back("packed 5-6-5", Packed16(kWidth, kHeight, true));
    pictures.emplace_back("packed 5-5-5", Packed16(kWidth, kHeight, false));

    for (const auto& [name, picture] : pictures) {
        ASSERT_TRUE(picture) << name;
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(name + ", turned " + std::to_string(shape.angle));
            const auto expected = Straightforward(picture.get(), shape.cut, shape.angle, shape.width, shape.height);
            ASSERT_TRUE(expected);
            // The picture's pixels may serve as room for the work: each shape gets a copy.
            const Bitmap copy(FreeImage_Clone(picture.get()));
            const auto made = RenderThumbnail(copy.get(), shape.cut, shape.angle, shape.width, shape.height);
            ASSERT_TRUE(made);
            EXPECT_EQ(FirstDifference(*made, *expected, shape.width), "");
        }
    }
}

// The largest PNGs a picture shown small may be, of the kinds that take the most room once decoded: flat, with
// their top-left quarter marked, so they compress to about a megabyte. Made at test time, never kept.
TEST_F(ThumbnailPixelsTest, LargestPngsTakeTheDecodedBudgetAndLittleMore) {
    // A picture shown small may take 16 bytes a pixel of the pixel budget once decoded.
    const std::uint64_t decodedBudget = 16 * ondrel::Image::GetPixelBudget();
    constexpr std::uint64_t kSlack = 32u << 20;
    struct Case {
        const char* name;
        int side;
        std::uint8_t colourType;
        std::vector<std::uint16_t> colour, mark;  // samples
    };
    const Case cases[] = {
        {"16-bit RGBA", 5657, 6, {0x0000, 0x0000, 0xFFFF, 0xFFFF}, {0xFFFF, 0x0000, 0x0000, 0xFFFF}},
        {"16-bit grey", 8000, 0, {0x4000}, {0xFFFF}},
    };
    COrvoAlbumModule module;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PngLayout layout{c.side, c.side, 16, c.colourType, {}, {}};
        const std::size_t channels = c.colour.size();
        const auto rowOf = [&](bool marked) {
            std::vector<std::uint8_t> row(testkit::PngRowBytes(layout));
            for (std::size_t x = 0; x < static_cast<std::size_t>(c.side); ++x) {
                const auto& samples = marked && x < static_cast<std::size_t>(c.side / 4) ? c.mark : c.colour;
                for (std::size_t s = 0; s < channels; ++s) {
                    row[2 * (x * channels + s)] = static_cast<std::uint8_t>(samples[s] >> 8);
                    row[2 * (x * channels + s) + 1] = static_cast<std::uint8_t>(samples[s]);
                }
            }
            return row;
        };
        const std::vector<std::uint8_t> markedRow = rowOf(true);
        const std::vector<std::uint8_t> plainRow = rowOf(false);
        WriteHostFile("Pictures/large.png", testkit::GeneratedPngOf(layout, [&](int y, std::uint8_t* row) {
                          const auto& source = y < c.side / 4 ? markedRow : plainRow;
                          std::copy(source.begin(), source.end(), row);
                      }));

        testkit::StartPeakMeasure();
        const std::optional<BitmapFile> file = module.MakePictureThumbnail(Bstrlib::BString(u"\\Pictures\\large.png"));
        const std::uint64_t peak = testkit::PeakSinceStart();
        std::printf("%s PNG of %d x %d: largest allocation at once while its thumbnail is made %.1f MiB\n", c.name,
                    c.side, c.side, static_cast<double>(peak) / (1 << 20));
        ASSERT_TRUE(file);
        EXPECT_LE(peak, decodedBudget + kSlack);
        EXPECT_EQ(module.GetPictureWidth(), static_cast<std::uint32_t>(c.side));
        // The marked corner stays in the corner (the square picture loses an eighth of its height at the top).
        const auto pixel = [&file](int x, int y) {
            const std::size_t at = 66 + (static_cast<std::size_t>(255 - y) * 256 + static_cast<std::size_t>(x)) * 2;
            return static_cast<std::uint16_t>((*file)[at] | (*file)[at + 1] << 8);
        };
        EXPECT_NE(pixel(8, 8), pixel(128, 128));
        EXPECT_EQ(pixel(128, 128), c.colourType == 6 ? 0x001F : 0x4208) << "blue, or grey at a quarter";
    }
}

}  // namespace
}  // namespace albumtest
