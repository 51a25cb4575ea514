// The out_param classes through which event handlers hand values back to the engine code that fired them: a
// node, a list item, a vector, a rectangle property or a number. Scripts never make them; the engine pushes
// them into handlers. Every member raises a script error once the handler's firing has returned, and so do
// the handles of the engine's values that `get` gives: they point into the firing's frame.

#include "Classes.h"
#include "NativeTypes.h"
#include "OutParamSlot.h"
#include "UnclaimedItemHandle.h"

#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::lua::Guarded;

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
    return PushLentTarget<T>(L, TypeSlot<T>);
}

// Copies argument 2 (an object of the slot's class) into the engine's value.
template <class T>
int ValueSet(lua_State* L) {
    tarnwell::out_param<T>& slot = OutParamSelf<T>(L);
    slot.Set(L, tarnwell::swig::detail::ConvertReference<T>(L, 2, 0));
    return 0;
}

int RectFPropertySet(lua_State* L) {
    tarnwell::out_param<RectFProperty>& slot = OutParamSelf<RectFProperty>(L);
    slot.Target(L)->Assign(tarnwell::swig::detail::ConvertReference<RectFProperty>(L, 2, 0));
    return 0;
}

int FloatGet(lua_State* L) {
    tarnwell::lua::PushFloat(L, OutParamSelf<float>(L).Get(L));
    return 1;
}

int FloatSet(lua_State* L) {
    tarnwell::out_param<float>& slot = OutParamSelf<float>(L);
    slot.Set(L, ScriptValue<float>::Get(L, 2));
    return 0;
}

// The slot itself, as a handle of the type of pointers to T pointers (it has no members).
template <class T>
int PointerGet(lua_State* L) {
    return PushLentTarget<T*>(L, TypeSlot<T*>);
}

// Stores argument 2 (a T, or nil for null) into the slot. Anything else raises the strict conversion
// message naming `function`.
template <class T, const char* Function>
int PointerSet(lua_State* L) {
    tarnwell::out_param<T*>& slot = OutParamSelf<T*>(L);
    T** target = slot.Target(L);
    void* object = nullptr;
    if (SWIG_Lua_ConvertPtr(L, 2, &object, TypeSlot<T>) != 0) {
        SWIG_Lua_MustGetPtr(L, 2, TypeSlot<T>, 2, Function);
    }
    *target = static_cast<T*>(object);
    return 0;
}

// The item slot of a generator's node hook. A generator takes the item only from a reply with the handled
// flag, so a script-owned item stays its handle's until then: collected, the handle deletes an item that no
// generator took (no leak), and leaves one a generator took to the generator (no second deletion).
constexpr char kItemSet[] = "out_paramIListItemp_set";
int ItemSet(lua_State* L) {
    PointerSet<IListItem, kItemSet>(L);
    KeepUntilClaimed(SWIG_Lua_ToProxy(L, 2), *OutParamSelf<IListItem*>(L).Target(L));
    return 0;
}

template <lua_CFunction Get, lua_CFunction Set>
struct Members {
    static constexpr swig_lua_method kMethods[] = {{"get", Guarded<Get>}, {"set", Guarded<Set>}, {nullptr, nullptr}};
    static constexpr swig_lua_attribute kAttributes[] = {{"value", Guarded<Get>, Guarded<Set>},
                                                         {nullptr, nullptr, nullptr}};
};

constexpr char kNodeSet[] = "out_paramNodep_set";

using NodepMembers = Members<&PointerGet<Node>, &PointerSet<Node, kNodeSet>>;
using IListItempMembers = Members<&PointerGet<IListItem>, &ItemSet>;
using Vector3Members = Members<&ValueGet<Vector3>, &ValueSet<Vector3>>;
using Vector3FMembers = Members<&ValueGet<Vector3F>, &ValueSet<Vector3F>>;
using RectFPropertyMembers = Members<&ValueGet<RectFProperty>, &RectFPropertySet>;
using FloatMembers = Members<&FloatGet, &FloatSet>;

swig_lua_class* kNoBases[] = {nullptr};
const char* kNoBaseNames[] = {nullptr};

// A record of an out_param class: no constructor; collecting an owned handle frees only the holder.
template <class T, class M>
constexpr swig_lua_class OutParamClass(const char* name) {
    return {name,
            &TypeSlot<tarnwell::out_param<T>>,
            nullptr,
            Destructor<tarnwell::out_param<T>>,
            M::kMethods,
            M::kAttributes,
            kNoBases,
            kNoBaseNames,
            &OutParamScriptType<T>::s_pvSwigType};
}

}  // namespace

swig_lua_class out_paramNodep_class = OutParamClass<Node*, NodepMembers>("out_paramNodep");
swig_lua_class out_paramIListItemp_class = OutParamClass<IListItem*, IListItempMembers>("out_paramIListItemp");
swig_lua_class out_paramVector3_class = OutParamClass<Vector3, Vector3Members>("out_paramVector3");
swig_lua_class out_paramVector3F_class = OutParamClass<Vector3F, Vector3FMembers>("out_paramVector3F");
swig_lua_class out_paramRectFProperty_class =
    OutParamClass<RectFProperty, RectFPropertyMembers>("out_paramRectFProperty");
swig_lua_class out_paramfloat_class = OutParamClass<float, FloatMembers>("out_paramfloat");

}  // namespace ondrel::script
