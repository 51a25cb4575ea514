/*
 * Checks how Image decodes pictures from memory, files and raw pixels, and how it encodes them
 * again. The tests make their input with FreeImage, load it through Image and compare pixels of
 * the bitmap they read back. A table of formats drives both the decoding test and the one with
 * damaged data, and its pictures show the same four coloured quadrants so that one check serves
 * them all. Further tests fix which failed loads keep the previous picture and which clear it, who
 * frees a saved buffer, and what a load on another thread reports.
 */
#include "ImageTestSupport.h"

#include "kit/DebugOutputCapture.h"
#include "platform/FastAlloc.h"

#include <cstdlib>
#include <functional>
#include <thread>

namespace imagetest {
namespace {

using ondrel::Image;

// Describes one format and what its decoded picture must look like. The encoder is a function, so
// pictures are made when a test asks for them and not while the static table is being built.
struct FormatCase {
    const char* name;
    const char* extension;
    int width, height;
    int depth;      // of the decoded bitmap
    int tolerance;  // per channel, for lossy formats
    std::function<Bytes()> encode;
};

// Makes an 8-bit picture for the GIF case, which needs a palette. Its colours have to agree with
// Quadrant, because ShowsQuadrants compares against that.
Bitmap PalettedQuadrants(int width, int height) {
    Bitmap bitmap(FreeImage_Allocate(width, height, 8));
    RGBQUAD* palette = FreeImage_GetPalette(bitmap.get());
    const Colour colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        palette[i] = RGBQUAD{colours[i].b, colours[i].g, colours[i].r, 0};
    }
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // The right half adds 1 and the lower half adds 2. In the 10 x 6 picture, pixel (7, 4)
            // gets 1 + 2 = 3, the white entry.
            row[x] = static_cast<BYTE>((x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0));
        }
    }
    return bitmap;
}

// Only JPEG needs a tolerance; full chroma sampling keeps its colours from bleeding between
// quadrants. The depth column follows the format: 8 for the paletted GIF, 32 where there is alpha.
const FormatCase kFormats[] = {
    {"BMP", ".bmp", 10, 6, 24, 0, [] { return Encode(QuadrantBitmap(10, 6).get(), FIF_BMP); }},
    {"ICO", ".ico", 16, 16, 32, 0, [] { return Encode(QuadrantBitmap(16, 16, 32).get(), FIF_ICO); }},
    {"JPEG", ".jpg", 16, 16, 24, 12,
     [] { return Encode(QuadrantBitmap(16, 16).get(), FIF_JPEG, JPEG_QUALITYSUPERB | JPEG_SUBSAMPLING_444); }},
    {"PNG", ".png", 10, 6, 32, 0,
     [] {
         const Bitmap translucent = MakeBitmap(10, 6, 32, [](int x, int y) {
             Colour colour = Quadrant(x, y, 10, 6);
             // Alpha runs from 0 in the top row to 200 in the last, which fits a byte. The colours
             // must come back unchanged under it, not multiplied by it.
             colour.a = static_cast<std::uint8_t>(40 * y);
             return colour;
         });
         return Encode(translucent.get(), FIF_PNG);
     }},
    {"GIF", ".gif", 10, 6, 8, 0, [] { return Encode(PalettedQuadrants(10, 6).get(), FIF_GIF); }},
};

::testing::AssertionResult ShowsQuadrants(const Image& image, int tolerance) {
    // Reads the bitmap back and compares one pixel from the middle of each quadrant with the
    // expected colour. Alpha is not compared, so the translucent PNG can share this check.
    const Bitmap bitmap = BitmapOf(image);
    if (!bitmap) {
        return ::testing::AssertionFailure() << "the bitmap cannot be read back";
    }
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // The centre of each quadrant, away from lossy edges.
    for (const auto& [x, y] : {std::pair{width / 4, height / 4}, {3 * width / 4, height / 4},
                               {width / 4, 3 * height / 4}, {3 * width / 4, 3 * height / 4}}) {
        // For a 10 x 6 picture the four points are (2, 1), (7, 1), (2, 4) and (7, 4).
        const Colour expected = Quadrant(x, y, width, height);
        const Colour actual = PixelOf(bitmap.get(), x, y);
        const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
        if (!near(actual.r, expected.r) || !near(actual.g, expected.g) || !near(actual.b, expected.b)) {
            // The channels are bytes, which a stream would print as characters; as int they print
            // as numbers.
            return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int{actual.r} << ","
                                                 << int{actual.g} << "," << int{actual.b};
        }
    }
    return ::testing::AssertionSuccess();
}

class DecodeTest : public ImageTest {};

TEST_F(DecodeTest, EachFormatDecodesFromMemoryAndFromFilesByExtensionOrContent) {
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.name);
        const Bytes bytes = format.encode();
        ASSERT_FALSE(bytes.empty());

        Image fromMemory;
        ASSERT_TRUE(fromMemory.LoadMemory(bytes.data(), bytes.size()));
        EXPECT_EQ(fromMemory.GetWidth(), format.width);
        EXPECT_EQ(fromMemory.GetHeight(), format.height);
        EXPECT_EQ(fromMemory.GetDepth(), format.depth);
        EXPECT_TRUE(fromMemory.CanModify());
        EXPECT_TRUE(ShowsQuadrants(fromMemory, format.tolerance));

        // By extension (in other letter case), and by content when the name has no known extension.
        std::string extension = format.extension;
        for (char& c : extension) {
            // toupper is undefined for negative values, hence the step through unsigned char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // The extension is in capitals on disk and in the request, and the rest of the path
        // differs in case between the two, so both the format lookup and the file lookup must
        // ignore case.
        WriteFile("Pictures/picture" + extension, bytes);
        // This extension names no format, so the decoder has to be chosen from the content.
        WriteFile("Pictures/picture.dat", bytes);
        for (const std::string& path : {"\\pictures\\PICTURE" + extension, std::string("\\Pictures\\picture.dat")}) {
            SCOPED_TRACE(path);
            Image fromFile;
            ASSERT_TRUE(fromFile.LoadFile(platform::Utf8ToUtf16(path).c_str()));
            EXPECT_EQ(fromFile.GetDepth(), format.depth);
            EXPECT_TRUE(ShowsQuadrants(fromFile, format.tolerance));
        }
    }
}

// These loads are refused before the current picture is given up, so the 4 x 2 PNG loaded first
// must survive them all.
TEST_F(DecodeTest, UnknownContentMissingFilesAndOtherFormatsLeaveTheImageAsItWas) {
    const Bytes png = Encode(QuadrantBitmap(4, 2).get(), FIF_PNG);
    const Bytes tiff = Encode(QuadrantBitmap(4, 2).get(), FIF_TIFF);
    // The TIFF is a complete picture, so its refusal below is about the format and not about bad
    // data.
    ASSERT_FALSE(tiff.empty());
    const Bytes text{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    WriteFile("text.dat", text);
    WriteFile("picture.tif", tiff);

    Image image;
    ASSERT_TRUE(image.LoadMemory(png.data(), png.size()));
    EXPECT_FALSE(image.LoadMemory(text.data(), text.size()));
    EXPECT_FALSE(image.LoadMemory(tiff.data(), tiff.size()));
    EXPECT_FALSE(image.LoadMemory(nullptr, 10));
    EXPECT_FALSE(image.LoadMemory(png.data(), 0));
    EXPECT_FALSE(image.LoadFile(u"\\text.dat"));
    EXPECT_FALSE(image.LoadFile(u"\\missing.dat"));
    EXPECT_FALSE(image.LoadFile(u"\\picture.tif"));
    EXPECT_EQ(image.GetWidth(), 4);
    EXPECT_EQ(image.GetHeight(), 2);
}

// A known extension decides the decoder without a look at the content. JPEG bytes under a PNG name
// therefore fail in decoding, and by then the former picture is gone: the width reads 0, unlike
// after the refusals in the test above.
TEST_F(DecodeTest, AKnownExtensionOverContentOfAnotherFormatFailsAndClears) {
    WriteFile("photo.png", Encode(QuadrantBitmap(16, 16).get(), FIF_JPEG));
    const Bytes png = Encode(QuadrantBitmap(4, 2).get(), FIF_PNG);
    Image image;
    ASSERT_TRUE(image.LoadMemory(png.data(), png.size()));
    EXPECT_FALSE(image.LoadFile(u"\\photo.png"));
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_FALSE(image.LoadFile(u"\\missing.png"));
}

// Cut and damaged files of every format are refused or decode to a whole picture, never read out of bounds.
TEST_F(DecodeTest, TruncatedAndCorruptPicturesAreRefusedCleanly) {
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.name);
        const Bytes whole = format.encode();
        // Cut inside the header: never a picture.
        for (const std::size_t keep : {std::size_t{1}, std::size_t{4}, std::size_t{12}, std::size_t{20}}) {
            SCOPED_TRACE(keep);
            // Needs an encoded picture of at least 20 bytes, which the headers of these formats
            // ensure.
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
            Image image;
            EXPECT_FALSE(image.LoadMemory(cut.data(), cut.size()));
            EXPECT_EQ(image.GetWidth(), 0);
        }
        // Cut in the pixel data, or damaged: whatever the decoder makes of it stays within its bitmap.
        std::vector<Bytes> damaged;
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
        // Only the last byte is missing, the smallest possible cut.
        damaged.emplace_back(whole.begin(), whole.end() - 1);
        for (const std::size_t from : {std::size_t{6}, whole.size() / 3, whole.size() / 2}) {
            Bytes corrupt = whole;
            // Damages up to 16 bytes and stops at the end of the data. XOR with a value other than
            // zero changes each byte it touches.
            for (std::size_t i = from; i < std::min(corrupt.size(), from + 16); ++i) {
                corrupt[i] = static_cast<std::uint8_t>(corrupt[i] ^ 0xA5);
            }
            damaged.push_back(corrupt);
        }
        for (const Bytes& bytes : damaged) {
            Image image;
            // Decoders differ in how much damage they accept, so either outcome passes. The result
            // must be consistent, though: success comes with a readable bitmap, failure with an
            // empty image.
            if (image.LoadMemory(bytes.data(), bytes.size())) {
                EXPECT_GT(image.GetWidth(), 0);
                EXPECT_NE(BitmapOf(image), nullptr);
            } else {
                EXPECT_EQ(image.GetWidth(), 0);
            }
        }
    }
}

TEST_F(DecodeTest, RawPixelsAreTakenBottomRowFirstWithPaddedRows) {
    // 3 x 2 pixels of 24 bits: rows of 9 bytes padded to 12. Bottom row blue, top row red.
    Bytes pixels(24, 0);
    for (int x = 0; x < 3; ++x) {
        // The first stored row starts at byte 0 and the second at byte 12. For x = 2 the pixel
        // starts at byte 6 or 18, and the FreeImage constants give the place of the channel within
        // it.
        pixels[static_cast<std::size_t>(x * 3 + FI_RGBA_BLUE)] = 255;
        pixels[static_cast<std::size_t>(12 + x * 3 + FI_RGBA_RED)] = 255;
    }
    Image image;
    ASSERT_TRUE(image.LoadMemory(pixels.data(), 3, 2, 24));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    EXPECT_EQ(image.GetDepth(), 24);
    EXPECT_TRUE(image.CanModify());
    const Bitmap bitmap = BitmapOf(image);
    // Here y counts from the top, so row 0 is the second stored row, the red one.
    EXPECT_EQ(PixelOf(bitmap.get(), 2, 0).r, 255);
    EXPECT_EQ(PixelOf(bitmap.get(), 2, 1).b, 255);

    struct Refused {
        const unsigned char* pixels;
        int width, height, bpp;
    };
    // No pixels, no width, a negative height, and depths of 0 and 7 bits: each is refused on its
    // arguments alone.
    for (const Refused& refused : {Refused{nullptr, 3, 2, 24}, Refused{pixels.data(), 0, 2, 24},
                                   Refused{pixels.data(), 3, -2, 24}, Refused{pixels.data(), 3, 2, 0},
                                   Refused{pixels.data(), 3, 2, 7}}) {
        EXPECT_FALSE(image.LoadMemory(refused.pixels, refused.width, refused.height, refused.bpp));
    }
}

TEST_F(DecodeTest, SaveMemoryEncodesEachFormatIntoAnEngineBuffer) {
    Image image;
    const Bytes png = Encode(QuadrantBitmap(16, 16).get(), FIF_PNG);
    ASSERT_TRUE(image.LoadMemory(png.data(), png.size()));
    for (const auto& [type, format] : {std::pair{Image::BMP, FIF_BMP}, {Image::JPEG, FIF_JPEG},
                                       {Image::PNG, FIF_PNG}, {Image::ICO, FIF_ICO}}) {
        SCOPED_TRACE(type);
        unsigned char* data = nullptr;
        unsigned long length = 0;
        ASSERT_TRUE(image.SaveMemory(&data, &length, type));
        const Bytes bytes(data, data + length);
        // SaveMemory hands the buffer to the caller, who must return it with fast_free. The bytes
        // are copied first because the stream below still needs them.
        fast_free(data);
        // The stream reads from the vector's memory without copying it, so bytes has to live until
        // the stream is closed. The cast is needed only because the function takes a non-const
        // pointer.
        FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        EXPECT_EQ(FreeImage_GetFileTypeFromMemory(stream, 0), format);
        FreeImage_CloseMemory(stream);
    }

    // Starts from values that are neither null nor 0, so the checks below prove that a failed save
    // resets both outputs. The pointer is never read through.
    unsigned char* data = reinterpret_cast<unsigned char*>(&image);
    unsigned long length = 7;
    // A 24-bit bitmap cannot be a GIF, and nothing encodes as QTC1.
    EXPECT_FALSE(image.SaveMemory(&data, &length, Image::GIF));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_FALSE(image.SaveMemory(&data, &length, Image::QTC));
    EXPECT_FALSE(image.SaveMemory(nullptr, &length, Image::PNG));
    // An image that was never loaded has nothing to encode.
    EXPECT_FALSE(Image().SaveMemory(&data, &length, Image::PNG));
}

TEST_F(DecodeTest, DecodingOnAnotherThreadWorksAndSaysSo) {
    const Bytes png = Encode(QuadrantBitmap(4, 2).get(), FIF_PNG);
    WriteFile("p.png", png);
    testkit::DebugOutputCapture output;
    Image fromFile;
    Image fromMemory;
    bool loadedFile = false;
    bool loadedMemory = false;
    // The results go into flags that are checked after the join, when the worker can no longer
    // write to them or to the images.
    std::thread worker([&] {
        loadedFile = fromFile.LoadFile(u"\\p.png");
        loadedMemory = fromMemory.LoadMemory(png.data(), png.size());
    });
    worker.join();
    EXPECT_TRUE(loadedFile);
    EXPECT_TRUE(loadedMemory);
    EXPECT_EQ(fromFile.GetWidth(), 4);
    // The messages are notices only: both loads went through. They come in the order of the calls,
    // one for each.
    EXPECT_EQ(output.text(),
              u"[Parvel][Error] LoadFile(Image) is in difference thread\n"
              u"[Parvel][Error] LoadMemor(Image) is in difference thread\n");
}

}  // namespace
}  // namespace imagetest
