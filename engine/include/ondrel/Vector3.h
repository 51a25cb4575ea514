#pragma once
// Vector3: three 16.16 numbers, the form in which positions, rotations, scales and centres are stored and
// animated. Sums wrap in 32 bits; products and quotients are those of tarnwell::fixed (saturating, and
// division by zero saturates instead of trapping). The float operations convert each component by 2^-16.

#include "ondrel/Export.h"
#include "tarnwell/fixed.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API Vector3 {
public:
    // The script type of Vector3 (set when the engine's script module is first opened).
    static void* s_pvSwigType;

    Vector3() = default;
    Vector3(tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed z) : x_(x), y_(y), z_(z) {}
    // Three raw 16.16 words.
    Vector3(std::int32_t x, std::int32_t y, std::int32_t z)
        : x_(tarnwell::fixed::FromRaw(x)), y_(tarnwell::fixed::FromRaw(y)), z_(tarnwell::fixed::FromRaw(z)) {}

    tarnwell::fixed GetX() const { return x_; }
    tarnwell::fixed GetY() const { return y_; }
    tarnwell::fixed GetZ() const { return z_; }
    void SetX(tarnwell::fixed x) { x_ = x; }
    void SetY(tarnwell::fixed y) { y_ = y; }
    void SetZ(tarnwell::fixed z) { z_ = z; }

    Vector3& operator+=(const Vector3& other);
    Vector3& operator-=(const Vector3& other);
    // Component-wise 16.16 product and quotient.
    Vector3& operator*=(const Vector3& other);
    Vector3& operator/=(const Vector3& other);
    // Each component times or divided by n taken as a raw 16.16 word (65536 leaves the vector as it is).
    Vector3& operator*=(std::int32_t n);
    Vector3& operator/=(std::int32_t n);

    // x·x + y·y + z·z with 16.16 products, summed with wrap-around.
    tarnwell::fixed LengthSquared() const;
    tarnwell::fixed Length() const;
    float LengthSquaredF() const;
    float LengthF() const;
    // This vector scaled to length 1 through float (this one is unchanged); the zero vector stays zero.
    Vector3 Normalize() const;

    // Computed in float, each component converted back by truncation.
    static Vector3 CrossProduct(const Vector3& a, const Vector3& b);
    static tarnwell::fixed DotProduct(const Vector3& a, const Vector3& b);
    static float DotProductF(const Vector3& a, const Vector3& b);

    friend bool operator==(const Vector3& a, const Vector3& b) {
        return a.x_ == b.x_ && a.y_ == b.y_ && a.z_ == b.z_;
    }
    friend bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

private:
    tarnwell::fixed x_;
    tarnwell::fixed y_;
    tarnwell::fixed z_;
};

}  // namespace ondrel
