/*
 * Does vector arithmetic in plain floats, with constructors that convert from fixed point. Nothing
 * wraps here, and dividing by zero follows the float rules instead of failing. Length is built on
 * LengthSquared, and Normalize on Length and the scalar division.
 */
#include "ondrel/Vector3F.h"

#include "ondrel/Wrapping.h"

#include <cmath>

namespace ondrel {

Vector3F::Vector3F(tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed z)
    : x(FixedToFloat(x)), y(FixedToFloat(y)), z(FixedToFloat(z)) {}

// The integers are raw fixed-point units, not whole numbers: 65536 becomes 1.0.
Vector3F::Vector3F(std::int32_t x, std::int32_t y, std::int32_t z)
    : Vector3F(tarnwell::fixed::FromRaw(x), tarnwell::fixed::FromRaw(y), tarnwell::fixed::FromRaw(z)) {}

Vector3F::Vector3F(const Vector3& vector) : Vector3F(vector.GetX(), vector.GetY(), vector.GetZ()) {}

Vector3F& Vector3F::operator+=(const Vector3F& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

Vector3F& Vector3F::operator-=(const Vector3F& other) {
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

Vector3F& Vector3F::operator*=(const Vector3F& other) {
    x *= other.x;
    y *= other.y;
    z *= other.z;
    return *this;
}

Vector3F& Vector3F::operator/=(const Vector3F& other) {
    x /= other.x;
    y /= other.y;
    z /= other.z;
    return *this;
}

Vector3F& Vector3F::operator*=(float f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

// Divides once and multiplies three times, so a result may differ in its last bit from a true
// division.
Vector3F& Vector3F::operator/=(float f) { return *this *= 1.0f / f; }

float Vector3F::LengthSquared() const { return x * x + y * y + z * z; }

float Vector3F::Length() const { return static_cast<float>(std::sqrt(static_cast<double>(LengthSquared()))); }

Vector3F Vector3F::Normalize() const {
    const float length = Length();
    // Guards the division below: 1/0 is infinity, and infinity times a zero component is NaN.
    if (length == 0.0f) {
        return Vector3F();
    }
    Vector3F result(*this);
    result /= length;
    return result;
}

// Right-handed order: (1,0,0) with (0,1,0) gives (0,0,1), and swapping the arguments flips the
// sign.
Vector3F Vector3F::CrossProduct(const Vector3F& a, const Vector3F& b) {
    return Vector3F(a.y * b.z - b.y * a.z, b.x * a.z - a.x * b.z, a.x * b.y - b.x * a.y);
}

float Vector3F::DotProduct(const Vector3F& a, const Vector3F& b) { return a.z * b.z + a.y * b.y + a.x * b.x; }

}  // namespace ondrel
