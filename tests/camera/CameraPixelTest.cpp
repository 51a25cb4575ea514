/*
 * Draws one red quad with fixed-point OpenGL ES calls, reads the pixels back and checks that the
 * camera hit tests agree with what was drawn, for an orthographic and a perspective setup. The
 * cameras' static functions are called directly, with no scene or camera object. The viewport and
 * projection go to GL first, then the quad is drawn inside the same frame, and the samples are
 * read afterwards. Drawing and hit test must get the same viewport, volume and world matrix, or
 * the comparison means nothing. A last test reads back the GL viewport itself, including heights
 * that round down to nothing.
 */
#include "CameraTestMath.h"
#include "PixelStage.h"

#include "kit/DebugOutputCapture.h"
#include "kit/HeadlessStage.h"
#include "ondrel/GLESBaseCamera.h"
#include "ondrel/GLES2DCamera.h"
#include "ondrel/GLES3DCamera.h"
#include "ondrel/Input.h"
#include "ondrel/Matrix4.h"
#include "ondrel/RectF.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace {

using namespace cameratest;
using ondrel::GLESBaseCamera;
using ondrel::GLESOrthographicCamera;
using ondrel::GLESPerspectiveCamera;
using ondrel::Matrix4;
using ondrel::Point;
using ondrel::RectF;
using ondrel::Vector3;
using testkit::HeadlessStage;
using testkit::PixelNear;
using testkit::Rgba;
using tarnwell::fixed;

// Draws the quad of four corners (c0, c1 down, c2 across, c3 opposite) in red under the world transform.
void DrawQuad(const Matrix4& world, const Vector3 (&corners)[4]) {
    GLfixed columns[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // GL wants the matrix column by column, while world is indexed by row and column. The
            // x translation world(0, 3) therefore goes to columns[12].
            columns[4 * column + row] = world(row, column).raw();
        }
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixx(columns);
    GLfixed vertices[12];
    for (int i = 0; i < 4; ++i) {
        vertices[3 * i] = corners[i].GetX().raw();
        vertices[3 * i + 1] = corners[i].GetY().raw();
        vertices[3 * i + 2] = corners[i].GetZ().raw();
    }
    glColor4x(0x10000, 0, 0, 0x10000);
    // GL keeps this pointer rather than a copy, so the draw call has to come before vertices goes
    // out of scope. The vertex array must already be enabled by the caller's frame.
    glVertexPointer(3, GL_FIXED, 0, vertices);
    // The strip forms the triangles 0-1-2 and 1-2-3, which is why the corners come as two left
    // ones and then two right ones.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// For every sample point, the drawn pixel is red exactly when the hit test hits there. The samples keep
// a few pixels away from the edges, where 16.16 rounding and the strict edge rule may differ by a pixel.
void ExpectPixelsAgreeWithHits(const std::array<int, 5>& xs, const std::array<int, 5>& ys,
                               const std::function<bool(const Point&)>& hit, const std::string& label) {
    int hits = 0;
    for (int x : xs) {
        for (int y : ys) {
            // ReadPixel counts rows from the bottom as GL does, window points count from the top:
            // y 0 is row kHeight - 1.
            const bool covered = PixelNear(testkit::ReadPixel(x, kHeight - 1 - y), kRed);
            const bool hitHere = hit(Point{x, y});
            EXPECT_EQ(covered, hitHere) << label << " at window point (" << x << ", " << y << ")";
            hits += hitHere ? 1 : 0;
        }
    }
    // Agreement alone would also hold if nothing were drawn and nothing were hit. Nine hits out of
    // 25 samples rule that out, so callers must choose the first and last value on both axes
    // outside the node.
    EXPECT_EQ(hits, 9) << label << ": the inner three by three samples lie on the node";
}

class CameraPixelTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no GL call runs without a working
    // stage.
    void SetUp() override { ASSERT_TRUE(stage_.initialized()); }

    HeadlessStage stage_{kWidth, kHeight};
};

TEST_F(CameraPixelTest, OrthographicHitsWhereTheNodeIsDrawn) {
    struct Case {
        const char* label;
        RectF viewport;
        int shift;  // how far right the viewport moves everything, in window pixels
    };
    const Case cases[] = {{"full-screen viewport", Rect(0, 0, 480, 640), 0},
                          {"viewport moved right", Rect(60, 0, 480, 640), 60}};
    const Vector3 corners[4] = {Vector3(Fx(0), Fx(0), Fx(0)), Vector3(Fx(0), Fx(-80), Fx(0)),
                                Vector3(Fx(50), Fx(0), Fx(0)), Vector3(Fx(50), Fx(-80), Fx(0))};
    Matrix4 world;
    // One unit is one pixel here, so the tile covers x 100..150 and window y 200..280. The samples
    // lie 5 pixels outside these edges and 4 inside; with the shift of 60 the tile covers x
    // 160..210.
    world(0, 3) = Fx(100);
    world(1, 3) = Fx(-200);
    Matrix4 projection;
    ASSERT_TRUE(projection.SetOrthographic(Fx(0), Fx(480), Fx(0), Fx(-640), Fx(-1), Fx(1)));

    for (const Case& c : cases) {
        stage_.RenderFrame([&] {
            GLESBaseCamera::ApplyViewport(c.viewport, projection, stage_.context());
            DrawQuad(world, corners);
        });
        const int s = c.shift;
        ExpectPixelsAgreeWithHits(
            {95 + s, 104 + s, 125 + s, 146 + s, 155 + s}, {195, 204, 240, 276, 285},
            [&](const Point& point) {
                // The mapping takes the volume and not the matrix, so these six values must stay
                // equal to those given to SetOrthographic above.
                const auto mapped = GLESOrthographicCamera::MapWindowPoint(
                    point, c.viewport, ondrel::ViewVolume{Fx(0), Fx(480), Fx(0), Fx(-640), Fx(-1), Fx(1)});
                return GLESOrthographicCamera::HitTestPlane(mapped, world, Rect(0, 0, 50, -80), nullptr, nullptr);
            },
            c.label);
    }
}

TEST_F(CameraPixelTest, PerspectiveHitsWhereTheNodeIsDrawn) {
    const RectF viewport = Rect(0, 0, 480, 640);
    Matrix4 projection;
    Matrix4 view;
    ASSERT_TRUE(GLESPerspectiveCamera::BuildProjection(
        ondrel::ViewVolume{Fx(0), Fx(480), Fx(0), Fx(640), Fx(0.1), Fx(100)}, Fx(45), projection));
    // From five units away, with 45 degrees over 640 pixels, one unit is about 320 / (5 * tan
    // 22.5°) = 155 pixels. An unturned quad would reach from x 85 to 395.
    ASSERT_TRUE(GLESPerspectiveCamera::BuildView(Vector3(Fx(0), Fx(0), Fx(5)), Vector3(), Vector3(Fx(0), Fx(1), Fx(0)),
                                                 view));
    // A quad turned a little about y, so the two triangles lie at different depths.
    Matrix4 world;
    world.SetRotation(fixed(), Fx(0.3), fixed());
    // The view is applied after the rotation, so the quad turns about its own centre and not about
    // the eye. The result already contains the view, and both the drawing and the ray test use it.
    world *= view;
    const Vector3 corners[4] = {Vector3(Fx(-1), Fx(1), Fx(0)), Vector3(Fx(-1), Fx(-1), Fx(0)),
                                Vector3(Fx(1), Fx(1), Fx(0)), Vector3(Fx(1), Fx(-1), Fx(0))};

    stage_.RenderFrame([&] {
        GLESBaseCamera::ApplyViewport(viewport, projection, stage_.context());
        DrawQuad(world, corners);
    });
    // The quad covers roughly x 85..395 and y 155..485 of the window, its nearer side larger.
    ExpectPixelsAgreeWithHits(
        {60, 120, 240, 360, 420}, {140, 200, 320, 440, 500},
        [&](const Point& point) {
            return GLESPerspectiveCamera::HitTestRay(GLESPerspectiveCamera::MapWindowPoint(point, viewport), viewport,
                                                     projection, world, corners, nullptr, nullptr);
        },
        "turned quad");
}

TEST_F(CameraPixelTest, ViewportFollowsTheSurfaceAndNeverHasAnEmptyHeight) {
    struct Case {
        const char* label;
        RectF viewport;
        std::array<GLint, 4> expected;
        bool reported;
    };
    // The expected y is counted from the bottom and fits 640 + y - height: 640 + 300 - 100 = 840,
    // and 640 + 20 - 1 = 659. Fractions are dropped, so 10.75 becomes 10 and a height of 0.5
    // becomes 0, which is then raised to 1.
    const Case cases[] = {
        {"whole surface", Rect(0, 0, 480, 640), {0, 0, 480, 640}, false},
        {"inner area", Rect(10.75, 300, 200, 100), {10, 840, 200, 100}, false},
        {"half a pixel high", Rect(10, 20, 200, 0.5), {10, 659, 200, 1}, true},
        {"negative height", Rect(0, 0, 480, -3), {0, 639, 480, 1}, true},
    };
    for (const Case& c : cases) {
        // The capture must exist before ApplyViewport runs, and a new one for each row keeps a
        // message from counting for the next row.
        testkit::DebugOutputCapture output;
        GLESBaseCamera::ApplyViewport(c.viewport, Matrix4(), stage_.context());
        std::array<GLint, 4> actual{};
        glGetIntegerv(GL_VIEWPORT, actual.data());
        EXPECT_EQ(actual, c.expected) << c.label;
        // The text is compared whole, spelling included. Rows with a usable height must not
        // produce it.
        EXPECT_EQ(output.text() == u"ooxxoo Prevent divied by zero ooxxoo\n", c.reported) << c.label;
    }
}

}  // namespace
