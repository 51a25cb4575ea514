#pragma once
// firing_ref<T>: a native value that an event lends to its listeners for one firing (the key of a key event).
// Native listeners use it like a reference; a script listener gets a handle of the value that raises a script
// error once the firing is over, so a script that keeps it never reaches a value that is gone.

#include "tarnwell/ScriptArgument.h"
#include "tarnwell/event.h"
#include "tarnwell/swig/Runtime.h"

namespace tarnwell {

template <class T>
class firing_ref {
public:
    // Lends `value` for as long as `firing` lives.
    firing_ref(T& value, const FiringLifetime& firing) : value_(&value), life_(firing) {}

    T& get() const { return *value_; }
    T* operator->() const { return value_; }
    const ScriptLifeRef& Life() const { return life_; }

private:
    T* value_;
    ScriptLifeRef life_;
};

namespace detail {

// Pushes a borrowed handle of `object` typed by `type` (nil while the type is unknown) that lives no longer
// than `life`.
inline void PushLent(lua_State* state, void* object, void* type, const ScriptLifeRef& life) {
    if (type == nullptr) {
        lua_pushnil(state);
        return;
    }
    if (swig_lua_userdata* proxy = SWIG_Lua_NewPointerObj(state, object, static_cast<swig_type_info*>(type), 0)) {
        SWIG_Lua_SetLife(proxy, life.Acquire());
    }
}

}  // namespace detail

template <class T>
struct ScriptArgument<firing_ref<T>, std::enable_if_t<detail::HasScriptType<T>::value>> {
    static void Push(LuaStateContext& context, const firing_ref<T>& value) {
        detail::PushLent(context.GetState(), &value.get(), T::s_pvSwigType, value.Life());
    }
};

}  // namespace tarnwell
