#pragma once
// A position argument of a collection or a generator: a negative or too large number is out of range for
// every list (never wrapped to 0).

#include "tarnwell/lua/Convert.h"
#include "tarnwell/swig/ScriptValue.h"

#include <cstdint>
#include <limits>

namespace ondrel::script {

struct CollectionIndex {
    std::uint32_t value;
};

}  // namespace ondrel::script

namespace tarnwell::swig {

template <>
struct ScriptValue<ondrel::script::CollectionIndex> {
    static ondrel::script::CollectionIndex Get(lua_State* L, int index) {
        const long long number = lua::ToInteger<long long>(L, index);
        const bool fits = number >= 0 && number < std::numeric_limits<std::uint32_t>::max();
        return {fits ? static_cast<std::uint32_t>(number) : std::numeric_limits<std::uint32_t>::max()};
    }
};

}  // namespace tarnwell::swig
