#include "Imaging.h"

#include "ondrel/Image.h"

#include <boost/intrusive_ptr.hpp>

namespace Imaging {

HRESULT CreateImageFromFile(const Bstrlib::BString& path, BitmapPtr* image) {
    if (image == nullptr) return E_FAIL;
    image->reset();
    // The engine's decoder checks every file before the image library sees it.
    const boost::intrusive_ptr<ondrel::Image> decoded(new ondrel::Image);
    if (!decoded->LoadFile(path)) return E_FAIL;
    ondrel::Image::BitmapPtr bitmap = decoded->TakeBitmap();
    if (!bitmap) return E_FAIL;
    *image = std::make_shared<const Bitmap>(std::move(bitmap));
    return platform::S_OK;
}

}  // namespace Imaging
