#pragma once
// Imaging: free functions that open an image file, make a scaled copy of a picture and encode a picture into a
// file or a stream in a format chosen by MIME type. Files are decoded by the engine's image decoder (so they
// pass its checks), scaled bilinearly and encoded with the image library. Every function returns a result code
// (negative = failure) and keeps no state; any thread.

#include "Bitmap.h"
#include "Bstrlib/BString.h"
#include "platform/ContactStore.h"
#include "platform/Errors.h"

#include <string_view>

namespace ondrel {
class Image;
}

namespace Imaging {

using platform::HRESULT;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// The pixel format of a scaled bitmap.
enum class PixelFormat { Any = 0, Argb32 = 1 };

// Decodes the file at a device path. E_FAIL when it cannot be read or decoded.
HRESULT CreateImageFromFile(const Bstrlib::BString& path, BitmapPtr* image);

// A copy of `source` fitted into maxWidth x maxHeight: with the aspect kept both sides scale by the smaller
// ratio, and a picture that fits keeps its size unless enlarging is allowed; without it the box is taken as it
// is (enlarging) or cut to the picture's own sides. E_FAIL for a null source.
HRESULT CreateScaledBitmap(const BitmapPtr& source, unsigned maxWidth, unsigned maxHeight, bool keepAspect,
                           bool allowEnlarging, PixelFormat format, BitmapPtr* scaled);
HRESULT CreateScaledImage(const BitmapPtr& source, unsigned maxWidth, unsigned maxHeight, bool keepAspect,
                          bool allowEnlarging, BitmapPtr* scaled);
// Fills `target` with the picture fitted into 512 x 512 (aspect kept, never enlarged) in 32-bit pixels.
HRESULT CreateEngineImage(const BitmapPtr& source, ondrel::Image& target);
// CreateScaledImage, then EncodeImageToFile of the copy.
HRESULT SaveScaledImage(const BitmapPtr& source, const Bstrlib::BString& path, std::u16string_view mimeType,
                        unsigned width, unsigned height, bool keepAspect, bool allowEnlarging, long quality);

// The encoder for a MIME type (exact, case-sensitive); E_FAIL when none matches.
HRESULT GetEncoderClsid(std::u16string_view mimeType, EncoderClsid* encoder);
// Encodes into a temporary file beside `path` and moves it over `path` once the encoding succeeded, so a failed
// encoding leaves an existing destination as it was.
HRESULT EncodeImageToFile(const Bstrlib::BString& path, std::u16string_view mimeType, const BitmapPtr& image,
                          long quality);
// Encodes with quality 50, writes the bytes to the stream and commits it. E_FAIL for a null stream or image.
HRESULT EncodeImageToStream(platform::pim::PropertyStream* stream, std::u16string_view mimeType,
                            const BitmapPtr& image);
// Encodes the picture into `encoded`; the quality counts for "image/jpeg" only.
HRESULT EncodeImage(EncoderClsid encoder, const BitmapPtr& image, std::u16string_view mimeType, long quality,
                    EncodedBytes* encoded);

}  // namespace Imaging
