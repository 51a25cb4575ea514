#pragma once
// out_param<T>: a result slot that an event or a script hook hands to its listeners (an "item" a handler
// makes, a "handled" flag it sets). It writes through to its owner's variable, but only while the firing it
// was made for runs: a script that keeps the holder and uses it later gets a script error instead of writing
// into a variable that is gone. An owner whose listeners are to see the slot as a class of their own module
// names where that class's script type is kept.

#include "tarnwell/event.h"
#include "tarnwell/lua/ScriptError.h"

namespace tarnwell {

template <class T>
class out_param {
public:
    // Writes to `target` for as long as `firing` lives. `scriptType`, when given, is where the owner keeps the
    // script type its listeners get the slot as (while it holds null, the slot's kind's own type serves).
    out_param(T& target, const FiringLifetime& firing, void* const* scriptType = nullptr)
        : target_(&target), life_(firing), scriptType_(scriptType) {}

    bool IsValid() const { return life_.IsAlive(); }
    // The script type the owner named for the slot; null for the kind's own.
    void* ScriptType() const { return scriptType_ != nullptr ? *scriptType_ : nullptr; }
    // The firing's life, for script handles of the slot's value that must not outlive it.
    const ScriptLifeRef& Life() const { return life_; }

    // The value so far; raises a script error on `state` once the firing is over.
    T Get(lua_State* state) const { return *Target(state); }
    // The engine's value itself, for handles that change it in place; raises once the firing is over.
    T* Target(lua_State* state) const {
        Require(state);
        return target_;
    }
    // Sets the result; raises a script error on `state` once the firing is over.
    void Set(lua_State* state, const T& value) {
        Require(state);
        *target_ = value;
    }

    // The value so far, for native code of the firing; the holder must still be valid.
    const T& Peek() const { return *target_; }
    // Puts back a value the firing held before (a listener that raised takes its reply back); nothing once the
    // firing is over.
    void Revert(const T& value) {
        if (IsValid()) {
            *target_ = value;
        }
    }

private:
    void Require(lua_State* state) const {
        if (!IsValid()) {
            lua::RaiseError(state, "out_param used after its event returned");
        }
    }

    T* target_;
    ScriptLifeRef life_;
    void* const* scriptType_;
};

}  // namespace tarnwell
