#pragma once
// Shared by the image tests: the engine started (QTC1 registered), the test's thread as the UI thread, a
// temporary device root, pictures encoded with FreeImage itself, and QTC1 containers built from levels.

#include "kit/TempDeviceRoot.h"
#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/Startup.h"
#include "platform/FastAlloc.h"
#include "platform/Messages.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace imagetest {

using Bytes = std::vector<std::uint8_t>;

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

inline bool operator==(const Colour& x, const Colour& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

inline std::ostream& operator<<(std::ostream& out, const Colour& c) {
    return out << int{c.r} << "," << int{c.g} << "," << int{c.b} << "/" << int{c.a};
}

// A 24- or 32-bit bitmap whose pixel (x, y), counted from the top left, is colourAt(x, y).
template <class ColourAt>
Bitmap MakeBitmap(int width, int height, int bpp, ColourAt colourAt) {
    Bitmap bitmap(FreeImage_Allocate(width, height, bpp));
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap.get(), height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const Colour colour = colourAt(x, y);
            BYTE* pixel = row + x * (bpp / 8);
            pixel[FI_RGBA_RED] = colour.r;
            pixel[FI_RGBA_GREEN] = colour.g;
            pixel[FI_RGBA_BLUE] = colour.b;
            if (bpp == 32) {
                pixel[FI_RGBA_ALPHA] = colour.a;
            }
        }
    }
    return bitmap;
}

// The colour of pixel (x, y) from the top left of a 24- or 32-bit bitmap.
inline Colour PixelOf(FIBITMAP* bitmap, int x, int y) {
    RGBQUAD quad{};
    const unsigned row = FreeImage_GetHeight(bitmap) - 1 - static_cast<unsigned>(y);
    FreeImage_GetPixelColor(bitmap, static_cast<unsigned>(x), row, &quad);
    return {quad.rgbRed, quad.rgbGreen, quad.rgbBlue,
            FreeImage_GetBPP(bitmap) == 32 ? quad.rgbReserved : static_cast<std::uint8_t>(255)};
}

inline Bytes Encode(FIBITMAP* bitmap, FREE_IMAGE_FORMAT format, int flags = 0) {
    FIMEMORY* stream = FreeImage_OpenMemory();
    Bytes bytes;
    if (FreeImage_SaveToMemory(format, bitmap, stream, flags)) {
        BYTE* data = nullptr;
        DWORD size = 0;
        FreeImage_AcquireMemory(stream, &data, &size);
        bytes.assign(data, data + size);
    }
    FreeImage_CloseMemory(stream);
    return bytes;
}

inline Bitmap Decode(const Bytes& bytes) {
    FIMEMORY* stream = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    Bitmap bitmap(FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(stream, 0), stream, 0));
    FreeImage_CloseMemory(stream);
    return bitmap;
}

// What a bitmap shows, as 32 bits (16-bit samples keep their high byte).
inline Bitmap Shown(FIBITMAP* bitmap) {
    if (FreeImage_GetImageType(bitmap) == FIT_UINT16) {
        const Bitmap grey(FreeImage_ConvertTo8Bits(bitmap));
        return Bitmap(FreeImage_ConvertTo32Bits(grey.get()));
    }
    return Bitmap(FreeImage_ConvertTo32Bits(bitmap));
}

// The image's bitmap as 32 bits, read back through SaveMemory as a PNG (which keeps a palette's
// transparency) and decoded with the samples as stored.
inline Bitmap BitmapOf(const ondrel::Image& image) {
    unsigned char* data = nullptr;
    unsigned long length = 0;
    if (!image.SaveMemory(&data, &length, ondrel::Image::PNG)) {
        return nullptr;
    }
    FIMEMORY* stream = FreeImage_OpenMemory(data, static_cast<DWORD>(length));
    const Bitmap decoded(FreeImage_LoadFromMemory(FIF_PNG, stream, PNG_IGNOREGAMMA));
    FreeImage_CloseMemory(stream);
    fast_free(data);
    return decoded ? Shown(decoded.get()) : nullptr;
}

// The test picture: four quadrants red, green / blue, white (top left, top right / bottom left, bottom right).
inline Colour Quadrant(int x, int y, int width, int height) {
    const bool right = x >= width / 2;
    const bool bottom = y >= height / 2;
    if (!bottom) {
        return right ? Colour{0, 255, 0} : Colour{255, 0, 0};
    }
    return right ? Colour{255, 255, 255} : Colour{0, 0, 255};
}

inline Bitmap QuadrantBitmap(int width, int height, int bpp = 24) {
    return MakeBitmap(width, height, bpp, [=](int x, int y) { return Quadrant(x, y, width, height); });
}

// One QTC1 level record: sides, format code and data, with the data size as declared in the record
// (the data's own size unless given).
struct QtcLevel {
    std::int32_t width;
    std::int32_t height;
    std::int32_t code;
    Bytes data;
    std::int64_t declaredSize = -1;
};

inline void PutU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline Bytes QtcContainer(const std::vector<QtcLevel>& levels, std::int32_t count = -1) {
    Bytes out{'Q', 'T', 'C', '1'};
    PutU32(out, static_cast<std::uint32_t>(count < 0 ? static_cast<std::int32_t>(levels.size()) : count));
    for (const QtcLevel& level : levels) {
        PutU32(out, static_cast<std::uint32_t>(level.width));
        PutU32(out, static_cast<std::uint32_t>(level.height));
        PutU32(out, static_cast<std::uint32_t>(level.code));
        PutU32(out, 0);
        PutU32(out, static_cast<std::uint32_t>(level.declaredSize < 0 ? static_cast<std::int64_t>(level.data.size())
                                                                      : level.declaredSize));
        PutU32(out, 0xDEADBEEF);
        out.insert(out.end(), level.data.begin(), level.data.end());
    }
    return out;
}

// An RGBA 8888 level of one colour.
inline QtcLevel SolidRgbaLevel(int width, int height, Colour colour) {
    Bytes data;
    for (int i = 0; i < width * height; ++i) {
        data.insert(data.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    return {width, height, 1, data};
}

// Starts the engine, makes the test's thread the UI thread and gives each test an empty device root.
class ImageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ondrelInitialize());
        previousUiThread_ = ondrel::Movie::g_dwThreadId;
        ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
        root_.emplace();
    }

    void TearDown() override {
        root_.reset();
        ondrel::Movie::g_dwThreadId = previousUiThread_;
        ondrelDeinitialize();
    }

    // Writes a file under the device root; `relative` uses '/'.
    void WriteFile(const std::string& relative, const Bytes& bytes) const {
        const std::filesystem::path path = root_->path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::optional<testkit::ScopedDeviceRoot> root_;
    std::uint32_t previousUiThread_ = 0;
};

}  // namespace imagetest
