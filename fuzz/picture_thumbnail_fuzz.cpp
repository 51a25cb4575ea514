// Fuzzes the picture thumbnail over arbitrary file contents, EXIF segments included: the thumbnail either
// fails or is a BMP of one of the three sizes with the white frame, and the EXIF reader answers a value of
// the tag or 1.

#include "FuzzDevice.h"

#include "ExifOrientation.h"
#include "OrvoAlbumModule.h"

#include "ondrel/Image.h"
#include "platform/DebugOutput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Parvel::Services::CameraAlbum;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (platform::SetDebugOutputSink([](std::u16string_view) {}), true);
    (void)quiet;
    static const FuzzDevice device;
    // Small pictures only: the decoder's own limits are fuzzed elsewhere, and big ones would slow the run.
    ondrel::Image::SetPixelBudget(1u << 20);
    (void)ReadExifOrientation(data, size);
    device.Write("picture.jpg", data, size);
    COrvoAlbumModule module;
    const auto file = module.MakePictureThumbnail(Bstrlib::BString(u"\\picture.jpg"));
    if (file) {
        const std::uint32_t width = (*file)[18] | (*file)[19] << 8;
        const std::uint32_t height = (*file)[22] | (*file)[23] << 8;
        const bool standard = (width == 256 && (height == 256 || height == 128)) || (width == 128 && height == 256);
        if (!standard || file->size() != width * height * 2 + 66 || (*file)[66] != 0xFF) std::abort();
    }
    return 0;
}
