#pragma once
// The stage the camera pixel tests draw on and the colour their quads are drawn in.

#include "kit/Rgba.h"

namespace cameratest {

inline constexpr int kWidth = 480;
inline constexpr int kHeight = 640;
inline constexpr testkit::Rgba kRed{255, 0, 0, 255};

}  // namespace cameratest
