#pragma once
// ContactPicture: a contact's picture as the lists draw it: a square texture and the part of it that holds the
// picture (left 0, top 0, then the picture's sides as fractions of the texture's). Copies share the texture.

#include "ondrel/Image.h"
#include "ondrel/RectF.h"
#include "ondrel/TextureResource.h"

#include <boost/shared_ptr.hpp>

namespace Parvel::services::contacts {

class ContactPicture {
public:
    // Makes the texture from the largest centred square of the decoded image (the image is cropped and padded
    // on the way). Whether a texture was obtained.
    bool SetFromImage(ondrel::Image& image);
    // Releases the texture and zeroes the rectangle.
    void Clear();

    const boost::shared_ptr<ondrel::TextureResource>& GetTexture() const { return m_Texture; }
    const ondrel::RectF& GetUV() const { return m_UV; }
    bool HasTexture() const { return m_Texture != nullptr; }

    static void* s_pvSwigType;

private:
    boost::shared_ptr<ondrel::TextureResource> m_Texture;
    ondrel::RectF m_UV{};
};

}  // namespace Parvel::services::contacts
