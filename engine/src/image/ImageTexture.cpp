#include "ondrel/Image.h"

#include "image/Dither.h"
#include "image/ImageEnvironment.h"

#include <GLES/gl.h>

#include <algorithm>

namespace ondrel {

using image::Diagnose;
using image::OnUiThread;

namespace {

// A copy at 8 bits per channel: 32 bits when the picture is transparent, else 24 (null when FreeImage cannot
// convert it). Pictures of 16 bits per channel or per grey sample keep each sample's high byte; other sample
// types are scaled into range first.
Image::BitmapPtr ToTextureDepth(FIBITMAP* source) {
    switch (FreeImage_GetImageType(source)) {
    case FIT_BITMAP:
        return Image::BitmapPtr(FreeImage_IsTransparent(source) ? FreeImage_ConvertTo32Bits(source)
                                                                : FreeImage_ConvertTo24Bits(source));
    case FIT_RGB16:
        return Image::BitmapPtr(FreeImage_ConvertTo24Bits(source));
    case FIT_RGBA16:
        return Image::BitmapPtr(FreeImage_ConvertTo32Bits(source));
    case FIT_UINT16: {
        // Grey samples keep their high byte, as every other 16-bit sample does; scaling them to their own
        // range would change the picture's contrast.
        const Image::BitmapPtr grey(FreeImage_ConvertTo8Bits(source));
        return grey ? ToTextureDepth(grey.get()) : nullptr;
    }
    default: {
        const Image::BitmapPtr standard(FreeImage_ConvertToStandardType(source, TRUE));
        return standard ? ToTextureDepth(standard.get()) : nullptr;
    }
    }
}

}  // namespace

bool Image::GetTexture(boost::shared_ptr<TextureResource>& texture) {
    const bool onUiThread = OnUiThread();
    if (!onUiThread) {
        Diagnose(u"[Parvel][Error] GetTexture isn't in UI Thread\n");
    }
    if (texture_) {
        texture = texture_;
        return true;
    }
    if (!onUiThread) {
        return false;
    }
    if (compressed_) {
        if (const auto* path = std::get_if<Bstrlib::BString>(&pending_)) {
            UploadQtcFile(*path);
        } else if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&pending_)) {
            UploadQtc(bytes->data(), bytes->size());
            pending_ = std::monostate{};
        }
        if (!texture_) {
            return false;
        }
        texture = texture_;
        return true;
    }
    if (!bitmap_) {
        return false;
    }
    const bool created = CreateBitmapTexture();
    texture = texture_;
    return created;
}

boost::shared_ptr<TextureResource> Image::ScriptGetTexture() {
    if (!OnUiThread()) {
        Diagnose(u"[Parvel][Error] ScriptGetTexture isn't in UI Thread\n");
    }
    boost::shared_ptr<TextureResource> texture;
    GetTexture(texture);
    return texture;
}

// Works on a temporary copy at the texture's size and depth; the bitmap itself stays for later edits.
bool Image::CreateBitmapTexture() {
    const int textureWidth = NextPowerTwo(std::min(GetWidth(), 512));
    const int textureHeight = NextPowerTwo(std::min(GetHeight(), 512));
    FIBITMAP* source = bitmap_.get();
    BitmapPtr scaled;
    if (GetWidth() != textureWidth || GetHeight() != textureHeight) {
        scaled.reset(FreeImage_Rescale(source, textureWidth, textureHeight, FILTER_BILINEAR));
        if (!scaled) {
            return false;
        }
        source = scaled.get();
    }
    BitmapPtr converted;
    const unsigned depth = FreeImage_GetBPP(source);
    if (FreeImage_GetImageType(source) != FIT_BITMAP || (depth != 24 && depth != 32)) {
        converted = ToTextureDepth(source);
        if (!converted) {
            return false;
        }
        source = converted.get();
    }
    const std::vector<std::uint16_t> texels = image::DitherTo16Bits(source);
    if (texels.empty()) {
        return false;
    }
    const auto* pixels = reinterpret_cast<const unsigned char*>(texels.data());
    if (FreeImage_GetBPP(source) == 24) {
        return CreateTexture(GL_RGB, textureWidth, textureHeight, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels, texture_);
    }
    return CreateTexture(GL_RGBA, textureWidth, textureHeight, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, pixels, texture_);
}

}  // namespace ondrel
