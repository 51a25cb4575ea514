#include "ondrel/GLES2DCamera.h"

#include "ondrel/Wrapping.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace ondrel {

using tarnwell::fixed;

namespace {

// A distance of window pixels in view units, where `viewSpan` units fill `viewportSpan` pixels; one unit per
// pixel for a viewport without extent.
fixed ToViewUnits(fixed pixels, fixed viewSpan, fixed viewportSpan) {
    if (viewportSpan == fixed() || viewSpan == viewportSpan) {
        return pixels;
    }
    const std::int64_t units = std::int64_t{pixels.raw()} * viewSpan.raw() / viewportSpan.raw();
    return fixed::FromRaw(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(units, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

}  // namespace

Vector2 GLESOrthographicCamera::MapWindowPoint(const Point& point, const RectF& viewport, const ViewVolume& view) {
    // The viewport's x is its left edge in window pixels, so a point on that edge maps to the view's left edge;
    // its y counts upwards as GL's does, so the viewport's top edge lies at minus y.
    const fixed across = fixed::FromInt(point.x) - viewport.x;
    const fixed down = fixed::FromInt(point.y) + viewport.y;
    const fixed x = view.left + ToViewUnits(across, WrappingSubtract(view.right, view.left), viewport.width);
    const fixed y = view.top - ToViewUnits(down, WrappingSubtract(view.top, view.bottom), viewport.height);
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
    const bool hit = bounds.x < x && x < right && bottom < y && y < bounds.y;
    if (hit && u != nullptr && v != nullptr) {
        *u = WrappingSubtract(x, bounds.x) / bounds.width;
        *v = WrappingSubtract(y, bounds.y) / bounds.height;
    }
    return hit;
}

}  // namespace ondrel
