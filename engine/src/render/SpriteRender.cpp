// GLESSprite2D's draw: colour from the render opacity, the world transform, depth, cull and blend settings,
// then one textured, untextured or multi-texture quad.

#include "ondrel/GLESSprite2D.h"

#include "DrawState.h"
#include "ondrel/Debug.h"
#include "ondrel/MovieClip.h"
#include "ondrel/ResourceCache.h"

#include <GLES/gl.h>

namespace ondrel {

namespace {

// Report lines: a failed load at the first draw, a GL error after the multi-texture draw.
constexpr int kRenderLoadLine = 227;
constexpr int kEnvironmentDrawLine = 291;

}  // namespace

bool GLESSprite2D::TextureWanted() const {
    if (!opacity_.IsAnimated()) {
        return true;
    }
    const MovieClip* clip = GetMovieClip();
    return clip != nullptr && clip->GetCurrentFrame() > 0;
}

void GLESSprite2D::Render(RenderContext* context) {
    if (!GetEffectiveVisible() || renderOpacity_.raw() == 0) {
        return;
    }
    if (texture_ == nullptr && texturePath_.Get().length() != 0) {
        // Keyframed opacity has no value before the clip's first frame: nothing to draw yet.
        if (!TextureWanted()) {
            return;
        }
        if (!ResourceCache::Instance().GetTexture(texturePath_.Get(), texture_)) {
            Debug::AssertFailure(u"loaded", u"GLESSprite2D", kRenderLoadLine);
        }
    }
    for (int vertex = 0; vertex < 4; ++vertex) {
        colors_[4 * vertex + 3] = renderOpacity_.raw();
    }
    render::LoadModelView(worldTransform_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FIXED, 0, vertices_.data());
    glColorPointer(4, GL_FIXED, 0, colors_.data());
    glEnableClientState(GL_COLOR_ARRAY);
    SetDepthCullAndBlend();

    if (texture_ != nullptr) {
        // The sprite's own texture excludes the environments: unit 0 alone.
        render::DisableTextureUnits(1);
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_TEXTURE_2D);
        glTexCoordPointer(2, GL_FIXED, 0, textureCoords_.data());
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glBindTexture(GL_TEXTURE_2D, texture_->GetName());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        return;
    }
    if (environments_.empty()) {
        render::DisableTextureUnits(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        return;
    }
    DrawWithEnvironments(context);
}

void GLESSprite2D::SetDepthCullAndBlend() const {
    if (depthWrite_.Get() == 0) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(static_cast<GLenum>(depthWrite_.Get()));
    }
    if (cullFace_.Get() == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(static_cast<GLenum>(cullFace_.Get()));
    }
    glEnable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(sourceBlend_.Get()), static_cast<GLenum>(destBlend_.Get()));
}

void GLESSprite2D::DrawWithEnvironments(RenderContext* context) {
    // Units that no environment sets up this draw must not add what an earlier draw left on them.
    const unsigned units = render::TextureUnitCount();
    const unsigned count = static_cast<unsigned>(environments_.size());
    for (unsigned unit = 0; unit < count; ++unit) {
        if (!environments_[unit]->Apply(context, unit) && unit < units) {
            render::DisableTextureUnit(unit);
        }
    }
    for (unsigned unit = count; unit < units; ++unit) {
        render::DisableTextureUnit(unit);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (glGetError() != GL_NO_ERROR) {
        Debug::AssertFailure(u"glGetError() == GL_NO_ERROR", u"GLESSprite2D", kEnvironmentDrawLine);
    }
    for (unsigned unit = 0; unit < count; ++unit) {
        const GLESTexture* environment = environments_[unit];
        if (!environment->IsTextureSet() || !environment->GetVisible()) {
            continue;
        }
        glClientActiveTexture(GL_TEXTURE0 + unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    // The next drawable expects unit 0 active, as the stage set it up.
    render::SelectTextureUnit(0);
}

}  // namespace ondrel
