#pragma once
// The picture the imaging helpers hand around: a decoded bitmap, shared by whoever holds it, and the encoder
// and encoded bytes of the encoding step.

#include "ondrel/Image.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Imaging {

class Bitmap {
public:
    explicit Bitmap(ondrel::Image::BitmapPtr bitmap) : m_Bitmap(std::move(bitmap)) {}

    unsigned GetWidth() const;
    unsigned GetHeight() const;
    FIBITMAP* Get() const { return m_Bitmap.get(); }

private:
    ondrel::Image::BitmapPtr m_Bitmap;
};
using BitmapPtr = std::shared_ptr<const Bitmap>;

// The image library's number of the encoder's format.
struct EncoderClsid {
    int format = -1;
};

using EncodedBytes = std::vector<std::uint8_t>;

}  // namespace Imaging
