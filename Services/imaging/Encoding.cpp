/*
 * Turns a picture into encoded bytes and delivers them to a file or a property stream. Both routes
 * look up the format by MIME type, have EncodeImage convert the picture and save it in memory, and
 * only then touch their target, so a picture that cannot be encoded leaves the file or stream
 * alone. The one piece of shared mutable state is the atomic counter behind the temporary names,
 * which keeps encodings on several threads apart.
 */
#include "Imaging.h"

#include "platform/Files.h"

#include <FreeImage.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>

namespace Imaging {
namespace {

struct Encoder {
    std::u16string_view mimeType;
    FREE_IMAGE_FORMAT format;
};

// The installed encoders, looked up by exact MIME type.
constexpr std::array<Encoder, 5> kEncoders{{
    {u"image/bmp", FIF_BMP},
    {u"image/jpeg", FIF_JPEG},
    {u"image/gif", FIF_GIF},
    {u"image/tiff", FIF_TIFF},
    {u"image/png", FIF_PNG},
}};

// A copy at a depth the format's writer takes: 8-bit palette for GIF, 24 bits for JPEG, else 32 bits for a
// transparent picture and 24 for an opaque one.
ondrel::Image::BitmapPtr ConvertForWriter(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap) {
    // The quantizer is given 24-bit colour whatever depth the source has; alpha is lost in this
    // step.
    if (format == FIF_GIF) {
        ondrel::Image::BitmapPtr wide(FreeImage_ConvertTo24Bits(bitmap));
        if (!wide) return nullptr;
        return ondrel::Image::BitmapPtr(FreeImage_ColorQuantize(wide.get(), FIQ_WUQUANT));
    }
    // JPEG has no alpha channel, so a transparent picture is reduced to 24 bits for it. Either
    // conversion returns a new bitmap even when the depth already matches, so the shared source
    // stays unchanged and the result is freed on its own.
    const bool transparent = format != FIF_JPEG && FreeImage_IsTransparent(bitmap) != FALSE;
    return ondrel::Image::BitmapPtr(transparent ? FreeImage_ConvertTo32Bits(bitmap) : FreeImage_ConvertTo24Bits(bitmap));
}

// A name beside the destination that no other encoding in this process uses at the same time.
std::u16string TemporaryPathBeside(std::u16string_view path) {
    static std::atomic<unsigned> counter{0};
    // Each call draws a different number, so two threads writing "a.png" get, for instance,
    // "a.png.encoding-0" and "a.png.encoding-1". The suffix is plain ASCII, which makes the
    // character-by-character widening below exact.
    const std::string suffix = ".encoding-" + std::to_string(counter.fetch_add(1));
    std::u16string temporary(path);
    temporary.append(suffix.begin(), suffix.end());
    return temporary;
}

HRESULT WriteFile(std::u16string_view path, const EncodedBytes& bytes) {
    auto file = platform::File::Open(path, platform::FileAccess::Write, platform::FileDisposition::CreateAlways);
    if (!file) return platform::HRESULT_FROM_WIN32(static_cast<platform::LONG>(file.error()));
    auto written = file->Write(bytes.data(), bytes.size());
    if (!written) return platform::HRESULT_FROM_WIN32(static_cast<platform::LONG>(written.error()));
    // Flushed explicitly so that a late write error is returned from here and keeps
    // EncodeImageToFile from moving the file over the destination.
    const platform::FileError flushed = file->Flush();
    if (flushed != platform::FileError::None) return platform::HRESULT_FROM_WIN32(static_cast<platform::LONG>(flushed));
    return platform::S_OK;
}

}  // namespace

HRESULT GetEncoderClsid(std::u16string_view mimeType, EncoderClsid* encoder) {
    const auto found = std::find_if(kEncoders.begin(), kEncoders.end(),
                                    [mimeType](const Encoder& candidate) { return candidate.mimeType == mimeType; });
    // On failure the caller's struct is not written: a fresh EncoderClsid keeps its -1, which
    // EncodeImage refuses.
    if (found == kEncoders.end() || encoder == nullptr) return E_FAIL;
    encoder->format = found->format;
    return platform::S_OK;
}

// The writer follows `encoder`, while `mimeType` only decides whether the quality applies, so both
// must name the same format. For JPEG a quality of 0 becomes 1 and 150 becomes 100; a flag of 0
// would select the writer's default quality instead. `encoded` is replaced only on success.
HRESULT EncodeImage(EncoderClsid encoder, const BitmapPtr& image, std::u16string_view mimeType, long quality,
                    EncodedBytes* encoded) {
    // FIF_BMP is 0, so the test must be for negative numbers and not for zero.
    if (image == nullptr || image->Get() == nullptr || encoded == nullptr || encoder.format < 0) return E_FAIL;
    const auto format = static_cast<FREE_IMAGE_FORMAT>(encoder.format);
    // The writer's flags carry the JPEG quality (1 to 100); other formats take their defaults.
    const int flags = mimeType == u"image/jpeg" ? static_cast<int>(std::clamp(quality, 1L, 100L)) : 0;
    const ondrel::Image::BitmapPtr converted = ConvertForWriter(format, image->Get());
    if (!converted) return E_FAIL;
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (memory == nullptr) return E_FAIL;
    HRESULT result = E_FAIL;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(format, converted.get(), memory, flags) != FALSE &&
        FreeImage_AcquireMemory(memory, &data, &size) != FALSE) {
        // The acquired pointer leads into the memory stream's own buffer, so the bytes are copied
        // out before FreeImage_CloseMemory frees it.
        encoded->assign(data, data + size);
        result = platform::S_OK;
    }
    FreeImage_CloseMemory(memory);
    return result;
}

HRESULT EncodeImageToFile(const Bstrlib::BString& path, std::u16string_view mimeType, const BitmapPtr& image,
                          long quality) {
    if (image == nullptr) return E_FAIL;
    EncoderClsid encoder;
    HRESULT result = GetEncoderClsid(mimeType, &encoder);
    if (result < 0) return result;
    EncodedBytes encoded;
    result = EncodeImage(encoder, image, mimeType, quality, &encoded);
    if (result < 0) return result;
    const std::u16string destination(Bstrlib::View(path));
    const std::u16string temporary = TemporaryPathBeside(destination);
    result = WriteFile(temporary, encoded);
    if (result >= 0) {
        const platform::FileError moved = platform::ReplaceFile(temporary, destination);
        if (moved != platform::FileError::None) result = platform::HRESULT_FROM_WIN32(static_cast<platform::LONG>(moved));
    }
    // Covers a failed write and a failed move alike; the deletion's own outcome is dropped so that
    // the caller receives the earlier error.
    if (result < 0) static_cast<void>(platform::DeleteFile(temporary));
    return result;
}

HRESULT EncodeImageToStream(platform::pim::PropertyStream* stream, std::u16string_view mimeType,
                            const BitmapPtr& image) {
    if (stream == nullptr || image == nullptr) return E_FAIL;
    EncoderClsid encoder;
    HRESULT result = GetEncoderClsid(mimeType, &encoder);
    if (result < 0) return result;
    EncodedBytes encoded;
    result = EncodeImage(encoder, image, mimeType, 50, &encoded);
    if (result < 0) return result;
    platform::DWORD written = 0;
    result = stream->Write(encoded.data(), static_cast<platform::DWORD>(encoded.size()), &written);
    if (result < 0) return result;
    // Reached only after a successful Write, and its result becomes the function's, so a failed
    // commit is reported as a failure.
    return stream->Commit();
}

}  // namespace Imaging
