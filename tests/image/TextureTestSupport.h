#pragma once
// GL tests of images: a headless stage whose context is current on the test's (UI) thread, and texture
// read-back by attaching a texture level to a framebuffer object.

#include "ImageTestSupport.h"

#include "kit/HeadlessStage.h"

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <optional>

namespace imagetest {

using testkit::Rgba;

// Reads w x h texels of a texture level, row 0 being the first row uploaded; none when the level cannot be
// attached to a framebuffer.
inline std::optional<std::vector<Rgba>> ReadTexture(GLuint name, int width, int height, int level = 0) {
    static const auto genFramebuffers =
        reinterpret_cast<PFNGLGENFRAMEBUFFERSOESPROC>(eglGetProcAddress("glGenFramebuffersOES"));
    static const auto bindFramebuffer =
        reinterpret_cast<PFNGLBINDFRAMEBUFFEROESPROC>(eglGetProcAddress("glBindFramebufferOES"));
    static const auto attachTexture =
        reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DOESPROC>(eglGetProcAddress("glFramebufferTexture2DOES"));
    static const auto checkStatus =
        reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>(eglGetProcAddress("glCheckFramebufferStatusOES"));
    static const auto deleteFramebuffers =
        reinterpret_cast<PFNGLDELETEFRAMEBUFFERSOESPROC>(eglGetProcAddress("glDeleteFramebuffersOES"));
    if (!genFramebuffers || !bindFramebuffer || !attachTexture || !checkStatus || !deleteFramebuffers) {
        return std::nullopt;
    }
    GLuint framebuffer = 0;
    genFramebuffers(1, &framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    attachTexture(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, name, level);
    std::optional<std::vector<Rgba>> texels;
    if (checkStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES) {
        texels.emplace(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels->data());
    }
    bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
    deleteFramebuffers(1, &framebuffer);
    return texels;
}

inline GLint MinificationFilter(GLuint name) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    return filter;
}

// ImageTest with a 64 x 64 headless stage current on the test's thread.
class TextureTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        ASSERT_TRUE(stage_.initialized());
    }

    // The w x h texels of a texture made by an image, checked to be readable (all zero when not).
    static std::vector<Rgba> Texels(const boost::shared_ptr<ondrel::TextureResource>& texture, int width,
                                    int height, int level = 0) {
        std::vector<Rgba> unreadable(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        EXPECT_TRUE(texture);
        if (!texture) {
            return unreadable;
        }
        auto texels = ReadTexture(texture->GetName(), width, height, level);
        EXPECT_TRUE(texels.has_value()) << "the texture cannot be read back";
        return texels.value_or(unreadable);
    }

    testkit::HeadlessStage stage_{64, 64};
};

}  // namespace imagetest
