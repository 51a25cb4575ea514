#pragma once

#include "tarnwell/fixed.h"

#include <cstdint>

namespace testkit {

// One in 16.16 fixed point: tests write fixed values as multiples of it so the expected raw bits are exact.
inline constexpr std::int32_t kOne = 65536;

// The fixed value with these raw 16.16 bits.
inline tarnwell::fixed Raw(std::int32_t raw) { return tarnwell::fixed::FromRaw(raw); }

}  // namespace testkit
