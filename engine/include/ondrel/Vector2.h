#pragma once
// Vector2: two 16.16 numbers, the value of Vector2Property.

#include "tarnwell/fixed.h"

namespace ondrel {

struct Vector2 {
    tarnwell::fixed x;
    tarnwell::fixed y;

    friend bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
};

}  // namespace ondrel
