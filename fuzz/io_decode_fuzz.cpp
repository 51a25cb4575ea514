// Fuzzes the image loaders' decoding steps over arbitrary file bytes: the first byte picks the file's
// extension, the second the request's flags (rescale, resize, through the imaging helpers) and the rule for
// large pictures; the rest is the file. Every input must decode or be refused without a fault, and a decoded
// picture must have sides of at most 512 and texture coordinates within the texture.

#include "FuzzDevice.h"

#include "Decode.h"

#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/Startup.h"
#include "platform/Messages.h"
#include "platform/Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool Start() {
    ondrelInitialize();
    ondrel::Movie::g_dwThreadId = platform::GetCurrentThreadId();
    // A smaller budget than the default keeps every input fast; the checks are the same.
    ondrel::Image::SetPixelBudget(1024 * 1024);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool started = Start();
    static const FuzzDevice device;
    (void)started;
    if (size < 2) return 0;
    static const char* const kNames[] = {"p.png", "p.jpg", "p.bmp", "p.gif", "p.ico", "p.qtc", "picture"};
    const char* name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
    const std::uint8_t flags = data[1];
    device.Write(name, data + 2, size - 2);

    Parvel::IO::DecodeRequest request;
    request.path = Bstrlib::BString(platform::Utf8ToUtf16(std::string("\\") + name).c_str());
    request.rescale = (flags & 1) != 0;
    request.resize = (flags & 2) != 0;
    request.useImagingFactory = (flags & 4) != 0;
    const auto rule = (flags & 8) != 0 ? Parvel::IO::LargePicture::Above512 : Parvel::IO::LargePicture::From512;
    Parvel::IO::DecodedPicture picture;
    if (Parvel::IO::Decode(Parvel::IO::PlatformImageSource(), request, rule, picture)) {
        const tarnwell::fixed one = tarnwell::fixed::FromInt(1);
        if (!picture.image || picture.image->GetWidth() > 512 || picture.image->GetHeight() > 512 ||
            picture.textureCoords.width > one || picture.textureCoords.height > one) {
            std::abort();
        }
    }
    return 0;
}
