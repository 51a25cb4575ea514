#include "DrawState.h"

#include <GLES/gl.h>

namespace ondrel::render {

TextureCoords TextureCoordsOf(const RectF& uv) {
    const std::int32_t left = uv.x.raw();
    const std::int32_t top = uv.y.raw();
    // The last two members are the right and bottom edges, not a width and height.
    const std::int32_t right = uv.width.raw();
    const std::int32_t bottom = uv.height.raw();
    return {left, top, left, bottom, right, top, right, bottom};
}

void LoadModelView(const Matrix4& world) {
    GLfixed columns[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            columns[4 * column + row] = world(row, column).raw();
        }
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixx(columns);
}

}  // namespace ondrel::render
