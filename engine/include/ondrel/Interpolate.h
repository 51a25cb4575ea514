/*
 * Numbers the easing curves so that a kind can travel as a plain 32-bit integer, the form in which
 * the keyframe blends take it.
 */
#pragma once
// Interpolate: the easing kinds of tweens (scripts see them as "Interpolate_Linear" and so on). Values
// outside EaseInQuad ... EaseOutInBounce ease linearly.

#include <cstdint>

namespace ondrel {

struct Interpolate {
    // Unscoped within the struct: the names need the Interpolate prefix, yet convert to
    // std::int32_t without a cast, as KeyframeTrack::Evaluate relies on when it passes Linear.
    enum Value : std::int32_t {
        Linear = 0,
        // From here the kinds run in families of four, ordered in, out, in-out, out-in: kind = 1 +
        // 4 × family + variant, both counted from 0. EaseOutBack is family 8, variant 1: 1 + 32 +
        // 1 = 34.
        EaseInQuad = 1,
        EaseOutQuad = 2,
        EaseInOutQuad = 3,
        EaseOutInQuad = 4,
        EaseInCubic = 5,
        EaseOutCubic = 6,
        EaseInOutCubic = 7,
        EaseOutInCubic = 8,
        EaseInQuart = 9,
        EaseOutQuart = 10,
        EaseInOutQuart = 11,
        EaseOutInQuart = 12,
        EaseInQuint = 13,
        EaseOutQuint = 14,
        EaseInOutQuint = 15,
        EaseOutInQuint = 16,
        EaseInSine = 17,
        EaseOutSine = 18,
        EaseInOutSine = 19,
        EaseOutInSine = 20,
        EaseInExpo = 21,
        EaseOutExpo = 22,
        EaseInOutExpo = 23,
        EaseOutInExpo = 24,
        EaseInCirc = 25,
        EaseOutCirc = 26,
        EaseInOutCirc = 27,
        EaseOutInCirc = 28,
        EaseInElastic = 29,
        EaseOutElastic = 30,
        EaseInOutElastic = 31,
        EaseOutInElastic = 32,
        EaseInBack = 33,
        EaseOutBack = 34,
        EaseInOutBack = 35,
        EaseOutInBack = 36,
        EaseInBounce = 37,
        EaseOutBounce = 38,
        EaseInOutBounce = 39,
        EaseOutInBounce = 40,
    };
};

}  // namespace ondrel
