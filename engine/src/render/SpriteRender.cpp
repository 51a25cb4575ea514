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
    if (!nodeCold_->opacity.IsAnimated()) {
        return true;
    }
    const MovieClip* clip = GetMovieClip();
    return clip != nullptr && clip->GetCurrentFrame() > 0;
}

void GLESSprite2D::Render(RenderContext* context) {
    if (!GetEffectiveVisible() || renderOpacity_.raw() == 0) {
        return;
    }
    GLState untracked;
    GLState& gl = render::StateOf(context, untracked);
    const DrawSettings settings = drawSettings_.has_value() ? *drawSettings_ : ReadDrawSettings();
    if (texture_ == nullptr && settings.texturePathSet) {
        // Keyframed opacity has no value before the clip's first frame: nothing to draw yet.
        if (!TextureWanted()) {
            return;
        }
        if (!ResourceCache::Instance().GetTexture(spriteCold_->texturePath.Get(), texture_)) {
            Debug::AssertFailure(u"loaded", u"GLESSprite2D", kRenderLoadLine);
        }
        gl.ForgetActiveBinding();
    }
    // Written only when it changed: a page that stands still then leaves these lines clean, and a frame need not
    // write them back.
    if (colors_[3] != renderOpacity_.raw()) {
        for (int vertex = 0; vertex < 4; ++vertex) {
            colors_[4 * vertex + 3] = renderOpacity_.raw();
        }
    }
    render::LoadModelView(worldTransform_);
    gl.SetVertexArray(true);
    glVertexPointer(3, GL_FIXED, 0, vertices_.data());
    glColorPointer(4, GL_FIXED, 0, colors_.data());
    gl.SetColorArray(true);
    SetDepthCullAndBlend(gl, settings);

    if (texture_ != nullptr) {
        // The sprite's own texture excludes the environments: unit 0 alone.
        gl.DisableUnitsFrom(1);
        gl.SetTexEnv(0, GLState::TexEnv::Mode, GL_MODULATE);
        gl.EnableTexture(0, texture_->GetName(), textureCoords_.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        return;
    }
    if (environments_.empty()) {
        gl.DisableUnitsFrom(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        return;
    }
    DrawWithEnvironments(context, gl);
}

void GLESSprite2D::SetDepthCullAndBlend(GLState& gl, const DrawSettings& settings) const {
    gl.SetDepthTest(settings.depth);
    gl.SetCullFace(settings.cull);
    gl.SetBlend(settings.source, settings.destination);
}

void GLESSprite2D::DrawWithEnvironments(RenderContext* context, GLState& gl) {
    // Units that no environment sets up this draw must not add what an earlier draw left on them.
    const unsigned units = gl.UnitCount();
    const unsigned count = static_cast<unsigned>(environments_.size());
    for (unsigned unit = 0; unit < count; ++unit) {
        if (!environments_[unit]->Apply(context, unit) && unit < units) {
            gl.DisableTexture(unit);
        }
    }
    for (unsigned unit = count; unit < units; ++unit) {
        gl.DisableTexture(unit);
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
        gl.DisableTexture(unit);
        gl.SetTexEnv(unit, GLState::TexEnv::Mode, GL_REPLACE);
    }
    // The next drawable expects unit 0 active, as the stage set it up.
    gl.SelectUnit(0);
}

}  // namespace ondrel
