#include "ondrel/Matrix4.h"

#include "ondrel/Wrapping.h"

#include <array>
#include <cmath>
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

constexpr double kOne = 65536.0;
// A pivot must exceed its rounding error bound (plus one unit) this many times, so that it carries at least
// four significant bits into the inverse; smaller ones mean a matrix too close to singular for 16.16.
constexpr double kPivotMargin = 16.0;

double Magnitude(fixed value) { return std::abs(static_cast<double>(value.raw())); }

// The error bound of a × b, in raw units, from the errors of its factors and the product's own rounding
// (which halves one factor first: up to the other factor's value plus one unit).
double ProductError(fixed a, double aError, fixed b, double bError) {
    return Magnitude(a) / kOne * bError + Magnitude(b) / kOne * aError + (Magnitude(a) + Magnitude(b)) / kOne + 1.0;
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
    // Bounds on the rounding error each working entry has gathered, in raw units. A singular matrix leaves
    // a pivot made of rounding error alone; the bound tells it from a small but meaningful one.
    std::array<std::array<double, 4>, 4> error{};
    for (int c = 0; c < 4; ++c) {
        int pivotRow = c;
        for (int row = c + 1; row < 4; ++row) {
            if (Magnitude(w(row, c)) > Magnitude(w(pivotRow, c))) {
                pivotRow = row;
            }
        }
        if (pivotRow != c) {
            SwapRows(w, c, pivotRow);
            SwapRows(r, c, pivotRow);
            std::swap(error[c], error[pivotRow]);
        }
        const fixed pivot = w(c, c);
        const double pivotError = error[c][c];
        if (Magnitude(pivot) <= kPivotMargin * (pivotError + 1.0)) {
            return false;
        }
        const double pivotValue = Magnitude(pivot) / kOne;
        for (int j = 0; j < 4; ++j) {
            w(c, j) = w(c, j) / pivot;
            error[c][j] = (error[c][j] + Magnitude(w(c, j)) / kOne * pivotError) / pivotValue + 1.0;
        }
        for (int j = 0; j < 4; ++j) {
            r(c, j) = r(c, j) / pivot;
        }
        for (int i = 0; i < 4; ++i) {
            const fixed f = w(i, c);
            if (i == c || f == fixed()) {
                continue;
            }
            const double factorError = error[i][c];
            for (int j = 0; j < 4; ++j) {
                error[i][j] += ProductError(f, factorError, w(c, j), error[c][j]);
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
