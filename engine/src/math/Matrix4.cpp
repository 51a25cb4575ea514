#include "ondrel/Matrix4.h"

#include "ondrel/Wrapping.h"

#include <utility>

namespace ondrel {

using tarnwell::fixed;

namespace {

// Sum of the 16.16 products of row `row` of `b` with column `column` of `a`, wrapping in 32 bits.
fixed ProductElement(const Matrix4& b, const Matrix4& a, int row, int column) {
    fixed sum;
    for (int k = 0; k < 4; ++k) {
        sum = WrappingAdd(sum, b(row, k) * a(k, column));
    }
    return sum;
}

void SwapRows(Matrix4& m, int r, int s) {
    for (int j = 0; j < 4; ++j) {
        std::swap(m(r, j), m(s, j));
    }
}

}  // namespace

// Constant-initialised, so it is ready before any other static initialisation of the library runs.
const Matrix4 Matrix4::Identity{};

Matrix4 Matrix4::operator*=(const Matrix4& b) {
    if (b == Identity) {
        return *this;
    }
    if (*this == Identity) {
        *this = b;
        return *this;
    }
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            product(i, j) = ProductElement(b, *this, i, j);
        }
    }
    *this = product;
    return *this;
}

void Matrix4::SetRotation(fixed x, fixed y, fixed z) {
    fixed sx, cx, sy, cy, sz, cz;
    fixed::SinCos(x, sx, cx);
    fixed::SinCos(y, sy, cy);
    fixed::SinCos(z, sz, cz);
    const fixed sxsy = sx * sy;
    const fixed cxsy = cx * sy;
    Matrix4& m = *this;
    m(0, 0) = cy * cz;
    m(0, 1) = WrappingSubtract(sxsy * cz, cx * sz);
    m(0, 2) = WrappingAdd(cxsy * cz, sx * sz);
    m(1, 0) = cy * sz;
    m(1, 1) = WrappingAdd(sxsy * sz, cx * cz);
    m(1, 2) = WrappingSubtract(cxsy * sz, sx * cz);
    m(2, 0) = WrappingNegate(sy);
    m(2, 1) = sx * cy;
    m(2, 2) = cx * cy;
}

Vector3 Matrix4::TransformPoint(const Vector3& point) const {
    const fixed p[3] = {point.GetX(), point.GetY(), point.GetZ()};
    fixed out[3];
    for (int i = 0; i < 3; ++i) {
        fixed sum;
        for (int k = 0; k < 3; ++k) {
            sum = WrappingAdd(sum, (*this)(i, k) * p[k]);
        }
        out[i] = WrappingAdd(sum, (*this)(i, 3));
    }
    return Vector3(out[0], out[1], out[2]);
}

bool Matrix4::Inverse(const Matrix4& a, Matrix4& result) {
    Matrix4 w = a;
    Matrix4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = c; row < 4; ++row) {
            if (w(row, c) != fixed()) {
                continue;
            }
            for (int s = row + 1; s < 4; ++s) {
                if (w(s, c) != fixed()) {
                    SwapRows(w, row, s);
                    SwapRows(r, row, s);
                    break;
                }
            }
        }
        const fixed pivot = w(c, c);
        if (pivot == fixed()) {
            return false;
        }
        for (int j = 0; j < 4; ++j) {
            w(c, j) = w(c, j) / pivot;
        }
        for (int j = 0; j < 4; ++j) {
            r(c, j) = r(c, j) / pivot;
        }
        for (int i = 0; i < 4; ++i) {
            const fixed f = w(i, c);
            if (i == c || f == fixed()) {
                continue;
            }
            for (int j = 0; j < 4; ++j) {
                w(i, j) = WrappingSubtract(w(i, j), f * w(c, j));
            }
            for (int j = 0; j < 4; ++j) {
                r(i, j) = WrappingSubtract(r(i, j), f * r(c, j));
            }
        }
    }
    result = r;
    return true;
}

bool Matrix4::SetOrthographic(fixed left, fixed right, fixed top, fixed bottom, fixed nearPlane, fixed farPlane) {
    const fixed width = WrappingSubtract(right, left);
    const fixed height = WrappingSubtract(top, bottom);
    const fixed depth = WrappingSubtract(farPlane, nearPlane);
    if (width == fixed() || height == fixed() || depth == fixed()) {
        return false;
    }
    const fixed two = fixed::FromInt(2);
    Matrix4 m;
    m(0, 0) = two / width;
    m(1, 1) = two / height;
    m(2, 2) = WrappingNegate(two) / depth;
    m(0, 3) = WrappingNegate(WrappingAdd(right, left)) / width;
    m(1, 3) = WrappingNegate(WrappingAdd(top, bottom)) / height;
    m(2, 3) = WrappingNegate(WrappingAdd(farPlane, nearPlane)) / depth;
    *this = m;
    return true;
}

}  // namespace ondrel
