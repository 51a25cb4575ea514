#pragma once
// 32-bit arithmetic that wraps around instead of overflowing: sums and differences of 16.16 values are
// defined as wrapping in 32 bits.

#include "tarnwell/fixed.h"

#include <cstdint>

namespace ondrel {

inline std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t WrappingSubtract(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline tarnwell::fixed WrappingAdd(tarnwell::fixed a, tarnwell::fixed b) {
    return tarnwell::fixed::FromRaw(WrappingAdd(a.raw(), b.raw()));
}

inline tarnwell::fixed WrappingSubtract(tarnwell::fixed a, tarnwell::fixed b) {
    return tarnwell::fixed::FromRaw(WrappingSubtract(a.raw(), b.raw()));
}

inline tarnwell::fixed WrappingNegate(tarnwell::fixed a) { return WrappingSubtract(tarnwell::fixed(), a); }

// 16.16 to float by the raw word times 2^-16.
inline float FixedToFloat(tarnwell::fixed value) { return static_cast<float>(value.raw()) * 1.5258789e-5f; }

}  // namespace ondrel
