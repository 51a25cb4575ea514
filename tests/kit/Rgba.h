#pragma once
// One pixel as RGBA bytes: what the headless stage reads back and what built textures are made of.

#include <cstdint>
#include <ostream>

namespace testkit {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Rgba& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& pixel) {
    return out << "rgba(" << int{pixel.r} << ", " << int{pixel.g} << ", " << int{pixel.b} << ", " << int{pixel.a}
               << ")";
}

}  // namespace testkit
