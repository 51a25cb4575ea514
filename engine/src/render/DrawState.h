#pragma once
// Helpers shared by the drawables: texture coordinates, colour components, the model-view matrix, and the
// GL state record a draw asks for the state it relies on.

#include "ondrel/GLESTexture.h"
#include "ondrel/GLState.h"
#include "ondrel/Matrix4.h"
#include "ondrel/RectF.h"
#include "ondrel/RenderContext.h"

#include <cstdint>

namespace ondrel::render {

// "UV" (left, top, right, bottom) as the four coordinates of a quad in triangle-strip order.
TextureCoords TextureCoordsOf(const RectF& uv);

// A colour byte as a GL_FIXED component: 255 gives 65535, just under 1.0.
constexpr std::int32_t ColorComponent(std::uint8_t byte) { return std::int32_t{byte} * 257; }

// Loads the world transform (rows first, translation in the last column) as the model-view matrix.
void LoadModelView(const Matrix4& world);

// The GL state record of the context's pass; without a context, `untracked` (a fresh record, which passes
// every request on to GL).
inline GLState& StateOf(RenderContext* context, GLState& untracked) {
    return context != nullptr ? context->GetGLState() : untracked;
}

}  // namespace ondrel::render
