#pragma once
// The curve families that EaseCurve dispatches to, in single-precision float: t is the time into the move,
// b the start, c the change and d the duration.

namespace ondrel::curves {

// The bouncing arrival (OutBounce) and its mirror, the bouncing departure (InBounce).
float OutBounce(float t, float b, float c, float d);
float InBounce(float t, float b, float c, float d);

// The four elastic kinds (EaseInElastic ... EaseOutInElastic), by their Interpolate value.
float Elastic(int kind, float t, float b, float c, float d);

}  // namespace ondrel::curves
