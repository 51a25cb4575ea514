#pragma once
// The members of the out_param classes through which event handlers hand values back to the engine code that
// fired them (get, set and the attribute value), and their class records. The engine's module binds each kind
// once; a module that lists a kind again under a name of its own (a second type record of the same native
// type) makes its record from the same members, with its own name in the strict conversion's message.
//
// Every member raises a script error once the handler's firing has returned, and so do the handles of the
// engine's values that `get` gives: they point into the firing's frame.

#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/script/OutParamSlot.h"
#include "ondrel/script/UnclaimedItemHandle.h"

#include "tarnwell/lua/Convert.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/ScriptValue.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script::out_params {

// Pushes a borrowed handle of the slot's value typed `type`, valid while the slot's firing runs.
template <class T>
int PushLentTarget(lua_State* L, swig_type_info* type) {
    tarnwell::out_param<T>& slot = OutParamSelf<T>(L);
    if (swig_lua_userdata* proxy = SWIG_Lua_NewPointerObj(L, slot.Target(L), type, 0)) {
        SWIG_Lua_SetLife(proxy, slot.Life().Acquire());
    }
    return 1;
}

// The slot's value as a handle of its class: changing the handle changes the engine's value.
template <class T>
int ValueGet(lua_State* L) {
    return PushLentTarget<T>(L, tarnwell::swig::TypeSlot<T>);
}

// Copies argument 2 (an object of the slot's class) into the engine's value.
template <class T>
int ValueSet(lua_State* L) {
    tarnwell::out_param<T>& slot = OutParamSelf<T>(L);
    slot.Set(L, tarnwell::swig::detail::ConvertReference<T>(L, 2, 0));
    return 0;
}

// The slot itself, as a handle of the type of pointers to T pointers (it has no members).
template <class T>
int PointerGet(lua_State* L) {
    return PushLentTarget<T*>(L, tarnwell::swig::TypeSlot<T*>);
}

// Stores argument 2 (a T, or nil for null) into the slot. Anything else raises the strict conversion
// message naming `Function`.
template <class T, const char* Function>
int PointerSet(lua_State* L) {
    tarnwell::out_param<T*>& slot = OutParamSelf<T*>(L);
    T** target = slot.Target(L);
    void* object = nullptr;
    if (SWIG_Lua_ConvertPtr(L, 2, &object, tarnwell::swig::TypeSlot<T>) != 0) {
        SWIG_Lua_MustGetPtr(L, 2, tarnwell::swig::TypeSlot<T>, 2, Function);
    }
    *target = static_cast<T*>(object);
    return 0;
}

// The item slot of a generator's node hook. A generator takes the item only from a reply with the handled
// flag, so a script-owned item stays its handle's until then: collected, the handle deletes an item that no
// generator took (no leak), and leaves one a generator took to the generator (no second deletion).
template <const char* Function>
int ItemSet(lua_State* L) {
    PointerSet<IListItem, Function>(L);
    KeepUntilClaimed(SWIG_Lua_ToProxy(L, 2), *OutParamSelf<IListItem*>(L).Target(L));
    return 0;
}

template <lua_CFunction Get, lua_CFunction Set>
struct Members {
    static constexpr swig_lua_method kMethods[] = {{"get", tarnwell::lua::Guarded<Get>},
                                                   {"set", tarnwell::lua::Guarded<Set>},
                                                   {nullptr, nullptr}};
    static constexpr swig_lua_attribute kAttributes[] = {
        {"value", tarnwell::lua::Guarded<Get>, tarnwell::lua::Guarded<Set>}, {nullptr, nullptr, nullptr}};
};

// The members of the list hooks' kinds; `ItemSetName` names the item slot's setter in its strict message.
template <const char* ItemSetName>
using IListItempMembers = Members<&PointerGet<IListItem>, &ItemSet<ItemSetName>>;
using Vector3Members = Members<&ValueGet<Vector3>, &ValueSet<Vector3>>;
using Vector3FMembers = Members<&ValueGet<Vector3F>, &ValueSet<Vector3F>>;

inline swig_lua_class* kNoBases[] = {nullptr};
inline const char* kNoBaseNames[] = {nullptr};

// A record of an out_param class of T on the type record behind `type` (filled when its module opens): no
// constructor; collecting an owned handle frees only the holder. `typeHolder` receives the type when still
// empty (null: none).
template <class T, class M>
constexpr swig_lua_class OutParamClass(const char* name, swig_type_info** type, void** typeHolder) {
    return {name,
            type,
            nullptr,
            tarnwell::swig::Destructor<tarnwell::out_param<T>>,
            M::kMethods,
            M::kAttributes,
            kNoBases,
            kNoBaseNames,
            typeHolder};
}

}  // namespace ondrel::script::out_params
