#pragma once
// GL settings shared by the drawables of this folder. Every drawable sets the state its draw relies on: these
// helpers cover the texture units, which a draw with several units would otherwise leave behind for the next.

#include "ondrel/GLESTexture.h"
#include "ondrel/Matrix4.h"
#include "ondrel/RectF.h"

#include <cstdint>

namespace ondrel::render {

// "UV" (left, top, right, bottom) as the four coordinates of a quad in triangle-strip order.
TextureCoords TextureCoordsOf(const RectF& uv);

// A colour byte as a GL_FIXED component: 255 gives 65535, just under 1.0.
constexpr std::int32_t ColorComponent(std::uint8_t byte) { return std::int32_t{byte} * 257; }

// Loads the world transform (rows first, translation in the last column) as the model-view matrix.
void LoadModelView(const Matrix4& world);

// How many texture units the current context offers.
unsigned TextureUnitCount();

// Turns texturing and the texture coordinate array off on the unit (leaving it active).
void DisableTextureUnit(unsigned unit);

// Turns texturing and the texture coordinate array off on every unit from `first` on, then makes unit 0
// active for both texture and client state.
void DisableTextureUnits(unsigned first);

// Makes the unit active for both texture and client state.
void SelectTextureUnit(unsigned unit);

}  // namespace ondrel::render
