/*
 * Turns a time within a move into an eased value, for callers with fixed-point times and for
 * callers that count whole frames. Both entry points convert to float, run the same switch in
 * Curve and convert the result back to fixed. Most kinds are computed in place, while the elastic
 * and bounce kinds go to the functions in Curves.h. The kinds computed in place run from b at t =
 * 0 to b + c at t = d, exactly or within rounding.
 */
#include "ondrel/EaseCurve.h"

#include "Curves.h"
#include "ondrel/Interpolate.h"
#include "ondrel/Wrapping.h"

#include <cmath>

namespace ondrel {

namespace {

// Both turns are cut just below their true values, so a sine curve ends a few millionths of c away
// from b + c.
constexpr float kQuarterTurn = 1.570795f;
constexpr float kHalfTurn = 3.14159f;
// Overshoot of the Back curves, plain and for the two-halved kinds (× 1.525), each also plus one.
constexpr float kBack = 1.70158f;
// Being exactly one more than kBack, it makes p * p * (p * kBackPlusOne - kBack) equal 1 at p = 1.
constexpr float kBackPlusOne = 2.70158f;
constexpr float kBackHalves = 2.5949094f;
constexpr float kBackHalvesPlusOne = 3.5949094f;

float Cube(float x) { return x * x * x; }
float Fourth(float x) { return x * x * x * x; }
float Fifth(float x) { return x * x * x * x * x; }

// The curve of `kind` with p = t / d and q = t / (d / 2), in float.
float Curve(std::int32_t kind, float t, float b, float c, float d) {
    // Over the move p runs from 0 to 1 and q from 0 to 2, so q < 1 marks the first half in the
    // two-part kinds. Neither is clamped.
    const float p = t / d;
    const float q = t / (d * 0.5f);
    switch (kind) {
    case Interpolate::EaseInQuad:
        return c * p * p + b;
    case Interpolate::EaseOutQuad:
        return b - (p - 2.0f) * p * c;
    case Interpolate::EaseInOutQuad: {
        if (q < 1.0f) {
            return q * q * c * 0.5f + b;
        }
        const float r = q - 1.0f;
        // At q = 1 this gives b + c / 2, where the first half stops, and at q = 2 it gives b + c.
        return b - ((r - 2.0f) * r - 1.0f) * c * 0.5f;
    }
    case Interpolate::EaseOutInQuad: {
        const float r = q - 1.0f;
        // A square loses the sign of r, so the halves need opposite signs: r = -1, 0 and 1 give 0,
        // c / 2 and c above b.
        if (q < 1.0f) {
            return b - (r * r - 1.0f) * c * 0.5f;
        }
        return (r * r + 1.0f) * c * 0.5f + b;
    }
    case Interpolate::EaseInCubic:
        return Cube(p) * c + b;
    case Interpolate::EaseOutCubic:
        return (Cube(p - 1.0f) + 1.0f) * c + b;
    case Interpolate::EaseInOutCubic:
        if (q < 1.0f) {
            return Cube(q) * c * 0.5f + b;
        }
        return (Cube(q - 2.0f) + 2.0f) * c * 0.5f + b;
    case Interpolate::EaseOutInCubic:
        // A cube keeps the sign of q - 1, so one expression serves both halves; the quintic kind
        // below does the same.
        return (Cube(q - 1.0f) + 1.0f) * c * 0.5f + b;
    case Interpolate::EaseInQuart:
        return Fourth(p) * c + b;
    case Interpolate::EaseOutQuart:
        return b - (Fourth(p - 1.0f) - 1.0f) * c;
    case Interpolate::EaseInOutQuart:
        if (q < 1.0f) {
            return Fourth(q) * c * 0.5f + b;
        }
        return b - (Fourth(q - 2.0f) - 2.0f) * c * 0.5f;
    case Interpolate::EaseOutInQuart: {
        const float r = q - 1.0f;
        if (q < 1.0f) {
            return b - (Fourth(r) - 1.0f) * c * 0.5f;
        }
        return (Fourth(r) + 1.0f) * c * 0.5f + b;
    }
    case Interpolate::EaseInQuint:
        return Fifth(p) * c + b;
    case Interpolate::EaseOutQuint:
        return (Fifth(p - 1.0f) + 1.0f) * c + b;
    case Interpolate::EaseInOutQuint:
        if (q < 1.0f) {
            return Fifth(q) * c * 0.5f + b;
        }
        return (Fifth(q - 2.0f) + 2.0f) * c * 0.5f + b;
    case Interpolate::EaseOutInQuint:
        return (Fifth(q - 1.0f) + 1.0f) * c * 0.5f + b;
    case Interpolate::EaseInSine:
        return (1.0f - std::cos(p * kQuarterTurn)) * c + b;
    case Interpolate::EaseOutSine:
        return std::sin(p * kQuarterTurn) * c + b;
    case Interpolate::EaseInOutSine:
        return b - (std::cos(p * kHalfTurn) - 1.0f) * c * 0.5f;
    case Interpolate::EaseOutInSine:
        if (q < 1.0f) {
            return std::sin(q * kQuarterTurn) * c * 0.5f + b;
        }
        return b - (std::cos((q - 1.0f) * kQuarterTurn) - 2.0f) * c * 0.5f;
    case Interpolate::EaseInExpo:
        // The power alone would give 2^-10 here, starting the move about c / 1024 above b.
        if (t == 0.0f) {
            return b;
        }
        return std::exp2((p - 1.0f) * 10.0f) * c + b;
    case Interpolate::EaseOutExpo:
        // Without this the move would stop about c / 1024 short of its end, since 2^-10 never
        // reaches zero.
        if (t == d) {
            return b + c;
        }
        return (1.0f - std::exp2(p * -10.0f)) * c + b;
    case Interpolate::EaseInOutExpo:
        if (t == 0.0f) {
            return b;
        }
        if (t == d) {
            return b + c;
        }
        if (q < 1.0f) {
            return std::exp2((q - 1.0f) * 10.0f) * c * 0.5f + b;
        }
        return (2.0f - std::exp2((q - 1.0f) * -10.0f)) * c * 0.5f + b;
    case Interpolate::EaseOutInExpo:
        if (t == 0.0f) {
            return b;
        }
        if (t == d) {
            return b + c;
        }
        if (q < 1.0f) {
            return (1.0f - std::exp2(q * -10.0f)) * c * 0.5f + b;
        }
        return (std::exp2((q - 2.0f) * 10.0f) + 1.0f) * c * 0.5f + b;
    case Interpolate::EaseInCirc:
        // The root needs p of at most 1; a time past d would make it NaN.
        return b - (std::sqrt(1.0f - p * p) - 1.0f) * c;
    case Interpolate::EaseOutCirc: {
        const float r = p - 1.0f;
        return std::sqrt(1.0f - r * r) * c + b;
    }
    case Interpolate::EaseInOutCirc: {
        if (q < 1.0f) {
            return b - (std::sqrt(1.0f - q * q) - 1.0f) * c * 0.5f;
        }
        const float r = q - 2.0f;
        return (std::sqrt(1.0f - r * r) + 1.0f) * c * 0.5f + b;
    }
    case Interpolate::EaseOutInCirc: {
        const float r = q - 1.0f;
        if (q < 1.0f) {
            return std::sqrt(1.0f - r * r) * c * 0.5f + b;
        }
        return (2.0f - std::sqrt(1.0f - r * r)) * c * 0.5f + b;
    }
    case Interpolate::EaseInElastic:
    case Interpolate::EaseOutElastic:
    case Interpolate::EaseInOutElastic:
    case Interpolate::EaseOutInElastic:
        return curves::Elastic(kind, t, b, c, d);
    case Interpolate::EaseInBack:
        // Moves backwards first: at p = 0.5 the factor is 0.25 * (1.35079 - 1.70158), about
        // -0.088, so the result lies behind b by that share of c.
        return p * p * (p * kBackPlusOne - kBack) * c + b;
    case Interpolate::EaseOutBack: {
        const float r = p - 1.0f;
        // The mirror of EaseInBack: at p = 0.5 it is already about 1.088 of the change, and then
        // settles back to 1.
        return ((r * kBackPlusOne + kBack) * r * r + 1.0f) * c + b;
    }
    case Interpolate::EaseInOutBack: {
        if (q < 1.0f) {
            return q * q * (q * kBackHalvesPlusOne - kBackHalves) * c * 0.5f + b;
        }
        const float r = q - 2.0f;
        return (r * r * (r * kBackHalvesPlusOne + kBackHalves) + 2.0f) * c * 0.5f + b;
    }
    case Interpolate::EaseOutInBack: {
        const float r = q - 1.0f;
        if (q < 1.0f) {
            return (r * r * (r * kBackHalvesPlusOne + kBackHalves) + 1.0f) * c * 0.5f + b;
        }
        return (r * r * (r * kBackHalvesPlusOne - kBackHalves) + 1.0f) * c * 0.5f + b;
    }
    case Interpolate::EaseInBounce:
        return curves::InBounce(t, b, c, d);
    case Interpolate::EaseOutBounce:
        return curves::OutBounce(t, b, c, d);
    case Interpolate::EaseInOutBounce:
        if (t < d * 0.5f) {
            // Each half plays a whole bounce at double speed: with d = 10, t = 3 reads InBounce at
            // 6 and t = 7 reads OutBounce at 4. The start is passed as 0 and b added after the
            // halving, as b would otherwise be halved too.
            return curves::InBounce(t * 2.0f, 0.0f, c, d) * 0.5f + b;
        }
        return (curves::OutBounce(t * 2.0f - d, 0.0f, c, d) + c) * 0.5f + b;
    case Interpolate::EaseOutInBounce:
        if (t < d * 0.5f) {
            return curves::OutBounce(t * 2.0f, 0.0f, c, d) * 0.5f + b;
        }
        return (curves::InBounce(t * 2.0f - d, 0.0f, c, d) + c) * 0.5f + b;
    // A kind without a case of its own moves linearly.
    default:
        return p * c + b;
    }
}

}  // namespace

tarnwell::fixed EaseCurve(tarnwell::fixed t, tarnwell::fixed b, tarnwell::fixed c, tarnwell::fixed d,
                          std::int32_t kind) {
    const float value = Curve(kind, FixedToFloat(t), FixedToFloat(b), FixedToFloat(c), FixedToFloat(d));
    return tarnwell::fixed::FromFloat(value);
}

// The frame counts go in unscaled, because the curves computed here and the bounces depend on t
// and d only through their ratio or through comparing them. The change is a 64-bit count of
// 1/65536 units, so 65536 means 1.0, and a difference of two 32-bit fixed values fits without
// overflow.
tarnwell::fixed EaseCurveFrames(std::int32_t t, std::int32_t d, tarnwell::fixed b, std::int64_t change,
                                std::int32_t kind) {
    // Scaling by 2^-16 is exact in float, so a change within 32 bits converts as FixedToFloat would.
    const float c = static_cast<float>(change) * 1.5258789e-5f;
    const float value = Curve(kind, static_cast<float>(t), FixedToFloat(b), c, static_cast<float>(d));
    return tarnwell::fixed::FromFloat(value);
}

}  // namespace ondrel
