/*
 * Checks the engine's matrix builders: the orthographic projection by transforming two screen
 * corners, the perspective projection and the look-at view element by element against the
 * double-precision reference in CameraTestMath.h. Degenerate input must make a builder return
 * false and leave its target as it was, which is shown by starting from a recognisable matrix.
 * Tolerances allow for 16.16 truncation and are wider where small numbers are multiplied by large
 * ones.
 */
#include "CameraTestMath.h"

#include "ondrel/GLESBaseCamera.h"
#include "ondrel/GLES3DCamera.h"
#include "ondrel/Matrix4.h"
#include "ondrel/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace cameratest;
using ondrel::GLESPerspectiveCamera;
using ondrel::Matrix4;
using ondrel::Vector3;
using ondrel::ViewVolume;
using tarnwell::fixed;

ViewVolume Volume(double left, double right, double top, double bottom, double nearPlane, double farPlane) {
    return ViewVolume{Fx(left), Fx(right), Fx(top), Fx(bottom), Fx(nearPlane), Fx(farPlane)};
}

// Element by element within `relative` of the reference (and a small absolute floor for the zeros).
void ExpectNear(const Matrix4& actual, const Mat& expected, double relative, const std::string& label) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double want = expected[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // The relative part scales with the element and the 2e-3 floor, about 131 raw units,
            // covers expected zeros. For an element of 2.4142 at 5e-3 the allowance is about
            // 0.014.
            EXPECT_NEAR(Dbl(actual(i, j)), want, std::fabs(want) * relative + 2e-3)
                << label << " element (" << i << ", " << j << ")";
        }
    }
}

// A matrix no builder produces, to see that a refused build leaves its target alone.
Matrix4 Sentinel() {
    Matrix4 m;
    m(1, 3) = fixed::FromInt(7);
    return m;
}

TEST(OrthographicProjection, DefaultViewVolumeMapsTheScreenOntoTheDeviceSquare) {
    Matrix4 projection;
    // The arguments run left, right, top, bottom, near, far. Bottom is -640 because y grows
    // upwards, so the screen's top, y = 0, must land on +1.
    ASSERT_TRUE(projection.SetOrthographic(Fx(0), Fx(480), Fx(0), Fx(-640), Fx(-1), Fx(1)));
    const Vector3 topLeft = projection.TransformPoint(V(0, 0, 0));
    const Vector3 bottomRight = projection.TransformPoint(V(480, -640, 0));
    // 2 / 640 truncates to 204 raw units, which drifts by a few pixels' worth at the far edge.
    EXPECT_NEAR(Dbl(topLeft.GetX()), -1.0, 1e-2);
    EXPECT_NEAR(Dbl(topLeft.GetY()), 1.0, 1e-2);
    EXPECT_NEAR(Dbl(bottomRight.GetX()), 1.0, 1e-2);
    // 204 raw units are 0.0031128, and 640 of them make 1.9922 instead of 2, so the bottom edge
    // lands near -0.992, just within 1e-2.
    EXPECT_NEAR(Dbl(bottomRight.GetY()), -1.0, 1e-2);
}

TEST(PerspectiveProjection, MatchesTheTextbookFrustum) {
    struct Case {
        const char* label;
        double left, right, top, bottom, nearPlane, farPlane, angle;
    };
    // The edges count through their ratio, giving aspects of 0.75, 1, 1.33 and -0.75. In the last
    // case the bottom lies below zero, the aspect turns negative and so does element (0, 0), about
    // -3.219, which mirrors x.
    const Case cases[] = {
        {"camera defaults with a portrait screen", 0, 480, 0, 640, 0.1, 100, 45},
        {"square, wide angle", -100, 100, -100, 100, 1, 10, 90},
        {"landscape, narrow angle, far near plane", 0, 640, 0, 480, 5, 500, 30},
        {"inherited edges mirror x", 0, 480, 0, -640, 0.1, 100, 45},
    };
    for (const Case& c : cases) {
        Matrix4 projection;
        ASSERT_TRUE(GLESPerspectiveCamera::BuildProjection(
            Volume(c.left, c.right, c.top, c.bottom, c.nearPlane, c.farPlane), Fx(c.angle), projection))
            << c.label;
        // Height is bottom minus top, the reverse of the orthographic volume, so the usual edges
        // of 0 and 640 give a positive aspect.
        const double aspect = (c.right - c.left) / (c.bottom - c.top);
        ExpectNear(projection, Perspective(c.angle, aspect, c.nearPlane, c.farPlane), 5e-3, c.label);
    }
}

TEST(PerspectiveProjection, DegenerateVolumesAreRefusedAndLeaveTheMatrix) {
    struct Case {
        const char* label;
        ViewVolume volume;
        double angle;
    };
    // The first three would divide by zero in the projection: far minus near, the height, or an
    // aspect of 0. A near plane at 0 divides by nothing but makes element (2, 3) zero and (2, 2)
    // -1, so points at different distances would share one depth.
    const Case cases[] = {
        {"near equals far", Volume(0, 480, 0, 640, 5, 5), 45},
        {"top equals bottom", Volume(0, 480, 100, 100, 0.1, 100), 45},
        {"zero width", Volume(200, 200, 0, 640, 0.1, 100), 45},
        {"near plane at zero", Volume(0, 480, 0, 640, 0, 100), 45},
    };
    for (const Case& c : cases) {
        Matrix4 projection = Sentinel();
        EXPECT_FALSE(GLESPerspectiveCamera::BuildProjection(c.volume, Fx(c.angle), projection)) << c.label;
        EXPECT_EQ(projection, Sentinel()) << c.label;
    }
}

TEST(PerspectiveView, MatchesTheTextbookLookAt) {
    struct Case {
        const char* label;
        Vec eye, centre, up;
    };
    // With the default eye at z = -1 the camera looks along positive z, so its right-hand axis is
    // -x. The third case shows that the up vector needs neither unit length nor a right angle to
    // the line of sight.
    const Case cases[] = {
        {"camera defaults", {0, 0, -1}, {0, 0, 0}, {0, 1, 0}},
        {"oblique", {3, 4, 5}, {1, -2, 0}, {0, 1, 0}},
        {"tilted up vector", {-2, 1, 8}, {0, 0, 0}, {0.5, 1, 0}},
    };
    for (const Case& c : cases) {
        Matrix4 view;
        ASSERT_TRUE(GLESPerspectiveCamera::BuildView(V(c.eye[0], c.eye[1], c.eye[2]),
                                                     V(c.centre[0], c.centre[1], c.centre[2]),
                                                     V(c.up[0], c.up[1], c.up[2]), view))
            << c.label;
        ExpectNear(view, LookAt(c.eye, c.centre, c.up), 1e-3, c.label);

        // The eye lands on the origin and the centre straight ahead on the negative z axis.
        const Vector3 eye = view.TransformPoint(V(c.eye[0], c.eye[1], c.eye[2]));
        const Vector3 centre = view.TransformPoint(V(c.centre[0], c.centre[1], c.centre[2]));
        // A look-at matrix turns and moves but does not scale, so the distance survives. For the
        // oblique case it is sqrt(4 + 36 + 25), about 8.06, and the centre must land near z =
        // -8.06.
        const double distance = std::sqrt(Dot(Sub(c.centre, c.eye), Sub(c.centre, c.eye)));
        EXPECT_NEAR(Dbl(eye.GetX()), 0.0, 5e-3) << c.label;
        EXPECT_NEAR(Dbl(eye.GetZ()), 0.0, 5e-3) << c.label;
        EXPECT_NEAR(Dbl(centre.GetX()), 0.0, 5e-3) << c.label;
        EXPECT_NEAR(Dbl(centre.GetY()), 0.0, 5e-3) << c.label;
        EXPECT_NEAR(Dbl(centre.GetZ()), -distance, 5e-3 * distance) << c.label;
    }
}

TEST(PerspectiveView, DegenerateLookAtIsRefusedAndLeavesTheMatrix) {
    struct Case {
        const char* label;
        Vector3 eye, centre, up;
    };
    // The first case leaves no direction to normalise; in the other two the cross product of
    // direction and up is zero, so there is no sideways axis.
    const Case cases[] = {
        {"eye on the centre", V(1, 2, 3), V(1, 2, 3), V(0, 1, 0)},
        {"up along the line of sight", V(0, 0, -1), V(0, 0, 0), V(0, 0, 2)},
        {"zero up vector", V(0, 0, -1), V(0, 0, 0), V(0, 0, 0)},
    };
    for (const Case& c : cases) {
        Matrix4 view = Sentinel();
        EXPECT_FALSE(GLESPerspectiveCamera::BuildView(c.eye, c.centre, c.up, view)) << c.label;
        EXPECT_EQ(view, Sentinel()) << c.label;
    }
}

}  // namespace
