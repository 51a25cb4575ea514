/*
 * Builds the bounce from four parabolas that meet at the full change c, at 4/11, 8/11 and 10/11 of
 * the duration.
 */
#include "Curves.h"

namespace ondrel::curves {

float OutBounce(float t, float b, float c, float d) {
    const float p = t / d;
    if (p < 0.36363637f) {
        return 7.5625f * p * p * c + b;
    }
    if (p < 0.72727275f) {
        const float r = p - 0.54545456f;
        return (7.5625f * r * r + 0.75f) * c + b;
    }
    if (p < 0.90909094f) {
        const float r = p - 0.8181818f;
        return (7.5625f * r * r + 0.9375f) * c + b;
    }
    const float r = p - 0.95454544f;
    return (7.5625f * r * r + 0.984375f) * c + b;
}

// OutBounce run backwards: t = 0 reads its end, c - c + b = b.
float InBounce(float t, float b, float c, float d) { return c - OutBounce(d - t, 0.0f, c, d) + b; }

}  // namespace ondrel::curves
