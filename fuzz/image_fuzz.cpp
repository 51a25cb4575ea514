// Fuzzes picture decoding through Image and its guard: any bytes, in any of the engine's formats (BMP, ICO,
// JPEG, PNG, GIF, QTC1), must decode or be refused without a fault, and a decoded picture must encode again
// in every format and read back.

#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/Qtc1.h"
#include "ondrel/Startup.h"
#include "platform/FastAlloc.h"
#include "platform/Messages.h"

#include <cstdint>
#include <cstring>

namespace {

// Start-up registers QTC1; the fuzzing thread is the UI thread, so that loads are not reported as misplaced.
// A smaller budget than the default keeps every input fast; the guard's checks are the same.
bool Start() {
    ondrelInitialize();
    ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
    ondrel::Image::SetPixelBudget(512 * 512);
    return true;
}

void SaveAndReload(const ondrel::Image& image) {
    using ondrel::Image;
    for (const Image::ImageType type : {Image::BMP, Image::ICO, Image::JPEG, Image::PNG, Image::GIF}) {
        unsigned char* data = nullptr;
        unsigned long length = 0;
        if (image.SaveMemory(&data, &length, type)) {
            Image again;
            again.LoadMemory(data, length);
            fast_free(data);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = Start();
    (void)started;
    // A QTC1 container is uploaded at once on the UI thread, and the fuzzer has no GL: read its levels as the
    // upload does instead.
    if (size >= 4 && std::memcmp(data, "QTC1", 4) == 0) {
        if (const auto levels = ondrel::qtc1::ReadLevels(data, size)) {
            for (const ondrel::qtc1::Level& level : *levels) {
                ondrel::qtc1::DecodeAtc(level);
            }
        }
        return 0;
    }
    ondrel::Image image;
    if (image.LoadMemory(data, size) && image.GetWidth() * image.GetHeight() <= 64 * 64) {
        SaveAndReload(image);
    }
    return 0;
}
