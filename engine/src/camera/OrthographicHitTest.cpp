/*
 * Hit-tests a node's rectangle with one view unit per window pixel. The window point is shifted
 * into the view, carried back through the inverse of the node's world matrix and compared with the
 * bounds there. A matrix without an inverse counts as a miss.
 */
#include "ondrel/GLESOrthographicCamera.h"

#include "ondrel/Wrapping.h"

namespace ondrel {

using tarnwell::fixed;

Vector2 GLESOrthographicCamera::MapWindowPoint(const Point& point, const RectF& viewport, fixed viewLeft,
                                               fixed viewTop) {
    // The viewport's x is its left edge in window pixels, so a point on that edge maps to the view's left edge.
    const fixed x = WrappingAdd(WrappingSubtract(fixed::FromInt(point.x), viewport.x), viewLeft);
    // Window y grows downwards and view y upwards: with viewTop and viewport.y at 0, row 100
    // becomes -100.
    const fixed y = WrappingSubtract(WrappingSubtract(viewTop, fixed::FromInt(point.y)), viewport.y);
    return Vector2{x, y};
}

bool GLESOrthographicCamera::HitTestPlane(const Vector2& cameraPoint, const Matrix4& world, const RectF& bounds,
                                          fixed* u, fixed* v) {
    Matrix4 inverse;
    if (!Matrix4::Inverse(world, inverse)) {
        return false;
    }
    const Vector3 local = inverse.TransformPoint(Vector3(cameraPoint.x, cameraPoint.y, fixed()));
    const fixed x = local.GetX();
    const fixed y = local.GetY();
    const fixed right = WrappingAdd(bounds.x, bounds.width);
    const fixed bottom = WrappingAdd(bounds.y, bounds.height);
    // A hit needs a negative height, with bounds.y as the top; points on an edge miss.
    const bool hit = bounds.x < x && x < right && bottom < y && y < bounds.y;
    // A hit implies a non-zero width and height, so the divisions are defined. Top 0, height -40
    // and y -10 give v = 0.25.
    if (hit && u != nullptr && v != nullptr) {
        *u = WrappingSubtract(x, bounds.x) / bounds.width;
        *v = WrappingSubtract(y, bounds.y) / bounds.height;
    }
    return hit;
}

}  // namespace ondrel
