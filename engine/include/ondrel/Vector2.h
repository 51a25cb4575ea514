#pragma once
// Vector2: two 16.16 numbers, the value of Vector2Property.

#include "ondrel/Export.h"
#include "tarnwell/fixed.h"

namespace ondrel {

struct ONDREL_API Vector2 {
    // The script type of Vector2 (set when the engine's script module is first opened).
    static void* s_pvSwigType;

    tarnwell::fixed x;
    tarnwell::fixed y;

    friend bool operator==(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }
};

}  // namespace ondrel
