// The imaging helpers: fitting into a box, encoding by MIME type, and a file encoding that keeps the old
// destination when it fails.

#include "Imaging.h"

#include "EncoderType.h"
#include "kit/ScopedDeviceRoot.h"
#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/Startup.h"
#include "platform/FastAlloc.h"
#include "platform/Files.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of that size, in 24-bit pixels of a gradient (so encodings differ with their quality).
Imaging::BitmapPtr Picture(int width, int height) {
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* pixel = &pixels[static_cast<std::size_t>(y * rowBytes + x * 3)];
            pixel[0] = static_cast<unsigned char>(x * 7 + y);
            pixel[1] = static_cast<unsigned char>(y * 5);
            pixel[2] = static_cast<unsigned char>((x ^ y) * 3);
        }
    }
    const boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    EXPECT_TRUE(image->LoadMemory(pixels.data(), width, height, 24));
    return std::make_shared<const Imaging::Bitmap>(image->TakeBitmap());
}

Bytes Encoded(const Imaging::BitmapPtr& picture, std::u16string_view mimeType, long quality) {
    Imaging::EncoderClsid encoder;
    EXPECT_GE(Imaging::GetEncoderClsid(mimeType, &encoder), 0);
    Bytes bytes;
    EXPECT_GE(Imaging::EncodeImage(encoder, picture, mimeType, quality, &bytes), 0);
    return bytes;
}

class ImagingTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ondrelInitialize());
        previousUiThread_ = ondrel::Movie::g_dwThreadId;
        ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
    }
    void TearDown() override {
        ondrel::Movie::g_dwThreadId = previousUiThread_;
        ondrelDeinitialize();
    }

    std::uint32_t previousUiThread_ = 0;
    testkit::ScopedDeviceRoot root_;
};

TEST_F(ImagingTest, FitsIntoTheBoxAsAsked) {
    struct Case {
        int width, height;
        unsigned maxWidth, maxHeight;
        bool keepAspect, allowEnlarging;
        unsigned expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {1024, 768, 512, 512, true, false, 512, 384},
        {300, 200, 512, 512, true, false, 300, 200},
        {300, 200, 512, 512, true, true, 512, 341},
        {300, 800, 512, 512, false, false, 300, 512},
        {300, 800, 512, 512, false, true, 512, 512},
        // The contact picture's box for 640 x 480: the smaller ratio (341 / 640) makes the height 255.75, truncated.
        {640, 480, 341, 256, true, false, 341, 255},
        {200, 300, 200, 300, true, false, 200, 300},
        // A tie of the two ratios takes the second form.
        {100, 100, 50, 50, true, false, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.maxWidth << "x" << c.maxHeight);
        Imaging::BitmapPtr scaled;
        ASSERT_GE(Imaging::CreateScaledImage(Picture(c.width, c.height), c.maxWidth, c.maxHeight, c.keepAspect,
                                             c.allowEnlarging, &scaled),
                  0);
        EXPECT_EQ(scaled->GetWidth(), c.expectedWidth);
        EXPECT_EQ(scaled->GetHeight(), c.expectedHeight);
    }
    Imaging::BitmapPtr none;
    EXPECT_EQ(Imaging::CreateScaledImage(nullptr, 10, 10, true, false, &none), Imaging::E_FAIL);
    EXPECT_EQ(none, nullptr);
}

TEST_F(ImagingTest, TheEngineImageIsTheFittedPicture) {
    ondrel::Image target;
    ASSERT_GE(Imaging::CreateEngineImage(Picture(1024, 768), target), 0);
    EXPECT_EQ(target.GetWidth(), 512);
    EXPECT_EQ(target.GetHeight(), 384);
    EXPECT_EQ(target.GetDepth(), 32);
}

// A 24-bit picture is scaled before it is widened to 32 bits: the pixels must be those of scaling its 32-bit
// form, alpha opaque, for shrinking and enlarging alike.
TEST_F(ImagingTest, TheEngineImageOfA24BitPictureIsItsScaled32BitForm) {
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{640, 480}, std::pair{300, 517}, std::pair{7, 5}}) {
        const Imaging::BitmapPtr picture = Picture(width, height);
        ondrel::Image target;
        ASSERT_GE(Imaging::CreateEngineImage(picture, target), 0);
        const ondrel::Image::BitmapPtr wide(FreeImage_ConvertTo32Bits(picture->Get()));
        const ondrel::Image::BitmapPtr expected(
            FreeImage_Rescale(wide.get(), target.GetWidth(), target.GetHeight(), FILTER_BILINEAR));
        ASSERT_NE(expected, nullptr);
        ondrel::Image expectedImage;
        ASSERT_TRUE(expectedImage.LoadMemory(FreeImage_GetBits(expected.get()), target.GetWidth(),
                                             target.GetHeight(), 32));
        const ondrel::Image::BitmapPtr actual = target.TakeBitmap();
        const ondrel::Image::BitmapPtr wanted = expectedImage.TakeBitmap();
        ASSERT_EQ(FreeImage_GetBPP(actual.get()), 32u);
        const unsigned rowBytes = FreeImage_GetLine(actual.get());
        ASSERT_EQ(rowBytes, FreeImage_GetLine(wanted.get()));
        for (unsigned y = 0; y < FreeImage_GetHeight(actual.get()); ++y) {
            ASSERT_EQ(std::memcmp(FreeImage_GetScanLine(actual.get(), static_cast<int>(y)),
                                  FreeImage_GetScanLine(wanted.get(), static_cast<int>(y)), rowBytes),
                      0)
                << width << " x " << height << ", row " << y;
        }
    }
}

TEST_F(ImagingTest, EncodersAreChosenByTheExactMimeType) {
    for (const int type : {0, 1, 2, 3, 4}) {
        Imaging::EncoderClsid encoder;
        EXPECT_GE(Imaging::GetEncoderClsid(Parvel::IO::MimeTypeOf(type), &encoder), 0) << type;
        const Bytes bytes = Encoded(Picture(16, 8), Parvel::IO::MimeTypeOf(type), 50);
        // What was written decodes again to the same size.
        const boost::intrusive_ptr<ondrel::Image> decoded(new ondrel::Image);
        if (type != 3) {  // the engine decodes no TIFF
            ASSERT_TRUE(decoded->LoadMemory(bytes.data(), static_cast<unsigned long>(bytes.size()))) << type;
            EXPECT_EQ(decoded->GetWidth(), 16);
        }
    }
    EXPECT_TRUE(Parvel::IO::MimeTypeOf(5).empty());
    Imaging::EncoderClsid encoder;
    EXPECT_EQ(Imaging::GetEncoderClsid(u"IMAGE/JPEG", &encoder), Imaging::E_FAIL);
    EXPECT_EQ(Imaging::GetEncoderClsid(u"", &encoder), Imaging::E_FAIL);
}

TEST_F(ImagingTest, OnlyJpegTakesTheQuality) {
    const Imaging::BitmapPtr picture = Picture(64, 64);
    EXPECT_NE(Encoded(picture, u"image/jpeg", 10), Encoded(picture, u"image/jpeg", 90));
    EXPECT_EQ(Encoded(picture, u"image/png", 10), Encoded(picture, u"image/png", 90));
}

// A stream that keeps what is written and whether it was committed.
class RecordingStream final : public platform::pim::PropertyStream {
public:
    platform::HRESULT Read(void*, platform::DWORD, platform::DWORD*) override { return Imaging::E_FAIL; }
    platform::HRESULT Write(const void* buffer, platform::DWORD count, platform::DWORD* written) override {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        data.insert(data.end(), bytes, bytes + count);
        *written = count;
        return platform::S_OK;
    }
    platform::HRESULT Seek(std::int64_t, platform::pim::SeekOrigin, std::uint64_t*) override { return platform::S_OK; }
    platform::HRESULT Commit() override {
        committed = true;
        return platform::S_OK;
    }
    Bytes data;
    bool committed = false;
};

TEST_F(ImagingTest, AStreamGetsQualityFiftyAndIsCommitted) {
    const Imaging::BitmapPtr picture = Picture(64, 64);
    RecordingStream stream;
    ASSERT_GE(Imaging::EncodeImageToStream(&stream, u"image/jpeg", picture), 0);
    EXPECT_TRUE(stream.committed);
    EXPECT_EQ(stream.data, Encoded(picture, u"image/jpeg", 50));

    RecordingStream refused;
    EXPECT_EQ(Imaging::EncodeImageToStream(&refused, u"IMAGE/JPEG", picture), Imaging::E_FAIL);
    EXPECT_EQ(Imaging::EncodeImageToStream(nullptr, u"image/jpeg", picture), Imaging::E_FAIL);
    EXPECT_EQ(Imaging::EncodeImageToStream(&refused, u"image/jpeg", nullptr), Imaging::E_FAIL);
    EXPECT_FALSE(refused.committed);
}

TEST_F(ImagingTest, AFileIsReplacedOnlyByASuccessfulEncoding) {
    const Bytes old{'o', 'l', 'd'};
    ASSERT_TRUE(platform::File::Open(u"\\out.jpg", platform::FileAccess::Write, platform::FileDisposition::CreateAlways)
                    ->Write(old.data(), old.size()));
    const Imaging::BitmapPtr picture = Picture(40, 30);

    // No encoder, and no picture: the old file stays, and nothing else is left beside it.
    EXPECT_EQ(Imaging::EncodeImageToFile(Bstrlib::BString(u"\\out.jpg"), u"IMAGE/JPEG", picture, 50), Imaging::E_FAIL);
    EXPECT_EQ(Imaging::EncodeImageToFile(Bstrlib::BString(u"\\out.jpg"), u"image/jpeg", nullptr, 50), Imaging::E_FAIL);
    EXPECT_EQ(*platform::ReadWholeFile(u"\\out.jpg"), old);
    // A destination whose folder is missing fails without touching anything.
    EXPECT_LT(Imaging::EncodeImageToFile(Bstrlib::BString(u"\\missing\\out.jpg"), u"image/jpeg", picture, 50), 0);
    EXPECT_EQ(platform::FindFiles(u"\\*")->size(), 1u);

    ASSERT_GE(Imaging::SaveScaledImage(picture, Bstrlib::BString(u"\\out.jpg"), u"image/jpeg", 20, 20, true, false, 80),
              0);
    const Bytes written = *platform::ReadWholeFile(u"\\out.jpg");
    const boost::intrusive_ptr<ondrel::Image> decoded(new ondrel::Image);
    ASSERT_TRUE(decoded->LoadMemory(written.data(), static_cast<unsigned long>(written.size())));
    EXPECT_EQ(decoded->GetWidth(), 20);
    EXPECT_EQ(decoded->GetHeight(), 15);
    EXPECT_EQ(platform::FindFiles(u"\\*")->size(), 1u);
}

TEST_F(ImagingTest, FilesAreDecodedThroughTheEngine) {
    const Bytes png = Encoded(Picture(12, 9), u"image/png", 0);
    ASSERT_TRUE(platform::File::Open(u"\\in.png", platform::FileAccess::Write, platform::FileDisposition::CreateAlways)
                    ->Write(png.data(), png.size()));
    Imaging::BitmapPtr image;
    ASSERT_GE(Imaging::CreateImageFromFile(Bstrlib::BString(u"\\in.png"), &image), 0);
    EXPECT_EQ(image->GetWidth(), 12u);
    EXPECT_EQ(image->GetHeight(), 9u);
    // A file cut short is refused by the engine's checks.
    ASSERT_TRUE(platform::File::Open(u"\\cut.png", platform::FileAccess::Write, platform::FileDisposition::CreateAlways)
                    ->Write(png.data(), png.size() / 2));
    EXPECT_EQ(Imaging::CreateImageFromFile(Bstrlib::BString(u"\\cut.png"), &image), Imaging::E_FAIL);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(Imaging::CreateImageFromFile(Bstrlib::BString(u"\\none.png"), &image), Imaging::E_FAIL);
}

}  // namespace
