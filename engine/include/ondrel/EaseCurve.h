#pragma once
// The easing curves of tweens and keyframes.

#include "ondrel/Export.h"
#include "tarnwell/fixed.h"

#include <cstdint>

namespace ondrel {

// The value at time t of a move from b by the change c over the duration d (all 16.16), along the curve
// of `kind` (an Interpolate value; any other value is linear). Computed in single-precision float and
// truncated back to 16.16, so results are the same on every machine; values beyond the 16.16 range (the
// overshoot of Back and Elastic curves) saturate. d is never 0 for callers (a zero-length move has no curve).
ONDREL_API tarnwell::fixed EaseCurve(tarnwell::fixed t, tarnwell::fixed b, tarnwell::fixed c, tarnwell::fixed d,
                                     std::int32_t kind);

// The same curve over whole frames, as keyframes and tweens use it: t frames into a move of d frames from
// b by `change`, the raw 16.16 difference of the two ends. Frame counts and the change are taken as they
// are, so long moves (more than 32767 frames) and wide ones (from -20000 to 20000) do not wrap; within the
// 16.16 range the result is EaseCurve's bit for bit.
ONDREL_API tarnwell::fixed EaseCurveFrames(std::int32_t t, std::int32_t d, tarnwell::fixed b, std::int64_t change,
                                           std::int32_t kind);

}  // namespace ondrel
