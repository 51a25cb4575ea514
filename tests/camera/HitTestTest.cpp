/*
 * Checks how a window pixel becomes a hit on a quad, for both cameras. The orthographic tests map
 * the pixel into the view volume with MapWindowPoint and hand the result to HitTestPlane, which
 * takes a world matrix and flat bounds. The perspective tests use a fixture that builds projection
 * and view with the engine, while the pixel to probe comes from the double-precision reference in
 * CameraTestMath.h, so the two computations check each other. Both hit tests can report fractions,
 * u from the left and v from the top.
 */
#include "CameraTestMath.h"

#include "ondrel/GLESBaseCamera.h"
#include "ondrel/GLES2DCamera.h"
#include "ondrel/GLES3DCamera.h"
#include "ondrel/Input.h"
#include "ondrel/Matrix4.h"
#include "ondrel/RectF.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace cameratest;
using ondrel::GLESOrthographicCamera;
using ondrel::GLESPerspectiveCamera;
using ondrel::Matrix4;
using ondrel::Point;
using ondrel::RectF;
using ondrel::Vector2;
using ondrel::Vector3;
using tarnwell::fixed;

// Relies on a default Matrix4 being the identity: the loop replaces the first three diagonal
// elements and (3, 3) stays 1. Scale(0) therefore flattens all three axes and has no inverse,
// which the "scaled to nothing" case needs.
Matrix4 Scale(double factor) {
    Matrix4 m;
    for (int i = 0; i < 3; ++i) {
        m(i, i) = Fx(factor);
    }
    return m;
}

const RectF kScreen = Rect(0, 0, 480, 640);

// A view volume of the edges' extent at (left, top), y growing upwards.
ondrel::ViewVolume View(double left, double top, double width, double height) {
    // The bottom is top minus height because y grows upwards: View(-240, 320, 480, 640) runs from
    // -240 to 240 in x and from 320 down to -320 in y.
    return ondrel::ViewVolume{Fx(left), Fx(left + width), Fx(top), Fx(top - height), Fx(-1), Fx(1)};
}

TEST(OrthographicScreenToCamera, MapsWindowPixelsOntoTheViewEdges) {
    struct Case {
        const char* label;
        Point point;
        RectF viewport;
        ondrel::ViewVolume view;
        double x, y;
    };
    // Expected x is view left + (point x - viewport x) * view width / viewport width; y is view
    // top - (point y + viewport y) * view height / viewport height, so a viewport lying 50 pixels
    // down has y = -50. "View twice the viewport" gives (140 - 100) * 2 = 80 and -30 * 2 = -60.
    // Without a viewport extent the scale is 1: 30 + 5 = 35.
    const Case cases[] = {
        {"origin", {0, 0}, kScreen, View(0, 0, 480, 640), 0, 0},
        {"far corner", {480, 640}, kScreen, View(0, 0, 480, 640), 480, -640},
        {"shifted view", {10, 20}, kScreen, View(-240, 320, 480, 640), -230, 300},
        {"viewport's left edge is the view's left edge", {100, 5}, Rect(100, 0, 200, 640), View(0, 0, 200, 640), 0,
         -5},
        {"viewport's top edge is the view's top edge", {7, 50}, Rect(0, -50, 480, 300), View(0, 0, 480, 300), 7, 0},
        {"view twice the viewport", {140, 30}, Rect(100, 0, 240, 320), View(0, 0, 480, 640), 80, -60},
        {"view half the viewport, shifted", {60, 200}, Rect(0, 0, 480, 640), View(-40, 10, 240, 320), -10, -90},
        {"viewport without extent", {30, 40}, Rect(0, 0, 0, 0), View(5, 0, 480, 640), 35, -40},
    };
    for (const Case& c : cases) {
        const Vector2 mapped = GLESOrthographicCamera::MapWindowPoint(c.point, c.viewport, c.view);
        // Exact equality works because the scales in the table are 1, 2 and 1/2, which 16.16 holds
        // without rounding.
        EXPECT_EQ(mapped, (Vector2{Fx(c.x), Fx(c.y)})) << c.label;
    }
}

TEST(OrthographicHitTest, StrictlyInsideTheBoundsWithFractions) {
    struct Case {
        const char* label;
        Matrix4 world;
        RectF bounds;
        Point point;
        bool hit;
        double u, v;
    };
    // Bounds start at their top-left corner and have a negative height, since y grows upwards. For
    // "near its bottom right", pixel (149, 279) is (149, -279) in the camera and (49, -79) in the
    // node, so u = 49 / 50 = 0.98 and v = 79 / 80. The edge cases are misses because the bounds
    // are open on those sides.
    const Case cases[] = {
        {"screen-sized node at its centre", Matrix4(), Rect(0, 0, 480, -640), {240, 320}, true, 0.5, 0.5},
        {"screen-sized node, last pixel", Matrix4(), Rect(0, 0, 480, -640), {479, 639}, true, 479.0 / 480, 639.0 / 640},
        {"on the left edge", Matrix4(), Rect(0, 0, 480, -640), {0, 320}, false, 0, 0},
        {"on the top edge", Matrix4(), Rect(0, 0, 480, -640), {240, 0}, false, 0, 0},
        {"on the right edge", Matrix4(), Rect(0, 0, 480, -640), {480, 320}, false, 0, 0},
        {"moved node at its centre", Translation(100, -200, 0), Rect(0, 0, 50, -80), {125, 240}, true, 0.5, 0.5},
        {"moved node, near its bottom right", Translation(100, -200, 0), Rect(0, 0, 50, -80), {149, 279}, true,
         0.98, 79.0 / 80},
        {"left of the moved node", Translation(100, -200, 0), Rect(0, 0, 50, -80), {99, 240}, false, 0, 0},
        {"below the moved node", Translation(100, -200, 0), Rect(0, 0, 50, -80), {125, 281}, false, 0, 0},
        {"bounds offset in the node", Translation(100, -200, 0), Rect(-10, 10, 20, -20), {95, 195}, true, 0.25, 0.25},
        {"doubled node", Scale(2), Rect(0, 0, 100, -100), {150, 50}, true, 0.75, 0.25},
        {"doubled node beyond its own size", Scale(2), Rect(0, 0, 100, -100), {201, 50}, false, 0, 0},
        {"node scaled to nothing", Scale(0), Rect(0, 0, 100, -100), {0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Screen and view have the same extent here, so pixel (x, y) simply becomes (x, -y).
        const Vector2 point = GLESOrthographicCamera::MapWindowPoint(c.point, kScreen, View(0, 0, 480, 640));
        // -5 lies outside the 0 to 1 of a real fraction, so an output that was not written can be
        // recognised.
        fixed u = fixed::FromInt(-5);
        fixed v = fixed::FromInt(-5);
        EXPECT_EQ(GLESOrthographicCamera::HitTestPlane(point, c.world, c.bounds, &u, &v), c.hit) << c.label;
        if (c.hit) {
            // 1e-4 is about six raw 16.16 steps, room for the truncation in the inverse and the
            // division.
            EXPECT_NEAR(Dbl(u), c.u, 1e-4) << c.label;
            EXPECT_NEAR(Dbl(v), c.v, 1e-4) << c.label;
        } else {
            EXPECT_EQ(u, fixed::FromInt(-5)) << c.label << ": a miss writes no fractions";
        }
    }
}

TEST(OrthographicHitTest, FractionsNeedBothOutputs) {
    const Vector2 centre{Fx(240), Fx(-320)};
    fixed u = fixed::FromInt(-5);
    // A single output pointer still gets the hit reported but is left unwritten, so callers must
    // pass both or do without fractions.
    EXPECT_TRUE(GLESOrthographicCamera::HitTestPlane(centre, Matrix4(), Rect(0, 0, 480, -640), &u, nullptr));
    EXPECT_EQ(u, fixed::FromInt(-5));
    EXPECT_TRUE(GLESOrthographicCamera::HitTestPlane(centre, Matrix4(), Rect(0, 0, 480, -640), nullptr, nullptr));
}

// A 2 × 2 quad at the origin, seen from five units away by a portrait perspective camera.
class PerspectiveHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The edges matter here for their ratio, 480 / 640 = 0.75, which PixelOf repeats as its
        // aspect. A failed ASSERT in SetUp keeps the test body from running with unbuilt matrices.
        ASSERT_TRUE(GLESPerspectiveCamera::BuildProjection(
            ondrel::ViewVolume{Fx(0), Fx(480), Fx(0), Fx(640), Fx(0.1), Fx(100)}, Fx(45), projection_));
        ASSERT_TRUE(GLESPerspectiveCamera::BuildView(Vector3(Fx(0), Fx(0), Fx(5)), Vector3(), Vector3(Fx(0), Fx(1), Fx(0)),
                                                     view_));
    }

    // The window pixel showing the quad's point at the fractions across and down, by the reference projection.
    static Point PixelOf(double across, double down) {
        // Fractions 0 to 1 become x from -1 to 1 and y from 1 down to -1. Values outside that
        // range are allowed and land beside the quad: across = 1.2 gives x = 1.4.
        const Vec local{-1.0 + 2.0 * across, 1.0 - 2.0 * down, 0.0};
        const Mat view = LookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
        Vec eye{};
        for (int i = 0; i < 3; ++i) {
            eye[static_cast<std::size_t>(i)] = Dot({view[i][0], view[i][1], view[i][2]}, local) + view[i][3];
        }
        // Eye, angle, aspect and planes must stay equal to those in SetUp, or the pixel belongs to
        // another camera. PixelOf(0.1, 0.2) starts from (-0.8, 0.6, 0), reaches about (116.4,
        // 227.3) in the window and rounds to (116, 227).
        const auto window = ToWindow(Perspective(45, 0.75, 0.1, 100), eye, 480, 640);
        return Point{static_cast<std::int32_t>(std::lround(window[0])), static_cast<std::int32_t>(std::lround(window[1]))};
    }

    // The world argument must carry the quad's corners all the way into eye space; passing view_
    // alone places the quad untransformed at the origin.
    bool Hit(const Point& point, const Matrix4& world, const Vector3 (&corners)[4], fixed* u, fixed* v) const {
        return GLESPerspectiveCamera::HitTestRay(GLESPerspectiveCamera::MapWindowPoint(point, kScreen), kScreen,
                                                 projection_, world, corners, u, v);
    }

    Matrix4 projection_;
    Matrix4 view_;
    // Corner order is top left, bottom left, top right, bottom right. HitTestRay depends on it for
    // the direction of u and v.
    const Vector3 quad_[4] = {Vector3(Fx(-1), Fx(1), Fx(0)), Vector3(Fx(-1), Fx(-1), Fx(0)),
                              Vector3(Fx(1), Fx(1), Fx(0)), Vector3(Fx(1), Fx(-1), Fx(0))};
};

TEST_F(PerspectiveHitTest, RayMeetsTheQuadWithItsFractions) {
    struct Case {
        const char* label;
        double across, down;
        bool hit;
    };
    // The diagonal between corners 1 and 2 is where across + down = 1. The hits cover one side of
    // it (0.3), the other side (1.6) and the diagonal itself (the centre).
    const Case cases[] = {
        {"centre", 0.5, 0.5, true},
        {"upper left half", 0.1, 0.2, true},
        {"lower right half", 0.9, 0.7, true},
        {"right of the quad", 1.2, 0.5, false},
        {"above the quad", 0.5, -0.3, false},
    };
    // One pixel spans about 0.007 of the quad.
    constexpr double kTolerance = 0.012;
    for (const Case& c : cases) {
        fixed u;
        fixed v;
        const Point pixel = PixelOf(c.across, c.down);
        EXPECT_EQ(Hit(pixel, view_, quad_, &u, &v), c.hit) << c.label;
        if (c.hit) {
            EXPECT_NEAR(Dbl(u), c.across, kTolerance) << c.label;
            EXPECT_NEAR(Dbl(v), c.down, kTolerance) << c.label;
        }
    }
}

TEST_F(PerspectiveHitTest, MissesOutsideTheViewportBehindTheCameraAndWithoutInverse) {
    // The quad reaches 100 units each way while about 2 units either side of the centre are
    // visible vertically, so it fills the screen and a miss can come from the viewport check
    // alone. Horizontally, pixel 0 is inside and pixel 480 is already outside.
    const Vector3 huge[4] = {Vector3(Fx(-100), Fx(100), Fx(0)), Vector3(Fx(-100), Fx(-100), Fx(0)),
                             Vector3(Fx(100), Fx(100), Fx(0)), Vector3(Fx(100), Fx(-100), Fx(0))};
    EXPECT_TRUE(Hit({479, 320}, view_, huge, nullptr, nullptr));
    EXPECT_TRUE(Hit({0, 1}, view_, huge, nullptr, nullptr));
    EXPECT_FALSE(Hit({480, 320}, view_, huge, nullptr, nullptr));
    EXPECT_FALSE(Hit({-1, 320}, view_, huge, nullptr, nullptr));
    EXPECT_FALSE(Hit({240, 641}, view_, huge, nullptr, nullptr));

    // The view moves the origin to z = -5 and the extra 10 brings the quad to z = +5, behind an
    // eye that looks along negative z.
    Matrix4 behind = Translation(0, 0, 10);
    behind *= view_;
    EXPECT_FALSE(Hit({240, 320}, behind, quad_, nullptr, nullptr)) << "a quad behind the eye is not on screen";

    // Clearing the identity's diagonal leaves a matrix of zeros, which cannot be inverted to turn
    // the pixel into a ray. HitTestRay is called directly because Hit would pass projection_.
    Matrix4 zero;
    for (int i = 0; i < 4; ++i) {
        zero(i, i) = fixed();
    }
    EXPECT_FALSE(GLESPerspectiveCamera::HitTestRay(Vector2{Fx(240), Fx(320)}, kScreen, zero, view_, quad_, nullptr,
                                                   nullptr));

    // The centre ray runs straight through the origin where the four corners coincide, so the miss
    // is due to the missing area and not to the aim.
    const Vector3 flat[4] = {Vector3(), Vector3(), Vector3(), Vector3()};
    EXPECT_FALSE(Hit({240, 320}, view_, flat, nullptr, nullptr)) << "a quad without area";
}

}  // namespace
