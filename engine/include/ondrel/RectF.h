#pragma once
// RectF: a rectangle as four 16.16 numbers (x, y, width, height), the value of RectFProperty and
// MaskRectProperty.

#include "ondrel/Export.h"
#include "tarnwell/fixed.h"

namespace ondrel {

struct ONDREL_API RectF {
    // The script type of RectF (set when the engine's script module is first opened).
    static void* s_pvSwigType;

    tarnwell::fixed x;
    tarnwell::fixed y;
    tarnwell::fixed width;
    tarnwell::fixed height;

    friend bool operator==(const RectF& a, const RectF& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const RectF& a, const RectF& b) { return !(a == b); }
};

}  // namespace ondrel
