#include "tarnwell/fixed.h"

#include <algorithm>
#include <cstdint>

namespace tarnwell {
namespace {

// Inside the trigonometric functions angles are radians in units of 2^-14 ("angle units").
constexpr std::int32_t kHalfPi = 25736;  // 25735.9 rounded up
constexpr std::int32_t kPi = 51471;
constexpr std::int32_t kThreeHalfPi = 77207;
constexpr std::int32_t kTwoPi = 102943;

// atan(2^-k) × 65536 rounded to nearest, k = 0 ... 16; the rotation uses the first 15 in angle units.
constexpr std::int32_t kAngles[17] = {51472, 30386, 16055, 8150, 4091, 2047, 1024, 512, 256,
                                      128,   64,    32,    16,   8,    4,    2,    1};
constexpr int kSteps = 15;
constexpr std::int32_t kGain = 9949;  // the rotation's gain 0.60725 in units of 2^-14

struct Rotated {
    std::int64_t x;
    std::int64_t y;
};

// Rotates (kGain, 0) by z angle units: x ≈ cos(z), y ≈ sin(z) in units of 2^-14.
Rotated Rotate(std::int64_t z) {
    std::int64_t x = kGain;
    std::int64_t y = 0;
    for (int k = 0; k < kSteps; ++k) {
        const std::int64_t d = z < 0 ? -1 : 1;
        const std::int64_t scale = std::int64_t{1} << (14 - k);
        const std::int64_t nextX = x - ((d * y * scale) >> 14);
        const std::int64_t nextY = y + ((d * x * scale) >> 14);
        z -= d * (kAngles[k] >> 2);
        x = nextX;
        y = nextY;
    }
    return {x, y};
}

}  // namespace

void fixed::SinCos(fixed angle, fixed& sine, fixed& cosine) {
    if (angle.raw_ == 0) {
        sine = fixed();
        cosine = FromInt(1);
        return;
    }
    const std::int32_t a = angle.raw_ >> 2;
    std::int32_t r = a - (a / kTwoPi) * kTwoPi;
    std::int32_t sign = 1;
    if (r < 0) {
        r = -r;
        sign = -1;
    }

    int quadrant = 3;
    std::int32_t z = kTwoPi - r;
    if (r < kHalfPi) {
        quadrant = 0;
        z = r;
    } else if (r < kPi) {
        quadrant = 1;
        z = kPi - r;
    } else if (r < kThreeHalfPi) {
        quadrant = 2;
        z = r - kPi;
    }

    const Rotated rotated = Rotate(z);
    const std::int64_t x = std::clamp<std::int64_t>(rotated.x, -16384, 16384);
    const std::int64_t y = sign * std::clamp<std::int64_t>(rotated.y, -16384, 16384);
    const std::int64_t s = quadrant < 2 ? y : -y;
    const std::int64_t c = (quadrant == 0 || quadrant == 3) ? x : -x;
    sine = fixed(static_cast<std::int32_t>(s * 4));
    cosine = fixed(static_cast<std::int32_t>(c * 4));
}

fixed fixed::Tan(fixed angle) {
    const std::int32_t a = angle.raw_ >> 2;
    std::int64_t sign = a < 0 ? -1 : 1;
    const std::int64_t v = a < 0 ? -std::int64_t{a} : a;
    std::int64_t r = v - (v / kPi) * kPi;
    if (r > kHalfPi) {
        r = kPi + 1 - r;  // mirrored about 51472, one past kPi: the residual this leaves is kept
        sign = -sign;
    }

    // Over the reduced range 0 ... 25736 the rotated x never falls below 7, so the division is always
    // defined; at π/2 the tangent is ±153335512 raw units.
    const Rotated rotated = Rotate(r);
    return Saturated(rotated.y * 16384 * sign / rotated.x * 4);
}

}  // namespace tarnwell
