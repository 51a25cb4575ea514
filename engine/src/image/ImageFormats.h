#pragma once
// The picture formats the engine takes from FreeImage: BMP, ICO, JPEG, PNG and GIF, plus the QTC1 texture
// container, which the engine registers with FreeImage at start-up (ondrelInitialize) so that the library
// recognises it by extension and content. Every other format FreeImage knows counts as unknown here.

#include "ondrel/Image.h"

#include <FreeImage.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ondrel::image {

// Registers the QTC1 format unless FreeImage already knows it (as it does after an earlier start-up while the
// library stayed loaded), and remembers its number.
void RegisterQtcFormat();
// Forgets the number when FreeImage no longer knows the format (after FreeImage shut down).
void RefreshQtcFormat();
// FreeImage's number of the QTC1 format; FIF_UNKNOWN while it is not registered.
FREE_IMAGE_FORMAT QtcFormat();

// FreeImage's number of an engine format (FIF_UNKNOWN for QTC while unregistered, and for other values).
FREE_IMAGE_FORMAT ToFreeImageFormat(Image::ImageType type);
// The engine format of a device path's extension (the text after the last '.'), compared without regard to
// case; FIF_UNKNOWN when it names none.
FREE_IMAGE_FORMAT FormatFromExtension(std::u16string_view path);
// The engine format whose signature the content starts with; FIF_UNKNOWN when none.
FREE_IMAGE_FORMAT FormatFromContent(const std::uint8_t* bytes, std::size_t count);

// Decodes a picture of a known format through the guard (image/guard/Admission.h); null when the guard
// refuses it, FreeImage fails or complains, or memory runs out.
Image::BitmapPtr Decode(FREE_IMAGE_FORMAT format, const std::uint8_t* bytes, std::size_t count);
// The same for a picture shown small (AdmitReduced): a JPEG decoded reduced as far as its shorter side stays
// at least `shortSide`. The picture's own sides go to fullWidth and fullHeight.
Image::BitmapPtr DecodeReduced(FREE_IMAGE_FORMAT format, const std::uint8_t* bytes, std::size_t count,
                               std::uint32_t shortSide, int& fullWidth, int& fullHeight);

}  // namespace ondrel::image
