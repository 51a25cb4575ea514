#pragma once
// Uploads into OpenGL ES textures. The unpack alignment is set for every upload, so that rows are read as the
// caller laid them out and never past the end of the pixels. UI thread only.

#include <GLES/gl.h>

namespace ondrel::image {

// A new texture name, bound to GL_TEXTURE_2D; 0 when the GL gives none (no current context).
GLuint GenerateTexture();
// Sets the bound texture's filters and repeat wrapping.
void SetTextureParameters(GLint minification);
// Uploads one level of the bound texture from rows aligned to `alignment` bytes; false when the GL refuses it.
bool UploadLevel(GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLenum format, GLenum type,
                 const void* pixels, GLint alignment);

}  // namespace ondrel::image
