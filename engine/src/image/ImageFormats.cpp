#include "image/ImageFormats.h"

#include "image/guard/Admission.h"
#include "image/guard/DecoderMessages.h"
#include "image/guard/Finishing.h"
#include "platform/Text.h"

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <string>

namespace ondrel::image {
namespace {

// Written at start-up on the UI thread, read by decoders on any thread.
std::atomic<int> g_qtcFormat{FIF_UNKNOWN};

constexpr char kQtcName[] = "QTC";

// The container is recognised by its first four bytes; FreeImage restores the stream position afterwards.
BOOL DLL_CALLCONV ValidateQtc(FreeImageIO* io, fi_handle handle) {
    char magic[4] = {};
    return io->read_proc(magic, 1, sizeof magic, handle) == sizeof magic &&
           std::memcmp(magic, "QTC1", sizeof magic) == 0;
}

// QTC1 pictures become textures without a bitmap, so FreeImage never decodes them.
FIBITMAP* DLL_CALLCONV LoadQtc(FreeImageIO*, fi_handle, int, int, void*) { return nullptr; }

void DLL_CALLCONV InitQtcPlugin(Plugin* plugin, int) {
    plugin->load_proc = LoadQtc;
    plugin->validate_proc = ValidateQtc;
}

// A read-only FreeImage stream over caller-owned bytes (FreeImage never writes to such a stream).
class MemoryStream {
public:
    MemoryStream(const std::uint8_t* bytes, std::size_t count)
        : stream_(bytes == nullptr || count == 0 || count > std::numeric_limits<DWORD>::max()
                      ? nullptr
                      : FreeImage_OpenMemory(const_cast<BYTE*>(bytes), static_cast<DWORD>(count))) {}
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    ~MemoryStream() {
        if (stream_ != nullptr) {
            FreeImage_CloseMemory(stream_);
        }
    }

    explicit operator bool() const { return stream_ != nullptr; }
    FIMEMORY* get() const { return stream_; }

private:
    FIMEMORY* stream_;
};

bool IsEngineFormat(FREE_IMAGE_FORMAT format) {
    switch (format) {
    case FIF_BMP:
    case FIF_ICO:
    case FIF_JPEG:
    case FIF_PNG:
    case FIF_GIF:
        return true;
    default:
        return format != FIF_UNKNOWN && format == QtcFormat();
    }
}

// FreeImage's decoding of what the guard admitted; null without an admission.
Image::BitmapPtr DecodeAdmitted(const std::optional<Admission>& admission) {
    if (!admission) {
        return nullptr;
    }
    const ByteView admitted = admission->bytes();
    const MemoryStream stream(admitted.data, admitted.size);
    if (!stream) {
        return nullptr;
    }
    try {
        const DecoderMessages messages;
        Image::BitmapPtr bitmap(FreeImage_LoadFromMemory(admission->format(), stream.get(), admission->flags()));
        // A decoder that complained (a cut file, damaged data) gives no picture, whatever it handed back.
        if (!bitmap || messages.any() || FreeImage_GetWidth(bitmap.get()) != admission->decoded().width ||
            FreeImage_GetHeight(bitmap.get()) != admission->decoded().height) {
            return nullptr;
        }
        return FinishPicture(std::move(bitmap), admission->finish());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void RegisterQtcFormat() {
    FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFormat(kQtcName);
    if (format == FIF_UNKNOWN) {
        format = FreeImage_RegisterLocalPlugin(InitQtcPlugin, kQtcName, "Qualcomm ATI compressed texture", "qtc",
                                               nullptr);
    }
    g_qtcFormat.store(format, std::memory_order_release);
}

void RefreshQtcFormat() {
    g_qtcFormat.store(FreeImage_GetFIFFromFormat(kQtcName), std::memory_order_release);
}

FREE_IMAGE_FORMAT QtcFormat() { return static_cast<FREE_IMAGE_FORMAT>(g_qtcFormat.load(std::memory_order_acquire)); }

FREE_IMAGE_FORMAT ToFreeImageFormat(Image::ImageType type) {
    switch (type) {
    case Image::BMP:
        return FIF_BMP;
    case Image::ICO:
        return FIF_ICO;
    case Image::JPEG:
        return FIF_JPEG;
    case Image::PNG:
        return FIF_PNG;
    case Image::GIF:
        return FIF_GIF;
    case Image::QTC:
        return QtcFormat();
    }
    return FIF_UNKNOWN;
}

FREE_IMAGE_FORMAT FormatFromExtension(std::u16string_view path) {
    const std::size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos) {
        return FIF_UNKNOWN;
    }
    // FreeImage matches the extension lists without regard to case. It walks each list with strtok, whose state
    // is shared by the whole process, so loader threads asking at once would read each other's lists.
    const std::string name = "x" + platform::Utf16ToUtf8(path.substr(dot));
    static std::mutex extensionLookup;
    FREE_IMAGE_FORMAT format;
    {
        const std::lock_guard<std::mutex> lock(extensionLookup);
        format = FreeImage_GetFIFFromFilename(name.c_str());
    }
    return IsEngineFormat(format) ? format : FIF_UNKNOWN;
}

FREE_IMAGE_FORMAT FormatFromContent(const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr) {
        return FIF_UNKNOWN;
    }
    if (count >= 4 && std::memcmp(bytes, "QTC1", 4) == 0) {
        return QtcFormat();
    }
    return FormatOfSignature({bytes, count});
}

Image::BitmapPtr Decode(FREE_IMAGE_FORMAT format, const std::uint8_t* bytes, std::size_t count) {
    if (bytes == nullptr) {
        return nullptr;
    }
    return DecodeAdmitted(Admit(format, {bytes, count}));
}

Image::BitmapPtr DecodeReduced(FREE_IMAGE_FORMAT format, const std::uint8_t* bytes, std::size_t count,
                               std::uint32_t shortSide, int& fullWidth, int& fullHeight) {
    if (bytes == nullptr) {
        return nullptr;
    }
    const std::optional<Admission> admission = AdmitReduced(format, {bytes, count}, shortSide);
    Image::BitmapPtr bitmap = DecodeAdmitted(admission);
    if (bitmap) {
        fullWidth = static_cast<int>(admission->full().width);
        fullHeight = static_cast<int>(admission->full().height);
    }
    return bitmap;
}

}  // namespace ondrel::image
