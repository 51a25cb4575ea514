#pragma once
// The encodings scripts choose by number, and the MIME type that selects each one's encoder.

#include <string_view>

namespace Parvel::IO {

enum class EncoderType { BMP = 0, JPEG = 1, GIF = 2, TIFF = 3, PNG = 4 };

// "image/bmp" ... "image/png"; empty for any other value, which no encoder matches.
std::u16string_view MimeTypeOf(int encoderType);

}  // namespace Parvel::IO
