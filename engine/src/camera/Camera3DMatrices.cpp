/*
 * Builds the perspective and view matrices in fixed point. Each builder fills a local matrix and
 * writes its output only on success, so the caller keeps the old matrix when the input is
 * degenerate. The projection takes just the aspect ratio and the depth range from the view volume;
 * its opening comes from the viewing angle.
 */
#include "ondrel/GLES3DCamera.h"

#include "ondrel/Wrapping.h"

namespace ondrel {

using tarnwell::fixed;

namespace {

// π/360 in 16.16: degrees of the full viewing angle to radians of its half.
constexpr fixed kHalfDegreeInRadians = fixed::FromRaw(572);

Vector3 Negated(const Vector3& a) {
    return Vector3(WrappingNegate(a.GetX()), WrappingNegate(a.GetY()), WrappingNegate(a.GetZ()));
}

}  // namespace

bool GLESPerspectiveCamera::BuildProjection(const ViewVolume& volume, fixed viewingAngle, Matrix4& projection) {
    const fixed n = volume.nearPlane;
    const fixed f = volume.farPlane;
    const fixed width = WrappingSubtract(volume.right, volume.left);
    const fixed height = WrappingSubtract(volume.bottom, volume.top);
    const fixed depth = WrappingSubtract(f, n);
    if (height == fixed() || depth == fixed()) {
        return false;
    }
    // The ratio is signed: a view 480 wide that runs from 0 down to -640 gives -0.75, which flips
    // the sign of m(0, 0).
    const fixed aspect = width / height;
    const fixed ymax = n * fixed::Tan(viewingAngle * kHalfDegreeInRadians);
    const fixed xmax = ymax * aspect;
    const fixed two = fixed::FromInt(2);
    if (two * xmax == fixed() || two * ymax == fixed()) {
        return false;
    }
    const fixed twoN = two * n;
    Matrix4 m;
    m(0, 0) = twoN / (two * xmax);
    m(1, 1) = twoN / (two * ymax);
    m(2, 2) = WrappingNegate(WrappingAdd(f, n)) / depth;
    m(2, 3) = WrappingNegate(two * f * n) / depth;
    // Puts -z into w, so that the division by w shrinks distant points; m(3, 3) must be 0 for
    // that.
    m(3, 2) = fixed::FromInt(-1);
    m(3, 3) = fixed();
    projection = m;
    return true;
}

bool GLESPerspectiveCamera::BuildView(const Vector3& eye, const Vector3& centre, const Vector3& up, Matrix4& view) {
    Vector3 sight = centre;
    sight -= eye;
    const Vector3 forward = sight.Normalize();
    const Vector3 side = Vector3::CrossProduct(forward, up).Normalize();
    // Fails when eye and centre coincide or when up is parallel to the line of sight, as the cross
    // product is then zero.
    if (forward == Vector3() || side == Vector3()) {
        return false;
    }
    // Needs no Normalize, since side and forward are perpendicular unit vectors.
    const Vector3 upward = Vector3::CrossProduct(side, forward);
    const Vector3 back = Negated(forward);

    Matrix4 rotation;
    const Vector3* rows[3] = {&side, &upward, &back};
    for (int row = 0; row < 3; ++row) {
        rotation(row, 0) = rows[row]->GetX();
        rotation(row, 1) = rows[row]->GetY();
        rotation(row, 2) = rows[row]->GetZ();
    }
    const Vector3 away = Negated(eye);
    Matrix4 result;
    result(0, 3) = away.GetX();
    result(1, 3) = away.GetY();
    result(2, 3) = away.GetZ();
    result *= rotation;
    view = result;
    return true;
}

}  // namespace ondrel
