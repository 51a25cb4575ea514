#pragma once
// The one place where script values become native numbers and text, and back. Script numbers are
// doubles: they become integers by flooring (-0.5 -> -1) with saturation to the target's range,
// 16.16 fixed values by truncating value x 65536 with saturation, floats by rounding to single
// precision; NaN becomes 0 everywhere, and a value that is not a number (nor a numeric string)
// counts as 0. Text crosses as UTF-8 on the script side and UTF-16 on the native side; a lone
// surrogate survives the round trip.
// Wrappers use these functions and never lua_tonumber/lua_tointeger/lua_tostring directly.

#include "Bstrlib/BString.h"
#include "tarnwell/fixed.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace tarnwell::lua {

// ---- numbers --------------------------------------------------------------------------------------

// floor(value) saturated to Int's range; NaN gives 0.
template <class Int>
Int NumberToInteger(double value) {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>, "integer targets only");
    if (std::isnan(value)) {
        return 0;
    }
    const double floored = std::floor(value);
    // 2^digits is exactly representable and is one past the largest value of Int.
    const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    if (floored >= limit) {
        return std::numeric_limits<Int>::max();
    }
    if constexpr (std::is_signed_v<Int>) {
        if (floored < -limit) {
            return std::numeric_limits<Int>::min();
        }
    } else if (floored < 0) {
        return 0;
    }
    return static_cast<Int>(floored);
}

// value x 65536 truncated toward zero and saturated to 32 bits: the raw form of a 16.16 number.
std::int32_t NumberToFixedRaw(double value);
// value rounded to single precision; NaN gives 0, magnitudes beyond float's range (infinities too)
// saturate to the largest finite float of that sign.
float NumberToFloat(double value);

// The number at `index`: a number, or a string that reads as one; anything else gives 0. The stack
// is left unchanged (a string argument is not turned into a number in place).
inline double ToNumber(lua_State* state, int index) { return lua_tonumber(state, index); }

template <class Int>
Int ToInteger(lua_State* state, int index) {
    return NumberToInteger<Int>(ToNumber(state, index));
}
inline int ToInt(lua_State* state, int index) { return ToInteger<int>(state, index); }
inline std::int32_t ToFixedRaw(lua_State* state, int index) { return NumberToFixedRaw(ToNumber(state, index)); }
inline tarnwell::fixed ToFixed(lua_State* state, int index) {
    return tarnwell::fixed::FromRaw(ToFixedRaw(state, index));
}
inline float ToFloat(lua_State* state, int index) { return NumberToFloat(ToNumber(state, index)); }
// Script truth: nil and false are false, every other value is true.
inline bool ToBool(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }

template <class Int, std::enable_if_t<std::is_integral_v<Int> && !std::is_same_v<Int, bool>, int> = 0>
void PushInteger(lua_State* state, Int value) {
    lua_pushnumber(state, static_cast<lua_Number>(value));
}
// The shortest decimal that NumberToFixedRaw turns back into `raw`, so that a script reads back the number
// it stored (0.1 stays 0.1, not 0.0999908...).
double FixedRawToNumber(std::int32_t raw);
// The shortest decimal that rounds back to `value` in single precision; NaN gives 0.
double FloatToNumber(float value);

inline void PushFixedRaw(lua_State* state, std::int32_t raw) { lua_pushnumber(state, FixedRawToNumber(raw)); }
inline void PushFixed(lua_State* state, tarnwell::fixed value) { PushFixedRaw(state, value.raw()); }
inline void PushFloat(lua_State* state, float value) { lua_pushnumber(state, FloatToNumber(value)); }
inline void PushBool(lua_State* state, bool value) { lua_pushboolean(state, value ? 1 : 0); }

// ---- text -----------------------------------------------------------------------------------------

// The text at `index`: a string (UTF-8, malformed bytes become U+FFFD) or a number in its script
// text form; any other value gives the empty text. The stack is left unchanged.
std::u16string ToText(lua_State* state, int index);
Bstrlib::BString ToBString(lua_State* state, int index);

// Pushes the text as a UTF-8 script string.
void PushText(lua_State* state, std::u16string_view text);
void PushBString(lua_State* state, const Bstrlib::BString& text);

}  // namespace tarnwell::lua
