#pragma once
// Reference geometry for the camera tests, in double precision and written from the textbook formulas, so the
// engine's 16.16 results are checked against values computed another way.

#include "ondrel/Matrix4.h"
#include "ondrel/RectF.h"
#include "ondrel/Vector3.h"
#include "tarnwell/fixed.h"

#include <array>
#include <cmath>

namespace cameratest {

using Mat = std::array<std::array<double, 4>, 4>;
using Vec = std::array<double, 3>;

inline tarnwell::fixed Fx(double value) { return tarnwell::fixed::FromRaw(static_cast<std::int32_t>(value * 65536.0)); }
inline double Dbl(tarnwell::fixed value) { return value.raw() / 65536.0; }
inline ondrel::RectF Rect(double x, double y, double width, double height) {
    return ondrel::RectF{Fx(x), Fx(y), Fx(width), Fx(height)};
}
inline ondrel::Vector3 V(double x, double y, double z) { return ondrel::Vector3(Fx(x), Fx(y), Fx(z)); }

// The engine matrix that moves by (x, y, z).
inline ondrel::Matrix4 Translation(double x, double y, double z) {
    ondrel::Matrix4 m;
    m(0, 3) = Fx(x);
    m(1, 3) = Fx(y);
    m(2, 3) = Fx(z);
    return m;
}

inline Mat Perspective(double fovyDegrees, double aspect, double n, double f) {
    const double cotangent = 1.0 / std::tan(fovyDegrees * M_PI / 360.0);
    Mat m{};
    m[0][0] = cotangent / aspect;
    m[1][1] = cotangent;
    m[2][2] = (f + n) / (n - f);
    m[2][3] = 2.0 * f * n / (n - f);
    m[3][2] = -1.0;
    return m;
}

inline Vec Sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec Unit(const Vec& a) {
    const double length = std::sqrt(Dot(a, a));
    return {a[0] / length, a[1] / length, a[2] / length};
}

inline Mat LookAt(const Vec& eye, const Vec& centre, const Vec& up) {
    const Vec f = Unit(Sub(centre, eye));
    const Vec s = Unit(Cross(f, up));
    const Vec u = Cross(s, f);
    const Vec rows[3] = {s, u, {-f[0], -f[1], -f[2]}};
    Mat m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = rows[i][j];
        }
        m[i][3] = -Dot(rows[i], eye);
    }
    m[3][3] = 1.0;
    return m;
}

// A point of eye space to a window point (x right, y down from the top) through a projection over a
// viewport of width x height at the window's origin.
inline std::array<double, 2> ToWindow(const Mat& projection, const Vec& p, double width, double height) {
    double clip[4];
    for (int i = 0; i < 4; ++i) {
        clip[i] = projection[i][0] * p[0] + projection[i][1] * p[1] + projection[i][2] * p[2] + projection[i][3];
    }
    const double x = (clip[0] / clip[3] + 1.0) / 2.0 * width;
    const double y = (clip[1] / clip[3] + 1.0) / 2.0 * height;
    return {x, height - y};
}

inline ondrel::Matrix4 ToMatrix4(const Mat& m) {
    ondrel::Matrix4 result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result(i, j) = Fx(m[i][j]);
        }
    }
    return result;
}

}  // namespace cameratest
