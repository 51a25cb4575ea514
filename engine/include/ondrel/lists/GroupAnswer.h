#pragma once
// GroupAnswer: what a group function answers: whether an item starts a new group after the one before it. Native
// listeners answer with a bool. A script listener's answer is a truth value in either of the forms scripts use:
// true, or a number whose whole part (floored) is not 0; false, 0, nil and every other value mean no new group
// (plain script truth would make every number, 0 included, a new group).

#include "tarnwell/ScriptArgument.h"
#include "tarnwell/lua/Convert.h"

#include <lua.hpp>

#include <cstdint>

namespace ondrel {

class GroupAnswer {
public:
    GroupAnswer() = default;
    // Implicit, so that native listeners answer with a bool.
    GroupAnswer(bool newGroup) : newGroup_(newGroup) {}

    bool IsNewGroup() const { return newGroup_; }

private:
    bool newGroup_ = false;
};

}  // namespace ondrel

namespace tarnwell {

template <>
struct ScriptResult<ondrel::GroupAnswer> {
    static ondrel::GroupAnswer Read(lua_State* state, int index) {
        switch (lua_type(state, index)) {
            case LUA_TBOOLEAN: return lua::ToBool(state, index);
            case LUA_TNUMBER: return lua::ToInteger<std::int64_t>(state, index) != 0;
            default: return false;
        }
    }
};

}  // namespace tarnwell
