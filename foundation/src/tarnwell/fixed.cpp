#include "tarnwell/fixed.h"

#include <cstring>

namespace tarnwell {

fixed fixed::FromFloat(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    const int exponent = static_cast<int>((bits >> 23) & 0xFFu);

    // The mantissa holds the value × 2^(150 - exponent); 16.16 wants value × 2^16, a shift of exponent - 134.
    std::int64_t magnitude = 0;
    if (exponent == 0xFF || exponent <= 5) {
        magnitude = 0;  // infinities, NaN, zero, denormals and the tiniest normal values
    } else if (exponent < 134 - 23) {
        magnitude = 1;  // below one unit but not negligible: one unit, so the sign survives
    } else if (exponent <= 134) {
        magnitude = mantissa >> (134 - exponent);
    } else if (exponent < 134 + 8) {
        magnitude = std::int64_t{mantissa} << (exponent - 134);
    } else {
        magnitude = std::int64_t{1} << 31;  // 32768 or more: saturates (exactly -32768 for the negative)
    }
    return Saturated((bits & 0x80000000u) != 0 ? -magnitude : magnitude);
}

fixed fixed::Sqrt(fixed value) {
    if (value.raw_ < 0) return fixed();
    // Bit-by-bit integer square root of the raw value over the bit pairs 2^30 ... 2^0.
    std::uint32_t remainder = static_cast<std::uint32_t>(value.raw_);
    std::uint32_t root = 0;
    for (std::uint32_t bit = 1u << 30; bit != 0; bit >>= 2) {
        if (root + bit <= remainder) {
            remainder -= root + bit;
            root = (root | (bit << 1)) >> 1;
        } else {
            root >>= 1;
        }
    }
    if (root < remainder) ++root;
    return fixed(static_cast<std::int32_t>(root << 8));
}

}  // namespace tarnwell
