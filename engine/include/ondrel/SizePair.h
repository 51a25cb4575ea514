#pragma once
// SizePair: a width and a height as 16.16 numbers, the value of SizeProperty.

#include "tarnwell/fixed.h"

namespace ondrel {

struct SizePair {
    tarnwell::fixed width;
    tarnwell::fixed height;

    friend bool operator==(const SizePair& a, const SizePair& b) {
        return a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const SizePair& a, const SizePair& b) { return !(a == b); }
};

}  // namespace ondrel
