/*
 * Checks that start-up and shutdown of the library can be repeated and nested. Each test pairs its
 * ondrelInitialize calls with as many ondrelDeinitialize calls, and looks at FreeImage's format
 * registry and at image loading in between.
 */
#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/Startup.h"
#include "platform/Messages.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

const std::vector<std::uint8_t> kEmptyQtc{'Q', 'T', 'C', '1', 0, 0, 0, 0};

// Whether an image recognises QTC1 bytes (loaded off the UI thread, so no texture is needed).
bool RecognisesQtc() {
    bool loaded = false;
    std::thread worker([&] {
        ondrel::Image image;
        loaded = image.LoadMemory(kEmptyQtc.data(), kEmptyQtc.size());
    });
    // The worker writes the local through a reference, so it must have finished before the value
    // is read.
    worker.join();
    return loaded;
}

TEST(StartupTest, RepeatedStartUpsRegisterTheTextureFormatOnce) {
    ASSERT_TRUE(ondrelInitialize());
    // The count after the first start-up is the baseline; a second registration would raise it.
    const int formats = FreeImage_GetFIFCount();
    const FREE_IMAGE_FORMAT qtc = FreeImage_GetFIFFromFormat("QTC");
    ASSERT_NE(qtc, FIF_UNKNOWN);
    EXPECT_STREQ(FreeImage_GetFIFDescription(qtc), "Qualcomm ATI compressed texture");
    EXPECT_TRUE(ondrelInitialize());
    EXPECT_TRUE(ondrelInitialize());
    ondrelDeinitialize();
    ondrelDeinitialize();
    // Three shutdowns now match three start-ups, so the next start-up follows a complete shutdown.
    ondrelDeinitialize();
    EXPECT_TRUE(ondrelInitialize());

    EXPECT_EQ(FreeImage_GetFIFCount(), formats);
    EXPECT_EQ(FreeImage_GetFIFFromFilename("picture.QTC"), qtc);
    EXPECT_TRUE(RecognisesQtc());
    ondrelDeinitialize();
}

TEST(StartupTest, TwoStartUpsAndOneShutdownKeepImagesWorking) {
    ASSERT_TRUE(ondrelInitialize());
    ASSERT_TRUE(ondrelInitialize());
    ondrelDeinitialize();

    EXPECT_TRUE(RecognisesQtc());
    FIBITMAP* bitmap = FreeImage_Allocate(3, 2, 24);
    FIMEMORY* stream = FreeImage_OpenMemory();
    ASSERT_TRUE(FreeImage_SaveToMemory(FIF_PNG, bitmap, stream, 0));
    BYTE* bytes = nullptr;
    DWORD size = 0;
    // The bytes belong to the memory stream, which therefore stays open until the image has loaded
    // them.
    FreeImage_AcquireMemory(stream, &bytes, &size);
    ondrel::Image image;
    EXPECT_TRUE(image.LoadMemory(bytes, size));
    EXPECT_EQ(image.GetWidth(), 3);
    FreeImage_CloseMemory(stream);
    FreeImage_Unload(bitmap);
    ondrelDeinitialize();
}

}  // namespace
