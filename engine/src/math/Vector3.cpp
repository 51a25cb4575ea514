/*
 * Does arithmetic on vectors of three fixed-point components. Sums and differences wrap on
 * overflow, while products and quotients use the fixed type's own operators. The fixed lengths and
 * dot product stay in fixed point throughout; the F forms convert each component to float first
 * and so reach values a fixed square cannot hold. Normalize and CrossProduct also compute in float
 * and convert only their results back.
 */
#include "ondrel/Vector3.h"

#include "ondrel/Wrapping.h"

#include <cmath>

namespace ondrel {

using tarnwell::fixed;

Vector3& Vector3::operator+=(const Vector3& other) {
    x_ = WrappingAdd(x_, other.x_);
    y_ = WrappingAdd(y_, other.y_);
    z_ = WrappingAdd(z_, other.z_);
    return *this;
}

Vector3& Vector3::operator-=(const Vector3& other) {
    x_ = WrappingSubtract(x_, other.x_);
    y_ = WrappingSubtract(y_, other.y_);
    z_ = WrappingSubtract(z_, other.z_);
    return *this;
}

Vector3& Vector3::operator*=(const Vector3& other) {
    x_ *= other.x_;
    y_ *= other.y_;
    z_ *= other.z_;
    return *this;
}

Vector3& Vector3::operator/=(const Vector3& other) {
    x_ /= other.x_;
    y_ /= other.y_;
    z_ /= other.z_;
    return *this;
}

Vector3& Vector3::operator*=(std::int32_t n) { return *this *= Vector3(n, n, n); }

Vector3& Vector3::operator/=(std::int32_t n) { return *this /= Vector3(n, n, n); }

// Usable only for short vectors: a component of 200 squares to 40000, above the 32767 that signed
// 16.16 can hold.
fixed Vector3::LengthSquared() const { return DotProduct(*this, *this); }

fixed Vector3::Length() const { return fixed::Sqrt(LengthSquared()); }

float Vector3::LengthSquaredF() const {
    const float x = FixedToFloat(x_);
    const float y = FixedToFloat(y_);
    const float z = FixedToFloat(z_);
    return z * z + y * y + x * x;
}

float Vector3::LengthF() const { return static_cast<float>(std::sqrt(static_cast<double>(LengthSquaredF()))); }

Vector3 Vector3::Normalize() const {
    const float length = LengthF();
    // Without this test a zero vector would be scaled by infinity, and NaN would go into
    // FromFloat.
    if (length == 0.0f) {
        return Vector3();
    }
    const float scale = 1.0f / length;
    return Vector3(fixed::FromFloat(FixedToFloat(x_) * scale), fixed::FromFloat(FixedToFloat(y_) * scale),
                   fixed::FromFloat(FixedToFloat(z_) * scale));
}

Vector3 Vector3::CrossProduct(const Vector3& a, const Vector3& b) {
    const float ax = FixedToFloat(a.x_);
    const float ay = FixedToFloat(a.y_);
    const float az = FixedToFloat(a.z_);
    const float bx = FixedToFloat(b.x_);
    const float by = FixedToFloat(b.y_);
    const float bz = FixedToFloat(b.z_);
    return Vector3(fixed::FromFloat(ay * bz - az * by), fixed::FromFloat(az * bx - bz * ax),
                   fixed::FromFloat(by * ax - ay * bx));
}

// Wrapping addition lets a partial sum leave the range and come back, as long as the final total
// fits.
fixed Vector3::DotProduct(const Vector3& a, const Vector3& b) {
    return WrappingAdd(WrappingAdd(a.x_ * b.x_, a.y_ * b.y_), a.z_ * b.z_);
}

float Vector3::DotProductF(const Vector3& a, const Vector3& b) {
    return FixedToFloat(a.z_) * FixedToFloat(b.z_) + FixedToFloat(a.y_) * FixedToFloat(b.y_) +
           FixedToFloat(a.x_) * FixedToFloat(b.x_);
}

}  // namespace ondrel
