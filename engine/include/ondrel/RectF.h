#pragma once
// RectF: a rectangle as four 16.16 numbers (x, y, width, height), the value of RectFProperty and
// MaskRectProperty.

#include "tarnwell/fixed.h"

namespace ondrel {

struct RectF {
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
