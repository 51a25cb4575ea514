#pragma once
// Color: red, green, blue and alpha bytes; opaque white unless given otherwise.

#include "ondrel/Export.h"

#include <cstdint>

namespace ondrel {

struct ONDREL_API Color {
    // The script type of Color (set when the engine's script module is first opened).
    static void* s_pvSwigType;

    Color() = default;
    Color(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}

    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    friend bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

}  // namespace ondrel
