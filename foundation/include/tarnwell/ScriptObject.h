#pragma once
// Native objects as scripts see them: a pointer with its script type and ownership, pushed as the
// object's script proxy or stored as a global variable.

#include "tarnwell/CountedObject.h"
#include "tarnwell/swig/Runtime.h"

#include <lua.hpp>

namespace tarnwell {

struct SwigScriptObject {
    // The type record of the object's class; null means that there is no object.
    swig_type_info* type = nullptr;
    void* object = nullptr;
    // Owned: collecting the proxy destroys the object. Otherwise native code keeps the object alive
    // while scripts can reach the proxy (or the object is ScriptVisible, which revokes its proxies).
    bool owned = false;

    // Pushes the object's proxy; nil when the type or the object pointer is null. Pushes exactly one
    // value.
    void Push(lua_State* state) const;

    // globals[name] = the object's proxy (raw set).
    void SetGlobal(lua_State* state, const char* name) const;
};

// Pushes a counted object as a proxy that owns one reference of it; collecting the proxy drops that
// reference. `object` is the pointer of the type `type` describes; nil for a null object.
template <class T>
void PushCountedObject(lua_State* state, T* object, swig_type_info* type) {
    if (object == nullptr || type == nullptr) {
        lua_pushnil(state);
        return;
    }
    SWIG_Lua_NewPointerObj(state, object, type, 1, &ReleaseCountedObject,
                           static_cast<CountedObject*>(object));
    intrusive_ptr_add_ref(object);
}

}  // namespace tarnwell
