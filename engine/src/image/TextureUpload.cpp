/*
 * Creates GL textures from pixels in memory. GenerateTexture leaves the new name bound, and
 * SetTextureParameters and UploadLevel act on whatever is bound to GL_TEXTURE_2D, so it must come
 * first with no other binding in between. Both CreateTexture forms go through CreateAlignedTexture
 * and differ in the row alignment they pass.
 */
#include "image/TextureUpload.h"

#include "image/ImageEnvironment.h"
#include "ondrel/Debug.h"
#include "ondrel/Image.h"

#include <FreeImage.h>

namespace ondrel {
namespace image {

GLuint GenerateTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    // GL never hands out 0 as a new name, so 0 tells callers that generation failed.
    if (name != 0) {
        glBindTexture(GL_TEXTURE_2D, name);
    }
    return name;
}

void SetTextureParameters(GLint minification) {
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

bool UploadLevel(GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                 const void* pixels, GLint alignment) {
    // Errors left behind by earlier calls must not be taken for this upload's.
    while (glGetError() != GL_NO_ERROR) {
    }
    // GL steps from row to row by this alignment: a row of 5 RGB pixels has 15 bytes, read as 15
    // with alignment 1 but as 16 with 4. A wrong value skews the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexImage2D(GL_TEXTURE_2D, level, internalFormat, width, height, 0, format, type, pixels);
    // glTexImage2D returns nothing, so its failure shows only in the error flag.
    return glGetError() == GL_NO_ERROR;
}

namespace {

bool CreateAlignedTexture(int internalFormat, int width, int height, unsigned format, unsigned type,
                          const void* pixels, GLint alignment, boost::shared_ptr<TextureResource>& texture) {
    // A GL context belongs to one thread at a time, so a call from elsewhere is refused, not just
    // reported.
    if (!OnUiThread()) {
        Diagnose(u"[Parvel][Error] CreateTexture isn't in UI Thread\n");
        return false;
    }
    const GLuint name = GenerateTexture();
    if (name == 0) {
        return false;
    }
    if (!UploadLevel(0, internalFormat, width, height, format, type, pixels, alignment)) {
        ONDREL_ASSERT(false, u"Image", 810);
        glDeleteTextures(1, &name);
        return false;
    }
    SetTextureParameters(GL_LINEAR);
    // The caller's pointer changes only here, so after a failure it still holds its earlier
    // texture.
    texture.reset(new TextureResource(name));
    return true;
}

}  // namespace
}  // namespace image

bool Image::CreateTexture(int internalFormat, int width, int height, unsigned format, unsigned type,
                          const unsigned char* pixels, boost::shared_ptr<TextureResource>& texture) {
    // Alignment 1 means the rows must be packed without padding.
    return image::CreateAlignedTexture(internalFormat, width, height, format, type, pixels, 1, texture);
}

bool Image::CreateTexture(int internalFormat, unsigned format, unsigned type, FIBITMAP* bitmap,
                          boost::shared_ptr<TextureResource>& texture) {
    if (bitmap == nullptr || FreeImage_GetBits(bitmap) == nullptr) {
        return false;
    }
    // FreeImage pads every row to a multiple of 4 bytes.
    return image::CreateAlignedTexture(internalFormat, static_cast<int>(FreeImage_GetWidth(bitmap)),
                                       static_cast<int>(FreeImage_GetHeight(bitmap)), format, type,
                                       FreeImage_GetBits(bitmap), 4, texture);
}

}  // namespace ondrel
