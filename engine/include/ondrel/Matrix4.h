#pragma once
// Matrix4: a 4 × 4 matrix of 16.16 numbers for node transforms and cameras, stored row by row (element
// (row i, column j) at index 4i + j, translation in the last column), applied to column vectors.
// Products are those of tarnwell::fixed; sums wrap in 32 bits. Nothing here divides by zero: a singular
// matrix or degenerate projection bounds are reported as a false result.

#include "ondrel/Export.h"
#include "ondrel/Vector3.h"
#include "tarnwell/fixed.h"

#include <array>
#include <cstddef>

namespace ondrel {

class ONDREL_API Matrix4 {
public:
    // 1.0 on the diagonal, 0 elsewhere.
    static const Matrix4 Identity;

    // The identity.
    constexpr Matrix4() : m_Elements{} {
        for (int i = 0; i < 4; ++i) {
            (*this)(i, i) = tarnwell::fixed::FromRaw(65536);
        }
    }

    constexpr tarnwell::fixed& operator()(int row, int column) {
        return m_Elements[static_cast<std::size_t>(4 * row + column)];
    }
    constexpr tarnwell::fixed operator()(int row, int column) const {
        return m_Elements[static_cast<std::size_t>(4 * row + column)];
    }

    // Makes this matrix A the product B × A (A applies first, then B) and returns a copy of it. B may be this
    // matrix. Multiplying by the identity, or this being the identity, copies exactly.
    Matrix4 operator*=(const Matrix4& b);

    // Writes the rotation about x, then y, then z (radians) into the upper-left 3 × 3 block; the other
    // elements stay.
    void SetRotation(tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed z);

    // The first three rows applied to (x, y, z, 1); the fourth row is ignored (no division by w).
    Vector3 TransformPoint(const Vector3& point) const;

    // The inverse of `a` by Gauss-Jordan elimination in 16.16, each column pivoting on its entry of largest
    // magnitude. A matrix too close to singular for 16.16 to carry a meaningful inverse (a pivot that does not
    // stand well clear of the rounding error it has gathered, an exact zero included) gives false and leaves
    // `result` unchanged.
    static bool Inverse(const Matrix4& a, Matrix4& result);

    // Becomes the orthographic projection of the view edges and clipping planes (all divisions 16.16).
    // Equal left and right, top and bottom, or near and far give false and leave the matrix unchanged.
    bool SetOrthographic(tarnwell::fixed left, tarnwell::fixed right, tarnwell::fixed top, tarnwell::fixed bottom,
                         tarnwell::fixed nearPlane, tarnwell::fixed farPlane);

    // Equal in all 16 elements.
    friend bool operator==(const Matrix4& a, const Matrix4& b) { return a.m_Elements == b.m_Elements; }
    friend bool operator!=(const Matrix4& a, const Matrix4& b) { return !(a == b); }

private:
    std::array<tarnwell::fixed, 16> m_Elements;
};

}  // namespace ondrel
