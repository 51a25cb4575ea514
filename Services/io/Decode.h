#pragma once
// The decoding steps that the image loaders share: probe the file through the imaging helpers, decode it with
// the engine's decoder or convert the probed picture into a 32-bit image of at most 512 x 512, and prepare it as
// a texture (padded, or scaled when padding fails) with the texture coordinates of the picture.

#include "Bstrlib/BString.h"
#include "Bitmap.h"
#include "ondrel/Image.h"
#include "ondrel/RectF.h"

#include <boost/intrusive_ptr.hpp>

#include <functional>

namespace Parvel::IO {

// What one load asks for.
struct DecodeRequest {
    Bstrlib::BString path;
    bool rescale = false;            // scale to power-of-two sides
    bool resize = false;             // pad to power-of-two sides (scale only when that fails)
    bool useImagingFactory = false;  // convert through the imaging helpers whatever the size
};

// What one load gives: its own image and coordinates, handed to the loader on the UI thread.
struct DecodedPicture {
    boost::intrusive_ptr<ondrel::Image> image;
    ondrel::RectF textureCoords{};
};

// Where the pictures come from: the imaging helpers and the engine's decoder (tests put in their own).
class ImageSource {
public:
    virtual ~ImageSource() = default;
    // The file opened through the imaging helpers; null when it does not open.
    virtual Imaging::BitmapPtr Probe(const Bstrlib::BString& path) = 0;
    // The file decoded by the engine's decoder into `image`.
    virtual bool LoadFile(const Bstrlib::BString& path, ondrel::Image& image) = 0;
    // The probed picture fitted into 512 x 512 (aspect kept, never enlarged) in 32-bit pixels.
    virtual bool Convert(const Imaging::BitmapPtr& probe, ondrel::Image& image) = 0;
};

// The imaging helpers and the engine's decoder. Any thread; keeps no state.
ImageSource& PlatformImageSource();

// Which pictures go through the imaging helpers: sides of 512 or more, or only those above 512.
enum class LargePicture { From512, Above512 };

// Runs the steps for `request` into `picture`; false when the file cannot be read or decoded or the texture
// cannot be prepared. `stopBeforeTexture`, when given, is asked once before the texture preparation of a
// request that wants one; true ends the load there (false result).
bool Decode(ImageSource& source, const DecodeRequest& request, LargePicture large, DecodedPicture& picture,
            const std::function<bool()>& stopBeforeTexture = {});

}  // namespace Parvel::IO
