/*
 * Crops an image to its centred square, resizes it for a texture and keeps the texture with the
 * fraction the square fills.
 */
#include "ContactPicture.h"

namespace Parvel::services::contacts {

void* ContactPicture::s_pvSwigType = nullptr;

void ContactPicture::Clear() {
    m_Texture.reset();
    m_UV = ondrel::RectF{};
}

bool ContactPicture::SetFromImage(ondrel::Image& image) {
    m_Texture.reset();
    m_UV = ondrel::RectF{tarnwell::fixed::FromInt(0), tarnwell::fixed::FromInt(0), tarnwell::fixed::FromInt(1),
                         tarnwell::fixed::FromInt(1)};
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (width < height) {
        // Sum and difference share parity, so the halves lie exactly one width apart: 100 x 160
        // keeps rows 30 to 130.
        if (!image.Crop(0, (height - width) / 2, width, (height + width) / 2)) return false;
    } else if (width > height) {
        if (!image.Crop((width - height) / 2, 0, (width + height) / 2, height)) return false;
    }
    const int side = width < height ? width : height;
    if (!image.ResizeForTexture()) return false;
    // The image's width is now the resized one, while side is the square's: 100 in 128 gives
    // 0.78125.
    m_UV.width = tarnwell::fixed::FromFloat(static_cast<float>(side) / static_cast<float>(image.GetWidth()));
    m_UV.height = tarnwell::fixed::FromFloat(static_cast<float>(side) / static_cast<float>(image.GetHeight()));
    image.GetTexture(m_Texture);
    return m_Texture != nullptr;
}

}  // namespace Parvel::services::contacts
