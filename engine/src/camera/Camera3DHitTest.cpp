#include "ondrel/GLES3DCamera.h"

#include "ondrel/Vector3F.h"
#include "ondrel/Wrapping.h"

#include <array>

namespace ondrel {

using tarnwell::fixed;

namespace {

// The window point at `depth` (0 near, 1 far) through the inverse projection over the viewport; false for a
// point at infinity (w = 0).
bool Unproject(const Vector2& point, fixed depth, const RectF& viewport, const Matrix4& inverse, Vector3& out) {
    const fixed one = fixed::FromInt(1);
    const fixed two = fixed::FromInt(2);
    const std::array<fixed, 4> device = {
        WrappingSubtract(two * WrappingSubtract(point.x, viewport.x) / viewport.width, one),
        WrappingSubtract(two * WrappingSubtract(point.y, viewport.y) / viewport.height, one),
        WrappingSubtract(two * depth, one),
        one,
    };
    std::array<fixed, 4> result;
    for (int row = 0; row < 4; ++row) {
        fixed sum;
        for (int k = 0; k < 4; ++k) {
            sum = WrappingAdd(sum, inverse(row, k) * device[static_cast<std::size_t>(k)]);
        }
        result[static_cast<std::size_t>(row)] = sum;
    }
    const fixed w = result[3];
    if (w == fixed()) {
        return false;
    }
    out = Vector3(result[0] / w, result[1] / w, result[2] / w);
    return true;
}

Vector3F Difference(Vector3F a, const Vector3F& b) {
    a -= b;
    return a;
}

// The ray against the triangle (v0, v1, v2): true with the barycentric weights of v1 and v2 when the ray
// meets it at or in front of its origin.
bool IntersectTriangle(const Vector3F& origin, const Vector3F& direction, const Vector3F& v0, const Vector3F& v1,
                       const Vector3F& v2, float& first, float& second) {
    const Vector3F edge1 = Difference(v1, v0);
    const Vector3F edge2 = Difference(v2, v0);
    const Vector3F p = Vector3F::CrossProduct(direction, edge2);
    const float determinant = Vector3F::DotProduct(edge1, p);
    if (determinant == 0.0f) {
        return false;
    }
    const float inverse = 1.0f / determinant;
    const Vector3F s = Difference(origin, v0);
    const float a = Vector3F::DotProduct(s, p) * inverse;
    if (a < 0.0f || a > 1.0f) {
        return false;
    }
    const Vector3F q = Vector3F::CrossProduct(s, edge1);
    const float b = Vector3F::DotProduct(direction, q) * inverse;
    if (b < 0.0f || b > 1.0f || a + b > 1.0f) {
        return false;
    }
    // A quad behind the camera is not on screen, so it cannot be hit.
    if (Vector3F::DotProduct(edge2, q) * inverse < 0.0f) {
        return false;
    }
    first = a;
    second = b;
    return true;
}

}  // namespace

Vector2 GLESPerspectiveCamera::MapWindowPoint(const Point& point, const RectF& viewport) {
    return Vector2{fixed::FromInt(point.x), WrappingSubtract(viewport.height, fixed::FromInt(point.y))};
}

bool GLESPerspectiveCamera::HitTestRay(const Vector2& cameraPoint, const RectF& viewport, const Matrix4& projection,
                                       const Matrix4& world, const Vector3 (&corners)[4], fixed* u, fixed* v) {
    const fixed x = cameraPoint.x;
    const fixed y = cameraPoint.y;
    if (x < viewport.x || x >= WrappingAdd(viewport.x, viewport.width) || y < viewport.y ||
        y >= WrappingAdd(viewport.y, viewport.height)) {
        return false;
    }
    Matrix4 inverse;
    Vector3 nearPoint;
    Vector3 farPoint;
    if (!Matrix4::Inverse(projection, inverse) || !Unproject(cameraPoint, fixed(), viewport, inverse, nearPoint) ||
        !Unproject(cameraPoint, fixed::FromInt(1), viewport, inverse, farPoint)) {
        return false;
    }
    const Vector3F origin(nearPoint);
    const Vector3F direction = Difference(Vector3F(farPoint), origin).Normalize();

    Vector3F c[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = Vector3F(world.TransformPoint(corners[i]));
    }
    float first = 0.0f;
    float second = 0.0f;
    // The first triangle weighs c2 (across) and c1 (down); the second weighs them from the opposite corner.
    if (!IntersectTriangle(origin, direction, c[0], c[2], c[1], first, second)) {
        if (!IntersectTriangle(origin, direction, c[3], c[1], c[2], first, second)) {
            return false;
        }
        first = 1.0f - first;
        second = 1.0f - second;
    }
    if (u != nullptr && v != nullptr) {
        *u = fixed::FromFloat(first);
        *v = fixed::FromFloat(second);
    }
    return true;
}

}  // namespace ondrel
