#pragma once
// Vector3F: three floats, for geometry that needs float precision (list layouts, ray tests).

#include "ondrel/Export.h"
#include "ondrel/Vector3.h"
#include "tarnwell/fixed.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API Vector3F {
public:
    // The script type of Vector3F (set when the engine's script module is first opened).
    static void* s_pvSwigType;

    Vector3F() = default;
    Vector3F(float x, float y, float z) : x(x), y(y), z(z) {}
    Vector3F(tarnwell::fixed x, tarnwell::fixed y, tarnwell::fixed z);
    // Three raw 16.16 words.
    Vector3F(std::int32_t x, std::int32_t y, std::int32_t z);
    explicit Vector3F(const Vector3& vector);

    Vector3F& operator+=(const Vector3F& other);
    Vector3F& operator-=(const Vector3F& other);
    Vector3F& operator*=(const Vector3F& other);
    Vector3F& operator/=(const Vector3F& other);
    Vector3F& operator*=(float f);
    // Multiplies each component by 1 / f.
    Vector3F& operator/=(float f);

    float LengthSquared() const;
    float Length() const;
    // A copy divided by the length; the zero vector stays zero.
    Vector3F Normalize() const;

    static Vector3F CrossProduct(const Vector3F& a, const Vector3F& b);
    static float DotProduct(const Vector3F& a, const Vector3F& b);

    friend bool operator==(const Vector3F& a, const Vector3F& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend bool operator!=(const Vector3F& a, const Vector3F& b) { return !(a == b); }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

}  // namespace ondrel
