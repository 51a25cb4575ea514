#pragma once
// The value types that documents carry, as the 32-bit words both document forms store them in order
// (an integer or a flag as one word, raw 16.16 words for every component of the others).

#include "ondrel/RectF.h"
#include "ondrel/SizePair.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"

#include <array>
#include <cstdint>

namespace ondrel::document {

using tarnwell::fixed;

inline std::array<std::int32_t, 1> ToWords(std::int32_t v) { return {v}; }
inline std::array<std::int32_t, 1> ToWords(bool v) { return {v ? 1 : 0}; }
inline std::array<std::int32_t, 3> ToWords(const Vector3& v) { return {v.GetX().raw(), v.GetY().raw(), v.GetZ().raw()}; }
inline std::array<std::int32_t, 2> ToWords(const Vector2& v) { return {v.x.raw(), v.y.raw()}; }
inline std::array<std::int32_t, 2> ToWords(const SizePair& v) { return {v.width.raw(), v.height.raw()}; }
inline std::array<std::int32_t, 4> ToWords(const RectF& v) {
    return {v.x.raw(), v.y.raw(), v.width.raw(), v.height.raw()};
}

inline void FromWords(const std::array<std::int32_t, 1>& w, std::int32_t& v) { v = w[0]; }
// A flag is true only for the word 1.
inline void FromWords(const std::array<std::int32_t, 1>& w, bool& v) { v = w[0] == 1; }
inline void FromWords(const std::array<std::int32_t, 3>& w, Vector3& v) { v = Vector3(w[0], w[1], w[2]); }
inline void FromWords(const std::array<std::int32_t, 2>& w, Vector2& v) {
    v = Vector2{fixed::FromRaw(w[0]), fixed::FromRaw(w[1])};
}
inline void FromWords(const std::array<std::int32_t, 2>& w, SizePair& v) {
    v = SizePair{fixed::FromRaw(w[0]), fixed::FromRaw(w[1])};
}
inline void FromWords(const std::array<std::int32_t, 4>& w, RectF& v) {
    v = RectF{fixed::FromRaw(w[0]), fixed::FromRaw(w[1]), fixed::FromRaw(w[2]), fixed::FromRaw(w[3])};
}

}  // namespace ondrel::document
