/*
 * Turns a picture file into an engine image prepared for use as a texture. Decode probes the file
 * first; the probed size or the request's flag then picks which of the ImageSource's two readers
 * fills the image, and padding or scaling follows if asked for. The image is built in a local and
 * reaches the caller only after the last step has succeeded. PlatformImageSource supplies the
 * source backed by Imaging and the engine.
 */
#include "Decode.h"

#include "Imaging.h"

#include <cstdint>

namespace Parvel::IO {
namespace {

constexpr unsigned kLargeSide = 512;

class PlatformSource final : public ImageSource {
public:
    Imaging::BitmapPtr Probe(const Bstrlib::BString& path) override {
        Imaging::BitmapPtr probe;
        return Imaging::CreateImageFromFile(path, &probe) >= 0 ? probe : nullptr;
    }
    bool LoadFile(const Bstrlib::BString& path, ondrel::Image& image) override { return image.LoadFile(path); }
    bool Convert(const Imaging::BitmapPtr& probe, ondrel::Image& image) override {
        return Imaging::CreateEngineImage(probe, image) >= 0;
    }
};

bool IsLarge(const Imaging::BitmapPtr& probe, LargePicture large) {
    // No probe counts as not large, so the engine's decoder still gets its try at the file.
    if (!probe) return false;
    const unsigned width = probe->GetWidth();
    const unsigned height = probe->GetHeight();
    // A 512 x 300 picture is large under From512 but not under Above512; 513 x 300 is large under
    // both.
    return large == LargePicture::From512 ? width >= kLargeSide || height >= kLargeSide
                                          : width > kLargeSide || height > kLargeSide;
}

// The share of a padded side that the picture covers, in single precision, truncated to 16.16.
tarnwell::fixed Share(int picture, int padded) {
    const float ratio = static_cast<float>(picture) / static_cast<float>(padded);
    // 300 of 512 gives 0.5859375, stored as raw 38400.
    return tarnwell::fixed::FromRaw(static_cast<std::int32_t>(ratio * 65536.0f));
}

}  // namespace

ImageSource& PlatformImageSource() {
    static PlatformSource source;
    return source;
}

bool Decode(ImageSource& source, const DecodeRequest& request, LargePicture large, DecodedPicture& picture,
            const std::function<bool()>& stopBeforeTexture) {
    const Imaging::BitmapPtr probe = source.Probe(request.path);
    boost::intrusive_ptr<ondrel::Image> image(new ondrel::Image);
    if (!request.useImagingFactory && !IsLarge(probe, large)) {
        if (!source.LoadFile(request.path, *image)) return false;
    } else if (!probe || !source.Convert(probe, *image)) {
        return false;
    }
    const tarnwell::fixed one = tarnwell::fixed::FromInt(1);
    picture.textureCoords = ondrel::RectF{tarnwell::fixed{}, tarnwell::fixed{}, one, one};
    bool rescale = request.rescale;
    if ((request.resize || rescale) && stopBeforeTexture && stopBeforeTexture()) return false;
    if (request.resize) {
        // Read before the padding, which changes the image's own sides.
        const int width = image->GetWidth();
        const int height = image->GetHeight();
        if (image->ResizeForTexture()) {
            picture.textureCoords.width = Share(width, image->GetWidth());
            picture.textureCoords.height = Share(height, image->GetHeight());
        } else {
            // The coordinates stay at the full 0 to 1, as scaling leaves no border.
            rescale = true;
        }
    }
    if (rescale && !image->RescaleForTexture()) return false;
    picture.image = std::move(image);
    return true;
}

}  // namespace Parvel::IO
