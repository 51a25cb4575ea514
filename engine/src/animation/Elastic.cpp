/*
 * Evaluates the elastic easing curves at time t of a run of length d that starts at b and changes
 * by c. The two ends are returned exactly; in between, a sine wave is scaled by a power of two
 * that grows or decays. The two-part kinds measure time in half runs, so their position goes from
 * 0 to 2.
 */
#include "Curves.h"

#include "ondrel/Interpolate.h"

#include <cmath>

namespace ondrel::curves {

namespace {

// The oscillation of the elastic curves: sin((x × d − s) / T × 6.28318) with the period T and the phase
// s = T / 4.
struct Wave {
    float d;
    float period;
    float phase;

    float operator()(float x) const { return std::sin((x * d - phase) / period * 6.28318f); }
};

}  // namespace

float Elastic(int kind, float t, float b, float c, float d) {
    const bool halves = kind == Interpolate::EaseInOutElastic || kind == Interpolate::EaseOutInElastic;
    const float position = halves ? t / (d * 0.5f) : t / d;
    const float end = halves ? 2.0f : 1.0f;
    if (t == 0.0f || c == 0.0f) {
        return b;
    }
    // The decaying term does not reach zero by itself: at position 1 the ease-out formula would
    // still miss b + c by about 0.0005c.
    if (position == end) {
        return b + c;
    }
    const float a = c;
    const float period = d * (halves ? 0.45f : 0.3f);
    const Wave S{d, period, period * 0.25f};
    switch (kind) {
    case Interpolate::EaseInElastic: {
        const float r = position - 1.0f;
        return b - a * std::exp2(10.0f * r) * S(r);
    }
    case Interpolate::EaseOutElastic:
        return a * std::exp2(-10.0f * position) * S(position) + c + b;
    // The halves meet at r = 0, where S(0) is -1 and both give b + 0.5c.
    case Interpolate::EaseInOutElastic: {
        const float r = position - 1.0f;
        if (position < 1.0f) {
            return b - 0.5f * a * std::exp2(10.0f * r) * S(r);
        }
        return 0.5f * a * std::exp2(-10.0f * r) * S(r) + b + c;
    }
    default: {
        const float q = position;
        if (q < 1.0f) {
            return 0.5f * (a * std::exp2(-10.0f * q) * S(q) + c) + b;
        }
        return 0.5f * (a * std::exp2(10.0f * (q - 2.0f)) * S(q) + c) + b;
    }
    }
}

}  // namespace ondrel::curves
