#include "ondrel/GLESBaseCamera.h"

#include "ondrel/RenderContext.h"
#include "platform/DebugOutput.h"

#include <GLES/gl.h>

namespace ondrel {

void GLESBaseCamera::ApplyViewport(const RectF& viewport, const Matrix4& projection, const RenderContext& context) {
    GLsizei height = viewport.height.ToInt();
    if (height < 1) {
        // GL refuses a negative height and a zero one would leave the division by the height to GL's
        // viewport transform; draw one row instead.
        platform::OutputDebugString(u"ooxxoo Prevent divied by zero ooxxoo\n");
        height = 1;
    }
    glViewport(viewport.x.ToInt(), viewport.y.ToInt() - height + context.GetSurfaceRect()->bottom,
               viewport.width.ToInt(), height);

    // Stored rows first; GL takes columns first.
    GLfixed columns[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            columns[4 * column + row] = projection(row, column).raw();
        }
    }
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixx(columns);
}

}  // namespace ondrel
