/*
 * Maps a script's encoder number to the MIME type that GetEncoderClsid looks up.
 */
#include "EncoderType.h"

namespace Parvel::IO {

std::u16string_view MimeTypeOf(int encoderType) {
    // The cast accepts any int; 7, for example, matches no case and reaches the empty result
    // below.
    switch (static_cast<EncoderType>(encoderType)) {
    case EncoderType::BMP:
        return u"image/bmp";
    case EncoderType::JPEG:
        return u"image/jpeg";
    case EncoderType::GIF:
        return u"image/gif";
    case EncoderType::TIFF:
        return u"image/tiff";
    case EncoderType::PNG:
        return u"image/png";
    }
    return {};
}

}  // namespace Parvel::IO
